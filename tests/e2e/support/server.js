// Runs build/hakgeup-server in a fresh working directory for the browser
// tests, with a stub `zenity` first on PATH that answers the file dialogs.
//
// The stub prints the path held in the file named by HAKGEUP_ZENITY_ANSWER, or
// exits 1 (the teacher cancelled) when that file is empty; each call appends
// its arguments to zenity_calls. One server of the tests runs at a time on
// port 7297 of a network namespace: the lock file of that namespace, shared
// with the Python tests, keeps them apart. CTest runs each test in a namespace
// of its own (tools/in-private-network), where nothing waits.
//
// Every /api/ request must carry the token the server writes to hakgeup-token
// in its working directory at each start. A browser gets it as a cookie by
// opening server.page_url() (the service then sends it on to the bare page);
// a request from Node carries server.authorization() as its Authorization
// header.

"use strict";

const { execFileSync, spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const PORT = 7297;
const BASE_URL = `http://127.0.0.1:${PORT}`;
// The lock file of this network namespace, named after its number as the
// Python tests name it (the link reads "net:[4026531840]").
const NAMESPACE = fs.readlinkSync("/proc/self/ns/net").slice(5, -1);
const PORT_LOCK = path.join(os.tmpdir(), `hakgeup-test-port-${PORT}-net${NAMESPACE}.lock`);
const START_ATTEMPTS = 120;
const START_WAIT_MS = 300000;
const BUILD_DIR = path.resolve(process.env.HAKGEUP_BUILD_DIR ?? path.join(__dirname, "../../../build"));
const TOKEN_FILE = "hakgeup-token";
const TOKEN_WAIT_MS = 20000;

const ZENITY_STUB = `#!/bin/sh
here=$(dirname "$0")
for a in "$@"; do printf '%s\\n' "$a" >> "$here/zenity_calls"; done
echo "--" >> "$here/zenity_calls"
[ -s "$HAKGEUP_ZENITY_ANSWER" ] || exit 1
cat "$HAKGEUP_ZENITY_ANSWER"
`;

class Server {
  constructor() {
    this.root = fs.mkdtempSync(path.join(os.tmpdir(), "hakgeup-e2e-"));
    this.workdir = path.join(this.root, "work");
    this.stub_dir = path.join(this.root, "bin");
    this.answer_file = path.join(this.stub_dir, "zenity_answer");
    fs.mkdirSync(this.workdir);
    fs.mkdirSync(this.stub_dir);
    fs.writeFileSync(path.join(this.stub_dir, "zenity"), ZENITY_STUB, { mode: 0o755 });
    this.answer_dialog(null);
    this.process = null;
    this.exit = null;
    this.token = null;
  }

  // The address that gives a browser the token of this start and then shows
  // the page.
  page_url() {
    return `${BASE_URL}/?token=${this.token}`;
  }

  // The Authorization header's value for a request from outside a browser.
  authorization() {
    return `Bearer ${this.token}`;
  }

  // Sends a request from outside the page, with the token, and resolves with
  // the reply's JSON; `body` is sent as JSON when given.
  async ask(method, api_path, body) {
    const headers = { Authorization: this.authorization() };
    if (body !== undefined) headers["Content-Type"] = "application/json";
    const reply = await fetch(BASE_URL + api_path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
    if (!reply.ok) throw new Error(`${method} ${api_path}: status ${reply.status}`);
    return reply.json();
  }

  // The path the next file dialogs answer, or null for a cancel.
  answer_dialog(chosen_path) {
    fs.writeFileSync(this.answer_file, chosen_path ?? "");
  }

  // The argument lists of every dialog shown so far.
  dialog_calls() {
    const log = path.join(this.stub_dir, "zenity_calls");
    if (!fs.existsSync(log)) return [];
    const calls = [];
    let current = [];
    for (const line of fs.readFileSync(log, "utf8").split("\n").slice(0, -1)) {
      if (line === "--") {
        calls.push(current);
        current = [];
      } else {
        current.push(line);
      }
    }
    return calls;
  }

  // Starts the server; while another program still holds the port (one that
  // does not take the lock), it tries again for a while.
  async start() {
    const binary = path.join(BUILD_DIR, "hakgeup-server");
    if (!fs.existsSync(binary)) throw new Error(`${binary} is not built`);
    for (let attempt = 1; ; attempt++) {
      try {
        await this.spawn(binary);
        return this;
      } catch (error) {
        if (attempt === START_ATTEMPTS || !this.output.includes("in use")) throw error;
        await new Promise((resolve) => setTimeout(resolve, 500));
      }
    }
  }

  async spawn(binary) {
    this.exit = null;
    // The token of an earlier start must not be taken for this one's.
    fs.rmSync(path.join(this.workdir, TOKEN_FILE), { force: true });
    // flock keeps the lock on the server's own process, so it ends with it.
    this.process = spawn("flock", ["--no-fork", PORT_LOCK, binary], {
      cwd: this.workdir,
      env: { ...process.env, PATH: `${this.stub_dir}:${process.env.PATH}`, HAKGEUP_ZENITY_ANSWER: this.answer_file },
      stdio: ["ignore", "pipe", "pipe"],
    });
    this.output = "";
    this.process.stdout.on("data", (chunk) => (this.output += chunk));
    this.process.stderr.on("data", (chunk) => (this.output += chunk));
    this.exited = new Promise((resolve) => this.process.on("exit", (code, signal) => resolve((this.exit = { code, signal }))));
    await this.wait_until_listening();
    this.token = await read_token(this.workdir);
    await this.wait_until_started();
  }

  // Waits for the page's address that the server prints once it has restored
  // the working state and serves.
  async wait_until_started() {
    const deadline = Date.now() + TOKEN_WAIT_MS;
    while (!this.output.includes("학급편성 화면 주소: ")) {
      if (this.exit || Date.now() > deadline) throw new Error(`the server printed no address: ${this.output}`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  // Waits until this very process listens: another program on the port must
  // never be mistaken for it. The wait includes the time another test run
  // holds the port lock.
  async wait_until_listening() {
    const deadline = Date.now() + START_WAIT_MS;
    while (Date.now() < deadline) {
      if (this.exit) throw new Error(`server ended early (${JSON.stringify(this.exit)}): ${this.output}`);
      if (listening_pid() === this.process.pid) return;
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
    throw new Error("server did not answer on port 7297");
  }

  async stop() {
    if (this.process && !this.exit) {
      this.process.kill("SIGTERM");
      await this.exited;
    }
    fs.rmSync(this.root, { recursive: true, force: true });
  }
}

// The token of the service running in `workdir`, as it wrote it at start.
async function read_token(workdir) {
  const file = path.join(workdir, TOKEN_FILE);
  const deadline = Date.now() + TOKEN_WAIT_MS;
  for (;;) {
    const token = fs.existsSync(file) ? fs.readFileSync(file, "ascii") : "";
    if (token) return token;
    if (Date.now() > deadline) throw new Error(`no token in ${file}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The process that listens on the port, or null.
function listening_pid() {
  const line = execFileSync("ss", ["-Hltnp", `sport = :${PORT}`], { encoding: "utf8" });
  const match = line.match(/pid=(\d+)/);
  return match ? Number(match[1]) : null;
}

module.exports = { BASE_URL, BUILD_DIR, Server, read_token };

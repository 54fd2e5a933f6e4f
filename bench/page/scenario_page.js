// The page's own latency on large results: from the drop, the key press or the
// click until the frame that shows the outcome is painted, for 1,000 and
// 10,000 students in 30 classes, in headless Chromium and in WebKitGTK (the
// desktop window's engine) on a virtual display. page_probe.js does the
// actions inside the page; this script plans them and prints the table.
//
// Usage: node bench/page/scenario_page.js [build dir] [--engine=chromium|webkit] [--students=N]
//        [--acceleration=never|always|on-demand]
// (default: build, both engines, 1,000 and 10,000 students, WebKitGTK painting
// by the processor as the desktop window does)
// Targets on 1,000 students: drag and undo median within 100 ms, load and
// assign within 200 ms, no long task over 100 ms during a move. A missed
// target is marked in the table; only a failed action fails the run.

"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");

const REPO = path.resolve(__dirname, "../..");
const OPTIONS = Object.fromEntries(
  process.argv.slice(2).filter((arg) => arg.startsWith("--")).map((arg) => arg.slice(2).split("=")),
);
const BUILD = process.argv.slice(2).find((arg) => !arg.startsWith("--"));
process.env.HAKGEUP_BUILD_DIR = path.resolve(BUILD ?? path.join(REPO, "build"));
const { open_browser } = require("../../tests/e2e/support/browser.js");
const { Server } = require("../../tests/e2e/support/server.js");
const { make_roster, read_workbook } = require("../../tests/e2e/support/workbooks.js");

const PROBE = fs.readFileSync(path.join(__dirname, "page_probe.js"), "utf8");
const DATASETS = [
  { students: 1000, classes: 30, targets: true },
  { students: 10000, classes: 30, targets: false },
].filter((dataset) => !OPTIONS.students || dataset.students === Number(OPTIONS.students));
const WARM_UP = 2;
const MOVES = 24;
const REORDERS = 10;
const LOADS = 5;
const ASSIGNS = 5;
const SEARCHES = ["김", "김민", "김민준", "민준", ""];
const SEARCH_ROUNDS = 3;
const TARGET_MS = { move: 100, undo: 100, load: 200, assign: 200 };
const LONG_TASK_TARGET_MS = 100;

// Headless Chromium through playwright-core.
async function open_chromium(server) {
  const browser = await open_browser();
  await browser.page.goto(server.page_url());
  return {
    name: "Chromium",
    evaluate: (expression) => browser.page.evaluate(expression),
    close: () => browser.close(),
  };
}

// WebKitGTK in a window of the desktop program's size, on a virtual display.
async function open_webkit(server) {
  const child = spawn(
    "xvfb-run",
    [
      "-a",
      "-s",
      "-screen 0 1920x1080x24",
      "/usr/bin/python3",
      path.join(__dirname, "webkit_page.py"),
      server.page_url(),
      OPTIONS.acceleration ?? "never",
    ],
    { stdio: ["pipe", "pipe", "inherit"], env: { ...process.env, GDK_BACKEND: "x11", NO_AT_BRIDGE: "1" } },
  );
  const lines = readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const next_answer = async () => {
    const { value, done } = await lines.next();
    if (done) throw new Error("the WebKitGTK page ended early");
    const reply = JSON.parse(value);
    if ("error" in reply) throw new Error(`WebKitGTK: ${reply.error}`);
    return reply.value;
  };
  await next_answer();
  return {
    name: OPTIONS.acceleration ? `WebKitGTK (${OPTIONS.acceleration})` : "WebKitGTK",
    evaluate: (expression) => {
      child.stdin.write(`${JSON.stringify(expression)}\n`);
      return next_answer();
    },
    close: async () => {
      child.stdin.end();
      await new Promise((resolve) => child.on("exit", resolve));
    },
  };
}

const call = (page, method, ...args) =>
  page.evaluate(`hakgeup_bench.${method}(${args.map((arg) => JSON.stringify(arg)).join(", ")})`);

// Every action of one dataset in one browser: { action: { samples, long_tasks } }.
async function measure(page, server, rosters, dataset) {
  const { students, classes } = dataset;
  await page.evaluate(`(() => { ${PROBE}\n })()`);
  await call(page, "ready");
  const figures = {};
  const record = async (action, run) => {
    const samples = await run();
    figures[action] = { samples, long_tasks: await call(page, "long_tasks_between", samples[0].start, samples.at(-1).end) };
  };

  await record("load", async () => {
    const samples = [];
    for (let round = 0; round < LOADS; round++) {
      server.answer_dialog(rosters.other);
      await call(page, "load_roster", students - 1);
      server.answer_dialog(rosters.main);
      samples.push(await call(page, "load_roster", students));
    }
    return samples;
  });
  await record("search", async () => {
    const samples = [];
    for (let round = 0; round < SEARCH_ROUNDS; round++) {
      for (const text of SEARCHES) {
        samples.push(await call(page, "search", text, rosters.names.filter((name) => name.includes(text)).length));
      }
    }
    return samples;
  });
  await record("assign", async () => {
    const samples = [];
    for (let round = 0; round < ASSIGNS; round++) {
      await call(page, "assign", classes - 1, students);
      samples.push(await call(page, "assign", classes, students));
    }
    return samples;
  });
  const moves = Array.from({ length: WARM_UP + MOVES }, (_, k) => [(k * 7) % classes, (k * 7 + 11) % classes]);
  await record("move", async () => {
    const samples = [];
    for (const [from, to] of moves) samples.push(await call(page, "move", from, to));
    return samples.slice(WARM_UP);
  });
  await record("undo", async () => {
    const samples = [];
    for (const move of [...moves].reverse()) samples.push(await call(page, "undo", move));
    return samples.slice(WARM_UP);
  });
  await record("reorder", async () => {
    const samples = [];
    for (let index = 0; index < WARM_UP + REORDERS; index++) samples.push(await call(page, "reorder", index));
    return samples.slice(WARM_UP);
  });
  figures.long_task_support = await page.evaluate("hakgeup_bench.long_task_support");
  return figures;
}

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
}

const ACTION_LABELS = {
  move: "drag a student to another class",
  undo: "Ctrl+Z",
  reorder: "move a class one place back",
  load: "load the roster, until the table is drawn",
  assign: "assign, until the cards are painted",
  search: "search the roster, per keystroke",
};

const LABEL_WIDTH = Math.max(...Object.values(ACTION_LABELS).map((label) => label.length));

function cells(figure, action, long_task_support, with_targets) {
  const times = figure.samples.map((sample) => sample.ms);
  const requests = figure.samples.map((sample) => sample.request_ms).filter((value) => value !== null);
  const renders = figure.samples.map((sample) => sample.render_ms).filter((value) => value !== null);
  const median = percentile(times, 0.5);
  const target = with_targets ? TARGET_MS[action] : undefined;
  const longest = figure.long_tasks.longest_ms;
  const long_mark = with_targets && action === "move" && longest > LONG_TASK_TARGET_MS ? "!" : " ";
  return [
    `${median.toFixed(0).padStart(6)}${target !== undefined && median > target ? "!" : " "}`,
    percentile(times, 0.95).toFixed(0).padStart(6),
    (requests.length ? percentile(requests, 0.5).toFixed(0) : "—").padStart(7),
    (renders.length ? percentile(renders, 0.5).toFixed(0) : "—").padStart(6),
    (long_task_support ? `${figure.long_tasks.count} / ${longest.toFixed(0)}${long_mark}` : "n/a").padStart(9),
  ].join(" ");
}

function print_table(dataset, results) {
  const title = `${dataset.students.toLocaleString("en")} students, ${dataset.classes} classes`;
  const engines = results.map((result) => result.engine);
  const head = "median    p95 request render long task";
  console.log(`\n-- ${title}; ms from the action until its outcome is painted (median, p95), the request's own`);
  console.log(`   time (median, resource timing), the page's script drawing the result (median), long tasks`);
  console.log(`   during the action (count / longest ms);`);
  console.log(`   load average of the machine ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} processors`);
  console.log(`${"".padEnd(LABEL_WIDTH + 8)} ${engines.map((engine) => engine.padEnd(head.length)).join("   ")}`);
  console.log(`${"action".padEnd(LABEL_WIDTH)} samples ${engines.map(() => head).join("   ")}`);
  for (const action of Object.keys(ACTION_LABELS)) {
    const count = results[0].figures[action].samples.length;
    const row = results.map((result) =>
      cells(result.figures[action], action, result.figures.long_task_support, dataset.targets),
    );
    console.log(`${ACTION_LABELS[action].padEnd(LABEL_WIDTH)} ${String(count).padStart(7)} ${row.join("   ")}`);
  }
}

async function main() {
  const missing_webkit = !fs.existsSync("/usr/bin/xvfb-run");
  console.log("Targets on 1,000 students: drag and Ctrl+Z median ≤ 100 ms, load and assign ≤ 200 ms,");
  console.log("no long task over 100 ms during a move; ! marks a missed target.");
  for (const dataset of DATASETS) {
    const results = [];
    // Each engine meets a fresh service: the page asks before a load replaces
    // a result, which the engine before would have left behind.
    const engines = { chromium: open_chromium, webkit: open_webkit };
    const chosen = OPTIONS.engine ? [engines[OPTIONS.engine]] : missing_webkit ? [open_chromium] : [open_chromium, open_webkit];
    for (const open of chosen) {
      const server = await new Server().start();
      try {
        const rosters = {
          main: path.join(server.root, "명단.xlsx"),
          other: path.join(server.root, "명단-한명적게.xlsx"),
        };
        make_roster(rosters.main, dataset.students);
        make_roster(rosters.other, dataset.students - 1);
        rosters.names = read_workbook(rosters.main)["성적기초자료"].slice(1).map((row) => String(row[2] ?? ""));
        const page = await open(server);
        try {
          results.push({ engine: page.name, figures: await measure(page, server, rosters, dataset) });
        } finally {
          await page.close();
        }
      } finally {
        await server.stop();
      }
    }
    print_table(dataset, results);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

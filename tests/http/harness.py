"""Runs build/hakgeup-server in a fresh working directory and talks to it.

Usage from a test module:

    from harness import ServerTestCase

    class InitTest(ServerTestCase):
        def test_empty(self):
            reply = self.server.get("/api/init")
            self.assertEqual(reply.status, 200)

Every /api/ request must carry the token that the server writes to
`hakgeup-token` in its working directory at each start. `Server.request`,
`get`, `post` and `KeptAliveClient` send it by themselves (as
"Authorization: Bearer <token>"); pass `authorized=False` to leave it out. A
test that writes its own requests takes the header from `server.authorization`
(or reads any working directory with `read_token`).

The build directory comes from the environment variable HAKGEUP_BUILD_DIR
(default: <repo>/build). With HAKGEUP_SERVER_EMULATOR set (wine), the tests
run the Windows program hakgeup-server.exe of that directory through it. Only one server of the tests runs at a time on port
7297 of a network namespace: a lock file of that namespace keeps them apart, so
tests in namespaces of their own (CTest runs each in one through
tools/in-private-network) never wait for each other. Every server started here
is killed when its test ends, when the module ends and when Python exits.
"""

import atexit
import ctypes
import fcntl
import functools
import http.client
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from collections import namedtuple
from pathlib import Path

HOST = "127.0.0.1"
PORT = 7297
ORIGIN = f"http://{HOST}:{PORT}"
REPO = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("HAKGEUP_BUILD_DIR", REPO / "build")).resolve()
# The Windows program runs under an emulator: wine.
EMULATOR = os.environ.get("HAKGEUP_SERVER_EMULATOR")
ON_WINDOWS = EMULATOR is not None
SERVER_BINARY = BUILD_DIR / ("hakgeup-server.exe" if ON_WINDOWS else "hakgeup-server")
# The line end of the state files the program writes.
STATE_LINE_END = b"\r\n" if ON_WINDOWS else b"\n"
# The port belongs to a network namespace, and so does its lock file, named
# after the namespace's number (the link reads "net:[4026531840]").
_NAMESPACE = os.readlink("/proc/self/ns/net")[5:-1]
PORT_LOCK = Path(tempfile.gettempdir()) / f"hakgeup-test-port-{PORT}-net{_NAMESPACE}.lock"
START_TIMEOUT = 20.0
PORT_WAIT = 60.0
REQUEST_TIMEOUT = 60.0
# What the server says on its error stream when another program holds the port.
PORT_TAKEN = f"다른 프로그램이 이미 포트 {PORT}을 쓰고 있습니다"
# Where a running service keeps the token that /api/ requests must carry.
TOKEN_FILE = "hakgeup-token"
# The line with the page's address that the server prints at each start.
PAGE_ADDRESS_LINE = re.compile(r"^학급편성 화면 주소: (\S+)\n", re.MULTILINE)

# status: int; headers: http.client.HTTPMessage (case-insensitive get);
# body: raw bytes; json: the parsed body, or None when it is not JSON.
class Reply(namedtuple("Reply", "status headers body")):
    """A reply; its body is parsed as JSON when `json` is first read (None when
    it is not JSON), so that timing a request does not time the parse."""

    @functools.cached_property
    def json(self):
        return _parse(self.body)

_running = set()


def _kill_all_at_exit():
    for server in list(_running):
        server.stop()


atexit.register(_kill_all_at_exit)


def read_token(workdir, timeout=START_TIMEOUT):
    """The token of the service running in `workdir`, as it wrote it to its
    token file at start; waits for the file for up to `timeout` seconds."""
    path = Path(workdir) / TOKEN_FILE
    deadline = time.monotonic() + timeout
    while True:
        try:
            token = path.read_text(encoding="ascii")
            if token:
                return token
        except FileNotFoundError:
            pass
        if time.monotonic() > deadline:
            raise TimeoutError(f"no token in {path}")
        time.sleep(0.02)


# The stand-alone dialog of the Windows program is the common item dialog,
# which no zenity on PATH answers (tests/windows tests it).
NOT_ZENITY = "Windows: the stand-alone dialog is not zenity"
zenity_only = unittest.skipIf(ON_WINDOWS, NOT_ZENITY)


def program_path(path):
    """`path` as the program names it: under wine the Linux root is drive Z."""
    return "Z:" + str(path).replace("/", "\\") if ON_WINDOWS else str(path)


def make_zenity_stub(folder, answer, exit_status=0):
    """Writes an executable `zenity` into `folder` that prints `answer` (no
    final line feed added) and exits with `exit_status`. Each call appends its
    arguments, one per line, followed by a line "--", to folder/zenity_calls.
    Returns `folder`, to be passed as `path_prefix`. A test that needs the stub
    is skipped on Windows (see `zenity_only`)."""
    if ON_WINDOWS:
        raise unittest.SkipTest(NOT_ZENITY)
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "zenity_answer").write_bytes(answer.encode("utf-8"))
    stub = folder / "zenity"
    stub.write_text(
        "#!/bin/sh\n"
        'here=$(dirname "$0")\n'
        'for a in "$@"; do printf "%s\\n" "$a" >> "$here/zenity_calls"; done\n'
        'echo "--" >> "$here/zenity_calls"\n'
        'cat "$here/zenity_answer"\n'
        f"exit {int(exit_status)}\n"
    )
    stub.chmod(0o755)
    return folder


def zenity_calls(folder):
    """The argument lists of every call of the stub in `folder`, oldest first."""
    log = Path(folder) / "zenity_calls"
    if not log.exists():
        return []
    calls, current = [], []
    for line in log.read_text(encoding="utf-8").splitlines():
        if line == "--":
            calls.append(current)
            current = []
        else:
            current.append(line)
    return calls


class Server:
    """One hakgeup-server process in its own working directory."""

    def __init__(self, path_prefix=None, workdir=None, open_files=None):
        """`open_files`, when given, is the process's hard limit of open files."""
        self._own_workdir = workdir is None
        self.open_files = open_files
        self.workdir = Path(workdir or tempfile.mkdtemp(prefix="hakgeup-work-"))
        self.path_prefix = path_prefix
        self.process = None
        self.token = None
        self._lock_file = None
        self._log_dir = Path(tempfile.mkdtemp(prefix="hakgeup-log-"))
        self._stdout_path = self._log_dir / "stdout"
        self._stderr_path = self._log_dir / "stderr"

    # -- life cycle ---------------------------------------------------------

    def start(self):
        """Starts the server and waits until it listens. While another program
        holds the port (a server of some other test run), it tries again."""
        if not SERVER_BINARY.exists():
            raise RuntimeError(f"{SERVER_BINARY} not built")
        self._take_port_lock()
        env = dict(os.environ)
        if self.path_prefix:
            env["PATH"] = f"{self.path_prefix}{os.pathsep}{env.get('PATH', '')}"
        deadline = time.monotonic() + PORT_WAIT
        # The token of an earlier start must not be taken for this one's.
        self.file(TOKEN_FILE).unlink(missing_ok=True)
        starts = len(self.page_addresses())
        while True:
            with open(self._stdout_path, "ab") as out, open(self._stderr_path, "ab") as err:
                self.process = subprocess.Popen(
                    server_command(), cwd=self.workdir, env=env, stdout=out, stderr=err,
                    stdin=subprocess.DEVNULL,
                    preexec_fn=functools.partial(_prepare_child, self.open_files))
            _running.add(self)
            if self._wait_until_listening():
                self.token = read_token(self.workdir)
                self._wait_until_started(starts)
                return self
            if time.monotonic() > deadline:
                raise RuntimeError(f"port {PORT} stays taken: {self.stderr()}")
            time.sleep(0.5)

    def stop(self, sig=signal.SIGTERM):
        """Ends the server (SIGTERM, or the given signal) and waits for it."""
        if self.process is not None:
            if self.process.poll() is None:
                self.process.send_signal(sig)
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            self.process = None
            if ON_WINDOWS:
                _wait_until_port_closed()
        self.token = None
        _running.discard(self)
        self._release_port_lock()

    def kill(self):
        """Ends the server at once with SIGKILL."""
        self.stop(signal.SIGKILL)

    def restart(self):
        """A new process in the same working directory."""
        self.stop()
        return self.start()

    def cleanup(self):
        self.stop()
        if self._own_workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)
        shutil.rmtree(self._log_dir, ignore_errors=True)

    def _wait_until_listening(self):
        """True once this process (not some other program) listens on the
        port; False when it ended because the port was taken."""
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                if PORT_TAKEN in self.stderr():
                    self.process = None
                    return False
                raise RuntimeError(
                    f"server ended with status {self.process.returncode}: {self.stderr()}")
            if _listening_socket(self.process.pid):
                return True
            time.sleep(0.02)
        self.stop(signal.SIGKILL)
        raise RuntimeError("server did not listen on port 7297")

    def _wait_until_started(self, earlier_starts):
        """Waits for the page's address that the server prints once it has
        restored the working state and serves."""
        deadline = time.monotonic() + START_TIMEOUT
        while len(self.page_addresses()) == earlier_starts:
            if time.monotonic() > deadline:
                raise RuntimeError(f"the server printed no address: {self.stderr()}")
            time.sleep(0.01)

    def _take_port_lock(self):
        if self._lock_file is None:
            self._lock_file = open(PORT_LOCK, "a")
            fcntl.flock(self._lock_file, fcntl.LOCK_EX)

    def _release_port_lock(self):
        if self._lock_file is not None:
            fcntl.flock(self._lock_file, fcntl.LOCK_UN)
            self._lock_file.close()
            self._lock_file = None

    # -- output of the process ----------------------------------------------

    def stdout(self):
        """The diagnostic lines on standard output: all of it but the line
        with the page's address of each start."""
        return PAGE_ADDRESS_LINE.sub("", self._all_stdout())

    def page_addresses(self):
        """The page's address that each start printed, first start first."""
        return PAGE_ADDRESS_LINE.findall(self._all_stdout())

    def _all_stdout(self):
        if not self._stdout_path.exists():
            return ""
        return self._stdout_path.read_text(encoding="utf-8", errors="replace")

    def stderr(self):
        return self._stderr_path.read_text(encoding="utf-8", errors="replace")

    # -- working directory --------------------------------------------------

    def file(self, name):
        return self.workdir / name

    def read_file(self, name):
        """The bytes of a file in the working directory, or None when absent.
        A file the Windows program wrote ends its lines with CR LF: it must
        have no bare LF, and comes back with LF line ends, as on Linux."""
        path = self.file(name)
        if not path.exists():
            return None
        data = path.read_bytes()
        if ON_WINDOWS and b"\r\n" in data:
            lines = data.replace(b"\r\n", b"\n")
            if lines.count(b"\n") != data.count(b"\r\n"):
                raise AssertionError(f"{name} mixes CR LF with bare LF line ends")
            data = lines
        return data

    def write_file(self, name, data):
        """Writes text (as UTF-8) or bytes into the working directory."""
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.file(name).write_bytes(data)

    # -- requests -------------------------------------------------------------

    @property
    def authorization(self):
        """The value of the Authorization header that /api/ requests carry."""
        return f"Bearer {self.token}"

    def request(self, method, path, body=None, headers=None, content_type=None,
                authorized=True):
        """Sends one request on a connection of its own. `body` may be bytes,
        text or a JSON value (sent as UTF-8 JSON with content type
        application/json unless `content_type` says otherwise). The request
        carries the token unless `authorized` is false. Headers given in
        `headers` replace the defaults."""
        connection = http.client.HTTPConnection(HOST, PORT, timeout=REQUEST_TIMEOUT)
        try:
            return _exchange(connection, method, path, body,
                             _with_token(self.token, headers, authorized), content_type)
        finally:
            connection.close()

    def get(self, path, headers=None, authorized=True):
        return self.request("GET", path, headers=headers, authorized=authorized)

    def post(self, path, json_body=None, headers=None, content_type=None, authorized=True):
        return self.request("POST", path, json_body, headers=headers, content_type=content_type,
                            authorized=authorized)


class KeptAliveClient:
    """Requests to `server` over one connection kept open, as the page's web
    view sends them; a new one is opened when the service has ended the last."""

    def __init__(self, server):
        self.server = server
        self.connection = http.client.HTTPConnection(HOST, PORT, timeout=REQUEST_TIMEOUT)

    def request(self, method, path, body=None, headers=None, content_type=None,
                authorized=True):
        """As Server.request."""
        headers = _with_token(self.server.token, headers, authorized)
        reused = self.connection.sock is not None
        try:
            return _exchange(self.connection, method, path, body, headers, content_type)
        except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError):
            # The service ended an idle connection before this request reached it.
            self.connection.close()
            if not reused:
                raise
            return _exchange(self.connection, method, path, body, headers, content_type)

    def close(self):
        self.connection.close()


def _with_token(token, headers, authorized):
    """`headers` with the token's Authorization header first, which `headers`
    may replace."""
    if not authorized:
        return headers
    return {"Authorization": f"Bearer {token}", **(headers or {})}


def _exchange(connection, method, path, body, headers, content_type):
    all_headers = {}
    if body is not None and not isinstance(body, (bytes, str)):
        body = json.dumps(body, ensure_ascii=False).encode("utf-8")
        all_headers["Content-Type"] = "application/json"
    elif isinstance(body, str):
        body = body.encode("utf-8")
    if content_type is not None:
        all_headers["Content-Type"] = content_type
    all_headers.update(headers or {})
    skip_host = any(k.lower() == "host" for k in all_headers)
    connection.putrequest(method, path, skip_host=skip_host, skip_accept_encoding=True)
    for name, value in all_headers.items():
        connection.putheader(name, value)
    if body is not None:
        connection.putheader("Content-Length", str(len(body)))
    connection.endheaders(body)
    response = connection.getresponse()
    raw = response.read()
    return Reply(response.status, response.headers, raw)


def server_command():
    """The command that runs the server program."""
    return [EMULATOR, str(SERVER_BINARY)] if ON_WINDOWS else [str(SERVER_BINARY)]


def _prepare_child(open_files):
    """In the child before it runs the server: the kernel kills it when the
    test process ends, even when that is killed itself; `open_files`, when
    given, becomes its hard and soft limit of open files."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    if open_files is not None:
        resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))


def _socket_holders(pid):
    """The processes that may hold the sockets of server `pid`: the server
    itself, and under wine the wineserver, which keeps every socket of the
    programs it serves."""
    if not ON_WINDOWS:
        return [pid]
    servers = []
    for entry in os.listdir("/proc"):
        try:
            if entry.isdigit() and Path(f"/proc/{entry}/comm").read_text().startswith("wineserver"):
                servers.append(int(entry))
        except OSError:
            pass
    return [pid, *servers]


def _listening_inodes():
    """The sockets listening on 127.0.0.1:7297, as their fd links name them."""
    local = f"0100007F:{PORT:04X}"
    inodes = set()
    with open("/proc/net/tcp") as table:
        for line in table.readlines()[1:]:
            fields = line.split()
            if fields[1] == local and fields[3] == "0A":  # LISTEN
                inodes.add(f"socket:[{fields[9]}]")
    return inodes


def _wait_until_port_closed():
    """Under wine the wineserver closes the socket of an ended program a
    moment after it ended: the next start, or a test's own listener, waits."""
    deadline = time.monotonic() + START_TIMEOUT
    while _listening_inodes() and time.monotonic() < deadline:
        time.sleep(0.02)


def _listening_socket(pid):
    """Whether server `pid` holds the socket listening on 127.0.0.1:7297."""
    inodes = _listening_inodes()
    if not inodes:
        return False
    for holder in _socket_holders(pid):
        try:
            for fd in os.listdir(f"/proc/{holder}/fd"):
                try:
                    if os.readlink(f"/proc/{holder}/fd/{fd}") in inodes:
                        return True
                except OSError:
                    pass
        except OSError:
            pass
    return False


def _parse(raw):
    try:
        return json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        return None


class ServerTestCase(unittest.TestCase):
    """Starts a fresh server for every test and always ends it. `self.bin_dir`
    is an empty folder first on the server's PATH: write a stub zenity there
    with make_zenity_stub(self.bin_dir, answer) at any time before the dialog
    is asked for. Override `prepare_workdir(workdir)` to place files before the
    start."""

    def setUp(self):
        super().setUp()
        self.bin_dir = Path(tempfile.mkdtemp(prefix="hakgeup-bin-"))
        self.addCleanup(shutil.rmtree, self.bin_dir, True)
        self.server = Server(path_prefix=self.bin_dir)
        self.addCleanup(self.server.cleanup)
        self.prepare_workdir(self.server.workdir)
        self.server.start()

    def prepare_workdir(self, workdir):
        pass

"""A virtual X display with a window manager, and the desktop program on it.

Used by the window tests and by the start-up benchmark:

    with VirtualDisplay() as display, DesktopProgram(display) as program:
        window = program.wait_for_window()
        print(display.geometry(window), program.post("/api/window/get_bounds"))

Every process started here is killed when the Python process that started it
dies (parent-death signal), when its `with` block or test ends, and at exit, so
a failing or interrupted run leaves neither Xvfb nor the program behind. The
program takes the same port lock as the HTTP tests, so only one service of the
tests at a time listens on port 7297 of a network namespace. The display
listens on its abstract socket only: in a network namespace of its own it is
private to the test, and it never takes a socket file in /tmp/.X11-unix that a
display of another namespace with the same number uses.
"""

import atexit
import ctypes
import fcntl
import http.client
import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))
from harness import PORT_LOCK, read_token  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("HAKGEUP_BUILD_DIR", REPO / "build")).resolve()
PROGRAM = BUILD_DIR / "hakgeup"
TITLE = "학급편성 프로그램"
HOST, PORT = "127.0.0.1", 7297

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)
_children = []


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _spawn(args, **kwargs):
    process = subprocess.Popen(
        args, preexec_fn=_die_with_parent, stdin=subprocess.DEVNULL, **kwargs)
    _children.append(process)
    return process


def _end(process, timeout=5):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process in _children:
        _children.remove(process)


@atexit.register
def _end_all():
    for process in reversed(list(_children)):
        _end(process)


def wait_until(condition, timeout, interval=0.05, what="condition"):
    """Polls `condition` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


# The openbox configuration of every display: openbox's own defaults (Alt+F4
# closes, a window placed by its program stays there), never a configuration of
# the user or the system; `bottom` pixels are kept free at the foot of the
# screen, as a task bar does: the screen's work area ends above it.
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>{bottom}</bottom><left>0</left><right>0</right></margins>
</openbox_config>
"""


class VirtualDisplay:
    """Xvfb with one screen, and openbox as window manager unless told not to;
    with `task_bar` the window manager keeps that many pixels at the foot of
    the screen free."""

    def __init__(self, width=1920, height=1080, window_manager=True, task_bar=0):
        self.size = (width, height)
        self.window_manager = window_manager
        self.task_bar = task_bar
        self.env = None
        self._processes = []
        self._config = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            # Without -noreset the server starts afresh whenever its last
            # client leaves, and drops a client still connecting then: a
            # short-lived X client run while openbox connects would end it.
            xvfb = _spawn(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-nolisten", "unix",
                 "-noreset", "-screen", "0", f"{self.size[0]}x{self.size[1]}x24"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._processes.append(xvfb)
            os.close(write_end)
            write_end = None
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        self.env.update(DISPLAY=f":{number}", GDK_BACKEND="x11", NO_AT_BRIDGE="1")
        if self.window_manager:
            self._start_openbox()
        return self

    def _start_openbox(self):
        config = tempfile.NamedTemporaryFile("w", suffix=".xml", prefix="hakgeup-openbox-")
        config.write(OPENBOX_CONFIG.format(bottom=self.task_bar))
        config.flush()
        self._config = config  # removed when the display ends
        arguments = ["openbox", "--sm-disable", "--config-file", config.name]
        with tempfile.TemporaryFile() as log:
            openbox = _spawn(arguments, env=self.env,
                             stdout=subprocess.DEVNULL, stderr=log)
            self._processes.append(openbox)

            def running():
                if openbox.poll() is not None:
                    log.seek(0)
                    raise RuntimeError(f"openbox ended with {openbox.returncode}: "
                                       f"{log.read().decode(errors='replace')}")
                return "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
            wait_until(running, 30, what="openbox")

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            _end(process)
        self._processes.clear()
        if self._config:
            self._config.close()
            self._config = None

    @staticmethod
    def _read_display_number(fd):
        text = b""
        deadline = time.monotonic() + 20
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
                raise TimeoutError("Xvfb did not start")
            chunk = os.read(fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended at start")
            text += chunk
        return int(text)

    def run(self, *args, check=True):
        """Runs an X client on this display and returns its standard output."""
        done = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30,
                              check=check)
        return done.stdout

    def geometry(self, window):
        """(x, y, width, height) of the window's inside on the screen."""
        info = self.run("xwininfo", "-id", str(window))
        field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def wait_for_geometry(self, window, expected, timeout=10):
        """Waits until the window's geometry is `expected`; a timeout says what
        the window showed last."""
        seen = []
        def reached():
            seen.append(self.geometry(window))
            return seen[-1] == tuple(expected)
        try:
            wait_until(reached, timeout)
        except TimeoutError:
            raise TimeoutError(f"timed out waiting for geometry {expected}: "
                               f"the window is at {seen[-1]}") from None

    def property(self, window, name):
        return self.run("xprop", "-id", str(window), name)

    def visible_windows(self, name_pattern="."):
        out = self.run("xdotool", "search", "--onlyvisible", "--name", name_pattern, check=False)
        return [int(line) for line in out.split()]

    def screenshot(self, path):
        self.run("import", "-window", "root", str(path))

    def colour_count(self, window, height=None, at_bottom=False):
        """How many distinct colours the window shows now, in its top (or with
        `at_bottom` its bottom) `height` rows, or all of it."""
        x, y, w, h = self.geometry(window)
        top = y + h - height if height and at_bottom else y
        return self.colours_in(x, top, w, height or h)

    def colours_in(self, x, y, w, h):
        """How many distinct colours the screen shows now in the rectangle."""
        out = self.run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                       "+repage", "-format", "%k", "info:")
        return int(out.strip() or 0)

    def pixel(self, x, y):
        """The colour of one point of the screen, as ImageMagick names it."""
        return self.run("import", "-window", "root", "-crop", f"1x1+{x}+{y}", "+repage",
                        "-format", "%[pixel:p{0,0}]", "info:").strip()

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


class DesktopProgram:
    """build/hakgeup (or a copy of it: `program`) in a fresh working directory
    on a virtual display. With `hold_port` another program, standing in for
    whatever a user may run, listens on the service's port first: its socket
    is `port_holder`."""

    def __init__(self, display, extra_path=None, program=PROGRAM, hold_port=False):
        self.display = display
        self.workdir = Path(tempfile.mkdtemp(prefix="hakgeup-desktop-"))
        self.extra_path = extra_path
        self.program = program
        self.hold_port = hold_port
        self.port_holder = None
        self.process = None
        self.started_at = None
        self._lock = None

    def __enter__(self):
        if not self.program.exists():
            raise RuntimeError(f"{self.program} not built")
        self._lock = open(PORT_LOCK, "a")
        fcntl.flock(self._lock, fcntl.LOCK_EX)
        if self.hold_port:
            self.port_holder = socket.create_server((HOST, PORT))
        env = dict(self.display.env)
        if self.extra_path:
            env["PATH"] = f"{self.extra_path}{os.pathsep}{env.get('PATH', '')}"
        with open(self.workdir / "stdout", "wb") as out, open(self.workdir / "stderr", "wb") as err:
            self.started_at = time.monotonic()
            self.process = _spawn([str(self.program)], cwd=self.workdir, env=env, stdout=out,
                                  stderr=err)
        return self

    def __exit__(self, *exc):
        if self.process is not None:
            _end(self.process)
        if self.port_holder is not None:
            self.port_holder.close()
        if self._lock is not None:
            fcntl.flock(self._lock, fcntl.LOCK_UN)
            self._lock.close()
            self._lock = None
        shutil.rmtree(self.workdir, ignore_errors=True)

    def output(self, stream="stdout"):
        return (self.workdir / stream).read_text(encoding="utf-8", errors="replace")

    def wait_for_window(self, timeout=30):
        """The id of the main window once it is on the screen."""
        def find():
            if self.process.poll() is not None:
                raise RuntimeError(f"program ended with {self.process.returncode}: "
                                   f"{self.output('stderr')}")
            return self.display.visible_windows(f"^{TITLE}$")
        return wait_until(find, timeout, what="the main window")[0]

    def wait_for_page(self, window, timeout=30):
        """Waits until the page has drawn its title bar: a blank web view is one
        colour, the title bar's icon and Hangul title are many."""
        wait_until(lambda: self.display.colour_count(window, height=40) > 16, timeout,
                   interval=0.01, what="the page")

    def post(self, path, body=None, timeout=30):
        """(status, parsed JSON reply or None)."""
        return self.request("POST", path, body, timeout)

    def get(self, path, timeout=30):
        return self.request("GET", path, None, timeout)

    def request(self, method, path, body, timeout):
        """(status, parsed JSON reply or None), with the program's token."""
        headers = {"Authorization": f"Bearer {read_token(self.workdir, timeout)}"}
        data = None
        if body is not None:
            data = json.dumps(body).encode()
            headers["Content-Type"] = "application/json"
        connection = http.client.HTTPConnection(HOST, PORT, timeout=timeout)
        try:
            connection.request(method, path, body=data, headers=headers)
            response = connection.getresponse()
            raw = response.read()
        finally:
            connection.close()
        try:
            return response.status, json.loads(raw)
        except ValueError:
            return response.status, None

    def wait_for_service(self, timeout=30):
        def answers():
            try:
                return self.post("/api/window/get_bounds", timeout=2)[0] == 200
            except OSError:
                return False
        wait_until(answers, timeout, what="the service")

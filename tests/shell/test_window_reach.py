"""The window shows the service's own page and nothing else: with the port
taken by another program the desktop program says so in Korean and ends
without opening a page, and the web view follows no address but the
service's."""

import shutil
import socket
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from desktop_session import (BUILD_DIR, PORT, PROGRAM, TITLE, DesktopProgram,  # noqa: E402
                             VirtualDisplay, wait_until)

PORT_TAKEN_SCREEN = BUILD_DIR / "shell-port-taken.png"
ELSEWHERE = ("127.0.0.2", PORT)  # another server on this machine
MOVED = (111, 77)

# A page that tries to leave for another address, then goes on to a second
# page of the service, which moves the window to show that it got there.
PROBE_PAGES = {
    "index.html": '<!doctype html><meta charset="utf-8"><script src="/static/probe.js"></script>',
    "probe.js": f"""
        const elsewhere = "http://{ELSEWHERE[0]}:{ELSEWHERE[1]}";
        window.open(elsewhere + "/opened");
        location.assign(elsewhere + "/left");
        setTimeout(() => location.assign("/static/second.html"), 500);
    """,
    "second.html": '<!doctype html><meta charset="utf-8"><script src="/static/second.js"></script>',
    "second.js": f"""
        fetch("/api/window/set_bounds", {{
          method: "POST", headers: {{ "Content-Type": "application/json" }},
          body: JSON.stringify({{ x: {MOVED[0]}, y: {MOVED[1]} }}),
        }});
    """,
}


def pending_connection(server):
    """Whether a client has connected to the listening socket `server`."""
    server.setblocking(False)
    try:
        server.accept()[0].close()
        return True
    except BlockingIOError:
        return False


class PortTakenTest(unittest.TestCase):
    def test_the_program_says_what_to_do_and_opens_no_page(self):
        with VirtualDisplay(1920, 1080) as display, \
                DesktopProgram(display, hold_port=True) as program:
            dialog = program.wait_for_window()
            self.assertLess(display.geometry(dialog)[2], 1270)  # a message, not the main window
            display.screenshot(PORT_TAKEN_SCREEN)
            self.assertIn(f"다른 프로그램이 이미 포트 {PORT}을 쓰고 있습니다",
                          program.output("stderr"))
            self.assertFalse(pending_connection(program.port_holder))

            display.run("xdotool", "windowactivate", "--sync", str(dialog))
            display.run("xdotool", "key", "Escape")
            self.assertEqual(program.process.wait(timeout=10), 1)
            self.assertFalse(pending_connection(program.port_holder))


class NavigationTest(unittest.TestCase):
    def setUp(self):
        folder = Path(tempfile.mkdtemp(prefix="hakgeup-probe-"))
        self.addCleanup(shutil.rmtree, folder, True)
        # The program serves the static folder beside it.
        self.program = folder / "hakgeup"
        shutil.copy2(PROGRAM, self.program)
        (folder / "static").mkdir()
        for name, text in PROBE_PAGES.items():
            (folder / "static" / name).write_text(text, encoding="utf-8")

    def test_the_web_view_goes_nowhere_but_the_service(self):
        with socket.create_server(ELSEWHERE) as elsewhere, \
                VirtualDisplay(1920, 1080) as display, \
                DesktopProgram(display, program=self.program) as program:
            window = program.wait_for_window()
            wait_until(lambda: display.geometry(window)[:2] == MOVED, 30,
                       what="the second page of the service")
            self.assertFalse(pending_connection(elsewhere))
            self.assertEqual(display.visible_windows(f"^{TITLE}$"), [window])


if __name__ == "__main__":
    unittest.main()

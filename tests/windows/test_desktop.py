"""hakgeup.exe under wine on a virtual display, with a stand-in for Edge
registered where Windows lists installed programs: the browser is started in
app mode on the service's page with a profile folder in the working folder and
the placement of the window, the page learns that the window has the system's
title bar, the window endpoints act on the browser's window, closing it ends
the program with status 0, and a second start tells the user in Korean that
the program is already running and ends with status 1."""

import os
import shutil
import subprocess
import sys
import tempfile
import types
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "shell"))
from desktop_session import VirtualDisplay, wait_until  # noqa: E402
from harness import BUILD_DIR, EMULATOR, KeptAliveClient, read_token  # noqa: E402

PROGRAM = BUILD_DIR / "hakgeup.exe"
STUB = BUILD_DIR / "tests" / "windows" / "stub_browser.exe"
APP_PATHS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\msedge.exe"
TITLE = "학급편성 프로그램"


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class DesktopProgramTest(unittest.TestCase):
    def setUp(self):
        self.display = VirtualDisplay(1920, 1080, window_manager=False).__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.env = {**os.environ, "DISPLAY": self.display.env["DISPLAY"]}
        # The stand-in, in a folder of its own where it writes its command line.
        self.browser = Path(tempfile.mkdtemp(prefix="hakgeup-browser-"))
        self.addCleanup(shutil.rmtree, self.browser, True)
        shutil.copy2(STUB, self.browser / "msedge.exe")
        self.wine("reg", "add", APP_PATHS, "/ve", "/d", windows_path(self.browser / "msedge.exe"),
                  "/f")
        self.addCleanup(self.wine, "reg", "delete", APP_PATHS, "/f")
        self.workdir = Path(tempfile.mkdtemp(prefix="hakgeup-desktop-"))
        self.addCleanup(shutil.rmtree, self.workdir, True)

    def wine(self, *args):
        return subprocess.run([EMULATOR, *args], env=self.env, capture_output=True, timeout=120,
                              check=True)

    def start(self):
        program = subprocess.Popen([EMULATOR, str(PROGRAM)], cwd=self.workdir, env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: program.poll() is None and program.kill())
        return program

    def test_the_window_is_edge_in_app_mode_and_closing_it_ends_the_program(self):
        program = self.start()
        command_line = self.browser / "browser-command-line.txt"
        wait_until(command_line.exists, 60, what="the browser's start")
        started = command_line.read_text(encoding="utf-8")
        profile = windows_path(self.workdir / "edge-profile")
        for argument in ("--app=http://127.0.0.1:7297/", f'--user-data-dir="{profile}"',
                         "--window-size=1270,800", "--window-position=325,140",
                         "--no-first-run"):
            self.assertIn(argument, started)

        client = KeptAliveClient(types.SimpleNamespace(token=read_token(self.workdir)))
        self.addCleanup(client.close)
        self.assertEqual(client.request("GET", "/api/window/frame").json,
                         {"system_title_bar": True})
        self.assertEqual(client.request("POST", "/api/window/get_bounds", {}).json["w"], 1270)
        client.request("POST", "/api/window/set_bounds", {"x": 40, "y": 30, "w": 1300, "h": 900})
        self.assertEqual(client.request("POST", "/api/window/get_bounds", {}).json,
                         {"x": 40, "y": 30, "w": 1300, "h": 900})
        client.request("POST", "/api/window/set_bounds", {"x": 40, "y": 30, "w": 600, "h": 500})
        bounds = client.request("POST", "/api/window/get_bounds", {}).json
        self.assertEqual((bounds["w"], bounds["h"]), (1270, 800))  # never below its smallest

        self.assertEqual(client.request("POST", "/api/window/close", {}).json, {"ok": True})
        self.assertEqual(program.wait(60), 0)

    def test_a_second_start_says_so_and_ends(self):
        first = self.start()
        wait_until((self.browser / "browser-command-line.txt").exists, 60,
                   what="the first program's browser")
        second = self.start()
        message = wait_until(lambda: [w for w in self.display.visible_windows(f"^{TITLE}$")], 60,
                             what="the message of the second start")
        # No window manager here to activate it: the keyboard's focus is set.
        self.display.run("xdotool", "windowfocus", "--sync", str(message[0]))
        self.display.run("xdotool", "key", "Return")
        self.assertEqual(second.wait(60), 1)
        self.assertIn("이미", second.stderr.read().decode("utf-8"))
        self.assertIsNone(first.poll())


if __name__ == "__main__":
    unittest.main()

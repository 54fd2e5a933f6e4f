"""The desktop program's main window on a virtual 1920x1080 screen: start-up
placement and look, the window endpoints acting on the real window, closing,
and the window's own file dialogs answered by typing."""

import shutil
import sys
import tempfile
import threading
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from desktop_session import (BUILD_DIR, TITLE, DesktopProgram, VirtualDisplay,  # noqa: E402
                             wait_until)
from endpoint_fixtures import student, write_assignment_cache, write_roster_cache  # noqa: E402

SCREENSHOT = BUILD_DIR / "shell-window.png"
DIALOG_FAILURE = BUILD_DIR / "shell-dialog-failure.png"
CENTRED = (325, 140, 1270, 800)


class MainWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = VirtualDisplay(1920, 1080)
        cls.display.__enter__()
        cls.addClassCleanup(cls.display.__exit__, None, None, None)

    def setUp(self):
        self.bin_dir = Path(tempfile.mkdtemp(prefix="hakgeup-bin-"))
        self.addCleanup(shutil.rmtree, self.bin_dir, True)
        self._write_zenity_stub()
        self.program = DesktopProgram(self.display, extra_path=self.bin_dir)
        self.program.__enter__()
        self.addCleanup(self.program.__exit__, None, None, None)
        self.window = self.program.wait_for_window()
        self.program.wait_for_service()
        self.dialog_titles = []

    def _write_zenity_stub(self):
        """A zenity that only records that it was called and answers a cancel."""
        stub = self.bin_dir / "zenity"
        stub.write_text(f'#!/bin/sh\necho called >> "{self.bin_dir}/zenity_calls"\nexit 1\n')
        stub.chmod(0o755)

    def geometry(self):
        return self.display.geometry(self.window)

    def wait_for_geometry(self, expected):
        self.display.wait_for_geometry(self.window, expected)

    def bounds(self):
        status, reply = self.program.post("/api/window/get_bounds")
        self.assertEqual(status, 200)
        return reply

    def net_wm_state(self):
        return self.display.property(self.window, "_NET_WM_STATE")

    def test_opens_centred_frameless_with_the_page(self):
        self.assertEqual(self.display.run("xdotool", "getwindowname", str(self.window)).strip(),
                         TITLE)
        self.assertEqual(self.geometry(), CENTRED)
        self.assertEqual(self.bounds(), {"x": 325, "y": 140, "w": 1270, "h": 800})
        # No decorations asked of the window manager; the start size is the minimum.
        motif = self.display.property(self.window, "_MOTIF_WM_HINTS")
        self.assertRegex(motif, r"= 0x2, 0x0, 0x0")
        hints = self.display.property(self.window, "WM_NORMAL_HINTS")
        self.assertIn("minimum size: 1270 by 800", hints)

        self.program.wait_for_page(self.window)
        self.display.screenshot(SCREENSHOT)
        self.assertEqual(self.program.output(), "")

    def test_set_bounds_moves_then_resizes_within_the_bounds(self):
        cases = [
            # body, window geometry afterwards (the size never goes below 1270x800)
            ({"x": 100, "y": 50, "w": 1400.7, "h": 900}, (100, 50, 1400, 900)),
            ({"x": -200, "y": -10, "w": 900.7, "h": 600}, (-50, 0, 1270, 800)),
            ({"x": "300", "y": 20}, (300, 20, 1270, 800)),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                self.assertEqual(self.program.post("/api/window/set_bounds", body),
                                 (200, {"ok": True}))
                self.wait_for_geometry(expected)
                x, y, w, h = expected
                self.assertEqual(self.bounds(), {"x": x, "y": y, "w": w, "h": h})

        # A bad size comes after the move: moved, not resized, and status 500.
        status, _ = self.program.post("/api/window/set_bounds", {"x": 10, "w": "넓게"})
        self.assertEqual(status, 500)
        self.wait_for_geometry((10, 0, 1270, 800))

    def test_toggle_maximises_and_restores_then_minimise(self):
        toggle = lambda: self.program.post("/api/window/toggle_maximize")
        self.assertEqual(toggle(), (200, {"ok": True}))
        self.wait_for_geometry((0, 0, 1920, 1080))
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", self.net_wm_state())
        self.assertEqual(toggle(), (200, {"ok": True}))
        self.wait_for_geometry(CENTRED)
        self.assertNotIn("MAXIMIZED", self.net_wm_state())

        self.assertEqual(self.program.post("/api/window/minimize"), (200, {"ok": True}))
        wait_until(lambda: "Iconic" in self.display.property(self.window, "WM_STATE"), 10,
                   what="the window to be minimised")
        # Minimising leaves the program's own flag: the next toggle maximises.
        toggle()
        wait_until(lambda: "MAXIMIZED_HORZ" in self.net_wm_state(), 10, what="maximised")

    def test_close_answers_whole_then_ends_the_process_with_status_zero(self):
        # The window goes at once, the process only after its reply is out.
        self.assertEqual(self.program.post("/api/window/close"), (200, {"ok": True}))
        self.assertEqual(self.program.process.wait(timeout=5), 0)
        self.assertEqual(self.display.visible_windows(f"^{TITLE}$"), [])

    def test_closing_by_the_window_manager_ends_with_status_zero(self):
        self.display.run("xdotool", "windowactivate", "--sync", str(self.window))
        self.display.run("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertEqual(self.program.process.wait(timeout=10), 0)

    def test_window_dialogs_are_answered_by_typing_a_path(self):
        # Typed paths stay ASCII: xdotool drops characters of Hangul text.
        folder = self.program.workdir / "saved files"
        folder.mkdir()
        template = folder / "template.xlsx"

        # Save: the suggested name is replaced by a typed full path.
        status, reply = self.answer_dialog("/api/download_template", ["ctrl+a"], str(template))
        self.assertEqual((status, reply), (200, {"ok": True, "path": str(template)}))
        self.assertTrue(template.is_file())

        # Open: the same file, found by typing its path into the location field.
        status, reply = self.answer_dialog("/api/load_excel", ["ctrl+l"], str(template))
        self.assertEqual(status, 200)
        self.assertTrue(reply["ok"], reply)
        self.assertEqual(reply["filename"], "template.xlsx")

        # Cancel: no stand-alone dialog follows.
        status, reply = self.answer_dialog("/api/load_excel", [], None)
        self.assertEqual((status, reply), (200, {"ok": False, "msg": "파일을 선택하지 않았습니다."}))
        self.assertFalse((self.bin_dir / "zenity_calls").exists())
        # Each dialog carries the name of what it is for.
        self.assertEqual(self.dialog_titles, ["학생기초자료 양식 저장", "학생기초자료 엑셀 파일 선택",
                                              "학생기초자료 엑셀 파일 선택"])

    def test_saving_over_a_file_named_without_extension_asks_first(self):
        template = self.program.workdir / "template.xlsx"
        template.write_bytes(b"kept")
        before = set(self.display.visible_windows())
        result = {}
        request = threading.Thread(
            target=lambda: result.update(reply=self.program.post("/api/download_template")))
        request.start()
        try:
            dialog = self.wait_for_new_window(before)
            self.display.run("xdotool", "windowactivate", "--sync", str(dialog))
            self.display.run("xdotool", "key", "--clearmodifiers", "ctrl+a")
            self.display.run("xdotool", "type", "--delay", "5", str(template.with_suffix("")))
            self.press_return_until_closed(dialog)
            # The window's own question, titled with the program's name: "no"
            # brings the dialog back, and closing it saves nothing.
            question = self.wait_for_new_window(before)
            self.assertEqual(self.display.run("xdotool", "getwindowname", str(question)).strip(),
                             TITLE)
            self.display.run("xdotool", "windowactivate", "--sync", str(question))
            self.display.run("xdotool", "key", "Escape")
            again = self.wait_for_new_window(before | {question})
            self.display.run("xdotool", "windowactivate", "--sync", str(again))
            self.display.run("xdotool", "key", "Escape")
        finally:
            request.join(60)
        self.assertEqual(result.get("reply"), (200, {"ok": False, "msg": "취소되었습니다."}))
        self.assertEqual(template.read_bytes(), b"kept")

    def wait_for_new_window(self, known):
        return wait_until(lambda: set(self.display.visible_windows()) - known, 20,
                          what="a new window").pop()

    def press_return_until_closed(self, dialog):
        """The first Return may only close the path completion list."""
        for _ in range(5):
            if dialog not in self.display.visible_windows():
                return
            self.display.run("xdotool", "key", "Return")
            try:
                wait_until(lambda: dialog not in self.display.visible_windows(), 1)
            except TimeoutError:
                pass

    def answer_dialog(self, path, keys, typed):
        """Posts `path`, waits for the dialog it opens, presses `keys`, types
        `typed` and Return (or Escape when `typed` is None); the reply."""
        before = set(self.display.visible_windows())
        result = {}
        request = threading.Thread(target=lambda: result.update(reply=self.program.post(path)))
        request.start()
        try:
            # The dialog is the new window (its title is the program's name).
            dialog = self.wait_for_new_window(before)
            self.dialog_titles.append(
                self.display.run("xdotool", "getwindowname", str(dialog)).strip())
            self.display.run("xdotool", "windowactivate", "--sync", str(dialog))
            for key in keys:
                self.display.run("xdotool", "key", "--clearmodifiers", key)
            if typed is None:
                self.display.run("xdotool", "key", "Escape")
            else:
                self.display.run("xdotool", "type", "--delay", "5", typed)
                self.press_return_until_closed(dialog)
        finally:
            request.join(60)
        if "reply" not in result:
            self.display.screenshot(DIALOG_FAILURE)
            self.fail(f"no reply to {path}; the screen is in {DIALOG_FAILURE}")
        return result["reply"]


class SmallScreenTest(unittest.TestCase):
    """A laptop's 1366x768 screen, with and without a task bar: the window and
    its smallest size fit the work area, so the page's status bar is on the
    screen, also when the window is maximised."""

    def test_window_fits_the_work_area(self):
        cases = [
            # task bar height, window geometry at start
            (0, (48, 0, 1270, 768)),
            (40, (48, 0, 1270, 728)),
        ]
        for task_bar, expected in cases:
            with self.subTest(task_bar=task_bar), \
                    VirtualDisplay(1366, 768, task_bar=task_bar) as display, \
                    DesktopProgram(display) as program:
                window = program.wait_for_window()
                program.wait_for_service()
                display.wait_for_geometry(window, expected)
                width, height = expected[2:]
                self.assertIn(f"minimum size: {width} by {height}",
                              display.property(window, "WM_NORMAL_HINTS"))
                status, reply = program.get("/api/window/min_size")
                self.assertEqual((status, reply), (200, {"w": width, "h": height}))

                # The status bar, the page's last row, is drawn on the screen.
                program.wait_for_page(window)
                wait_until(lambda: display.colour_count(window, 20, at_bottom=True) > 4, 10,
                           what="the status bar")
                display.screenshot(BUILD_DIR / f"shell-laptop-{task_bar}.png")

                # A smaller size asked for stops at the fitted minimum.
                program.post("/api/window/set_bounds", {"x": 0, "y": 0, "w": 900, "h": 600})
                display.wait_for_geometry(window, (0, 0, width, height))
                program.post("/api/window/toggle_maximize")
                display.wait_for_geometry(window, (0, 0, 1366, 768 - task_bar))


class QuestionOnLaptopTest(unittest.TestCase):
    """While the page asks a question, its title bar still minimises and closes
    the window, on a 1366x768 laptop."""

    # The sidebar's "명단 불러오기": from the window's left edge and its foot.
    LOAD_BUTTON = (105, 172)
    # The title bar's buttons, 46 px wide each, from the window's right edge.
    MINIMISE, CLOSE = 115, 23

    def test_title_bar_works_while_a_question_waits(self):
        with VirtualDisplay(1366, 768) as display:
            program = DesktopProgram(display)
            roster = [student(1, number, f"학생{number}") for number in range(1, 7)]
            write_roster_cache(program.workdir, roster)
            write_assignment_cache(program.workdir, [roster[:3], roster[3:]])
            with program:
                window = program.wait_for_window()
                x, y, w, h = display.geometry(window)
                # Once the page has read the state, its tab "배정 결과" is chosen and
                # stands out from the sidebar.
                sidebar, result_tab = (x + 100, y + 300), (x + 30, y + 166)
                wait_until(lambda: display.pixel(*result_tab) != display.pixel(*sidebar), 30,
                           what="the result")
                shown = display.pixel(*sidebar)
                display.click(x + self.LOAD_BUTTON[0], y + h - self.LOAD_BUTTON[1])
                # The question's veil darkens the page but not the title bar.
                wait_until(lambda: display.pixel(*sidebar) != shown, 10, what="the question")
                display.screenshot(BUILD_DIR / "shell-laptop-question.png")

                display.click(x + w - self.MINIMISE, y + 19)
                wait_until(lambda: "Iconic" in display.property(window, "WM_STATE"), 10,
                           what="the window to be minimised")
                display.run("xdotool", "windowactivate", "--sync", str(window))
                wait_until(lambda: "Normal" in display.property(window, "WM_STATE"), 10,
                           what="the window back")
                display.click(x + w - self.CLOSE, y + 19)
                self.assertEqual(program.process.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()

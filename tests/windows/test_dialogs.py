"""The Windows common item dialogs of hakgeup-server.exe under wine on a
virtual display, answered by keystrokes: the titles the endpoints give, a
Korean file name chosen, the suggested save name, the extension added to a
name typed without one, the question before a file is replaced, and a cancel."""

import os
import subprocess
import sys
import tempfile
import threading
import unittest
import unittest.mock
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "shell"))
from desktop_session import VirtualDisplay, wait_until  # noqa: E402
from endpoint_fixtures import student, write_roster_workbook  # noqa: E402
from harness import ServerTestCase  # noqa: E402
from service_support import use_roster  # noqa: E402

ROSTER = [student(1, n, f"학생{n}", "남" if n % 2 else "여", 60 + n) for n in range(1, 7)]


def windows_path(path):
    """How a Windows program under wine names a file of this machine."""
    return "Z:" + str(path).replace("/", "\\")


def local_path(windows):
    """The file of this machine that a Windows program under wine names
    `windows` (on drive Z, the machine's root, or C, the prefix's)."""
    drive_c = Path(os.environ["WINEPREFIX"]) / "drive_c"
    root = Path("/") if windows[:2].upper() == "Z:" else drive_c
    return root / windows[2:].replace("\\", "/").lstrip("/")


class DialogTest(ServerTestCase):
    def setUp(self):
        self.display = VirtualDisplay(1366, 768).__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.out = Path(tempfile.mkdtemp(prefix="hakgeup-dialogs-"))
        with unittest.mock.patch.dict("os.environ", DISPLAY=self.display.env["DISPLAY"]):
            super().setUp()

    def ask(self, path):
        """Posts `path` on a thread of its own; the reply comes from join()."""
        answer = {}
        thread = threading.Thread(target=lambda: answer.update(
            reply=self.server.post(path, {}).json))
        thread.start()

        def join():
            thread.join(120)
            return answer["reply"]
        return join

    def dialog(self, title):
        """The window of the dialog titled `title`, once it shows, focused."""
        windows = wait_until(lambda: self.display.visible_windows(f"^{title}$"), 60,
                             what=f"the dialog {title}")
        self.display.run("xdotool", "windowactivate", "--sync", str(windows[0]))
        # Under wine the dialog at times drops the first keys with a modifier
        # it is sent (the "Z:" of a typed path): a select-all goes first.
        self.keys("ctrl+a")
        return windows[0]

    def keys(self, *keys):
        self.display.run("xdotool", "key", "--delay", "100", *keys)

    def type(self, text):
        """Pastes `text`: xdotool types a letter the keyboard lacks by remapping a
        key, which wine at times reads too late (a 과 of 결과 went missing)."""
        subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode("utf-8"),
                       env=self.display.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=30)
        self.keys("ctrl+v")

    def test_open_dialog_chooses_a_korean_file_name_or_nothing(self):
        roster = write_roster_workbook(self.out / "명단.xlsx", [
            (s["반"], s["번호"], s["이름"], s["성별"], s["성적"]) for s in ROSTER])
        reply = self.ask("/api/load_excel")
        self.dialog("학생기초자료 엑셀 파일 선택")
        self.type(windows_path(roster))
        self.keys("Return")
        loaded = reply()
        self.assertEqual((loaded["ok"], loaded["filename"]), (True, "명단.xlsx"))
        self.assertEqual([s["이름"] for s in loaded["data"]], [s["이름"] for s in ROSTER])

        reply = self.ask("/api/load_excel")
        self.dialog("학생기초자료 엑셀 파일 선택")
        self.keys("Escape")
        self.assertEqual(reply(), {"ok": False, "msg": "파일을 선택하지 않았습니다."})

    def test_save_dialog_suggests_its_name_adds_the_extension_and_asks_before_replacing(self):
        use_roster(self.server, ROSTER)
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])
        title = "반배정 결과 엑셀 저장"

        reply = self.ask("/api/save_excel")
        self.dialog(title)
        self.keys("Return")  # the suggested name, in the folder the dialog opens in
        saved = local_path(reply()["path"])
        self.addCleanup(saved.unlink, missing_ok=True)  # the next run's save asks no question
        self.assertEqual(saved.name, "반배정결과.xlsx")

        reply = self.ask("/api/save_excel")
        self.dialog(title)
        self.keys("ctrl+a")
        self.type(windows_path(self.out / "결과"))
        self.keys("Return")
        written = self.out / "결과.xlsx"
        self.assertEqual(reply(), {"ok": True, "path": windows_path(written)})
        before = written.read_bytes()

        reply = self.ask("/api/save_excel")
        self.dialog(title)
        shown = set(self.display.visible_windows())
        self.keys("ctrl+a")
        self.type(windows_path(written))
        self.keys("Return")
        wait_until(lambda: set(self.display.visible_windows()) - shown, 30,
                   what="the question before replacing")
        self.keys("Escape")  # not replaced: back in the dialog
        self.keys("Escape")  # and no file chosen
        self.assertEqual(reply(), {"ok": False, "msg": "취소되었습니다."})
        self.assertEqual(written.read_bytes(), before)


if __name__ == "__main__":
    unittest.main()

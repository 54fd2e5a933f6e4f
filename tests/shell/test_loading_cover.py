"""The window is never an empty area: from the moment it opens it shows the
program's name on the page's background until the page says that it has
painted, and a page that never says so is shown all the same, shortly after it
has loaded."""

import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from desktop_session import PROGRAM, DesktopProgram, VirtualDisplay, wait_until  # noqa: E402

COVER_BACKGROUND = "FBF8F4"
PAGE_BACKGROUND = "2E7D32"
# A page that paints at once and never tells the window.
SILENT_PAGE = {
    "index.html": '<!doctype html><meta charset="utf-8">'
                  '<link rel="stylesheet" href="/static/page.css"><p>명단</p>',
    "page.css": f"html {{ background: #{PAGE_BACKGROUND}; }}",
}


def pixel(display, window, x, y):
    """The colour at (x, y) inside the window, as six hexadecimal digits."""
    left, top, _, _ = display.geometry(window)
    out = display.run("import", "-window", "root", "-crop", f"1x1+{left + x}+{top + y}",
                      "+repage", "-depth", "8", "-format", "%[hex:u.p{0,0}]", "info:")
    return out.strip()[:6].upper()


class LoadingCoverTest(unittest.TestCase):
    def test_the_real_page_reports_its_first_frame(self):
        with VirtualDisplay(1920, 1080) as display, DesktopProgram(display) as program:
            started = time.time() - (time.monotonic() - program.started_at)
            window = program.wait_for_window()
            program.wait_for_page(window)
            status, reply = program.get("/api/window/page_shown")
            self.assertEqual(status, 200)
            # The page's clock counts from its own navigation, to the millisecond.
            self.assertLessEqual(started * 1000 - 1, reply["painted_at"])
            self.assertLessEqual(reply["painted_at"], time.time() * 1000 + 1)

    def test_a_page_that_never_reports_is_shown_after_the_cover(self):
        folder = Path(tempfile.mkdtemp(prefix="hakgeup-cover-"))
        self.addCleanup(shutil.rmtree, folder, True)
        program_copy = folder / "hakgeup"
        shutil.copy2(PROGRAM, program_copy)
        (folder / "static").mkdir()
        for name, text in SILENT_PAGE.items():
            (folder / "static" / name).write_text(text, encoding="utf-8")

        with VirtualDisplay(1920, 1080) as display, \
                DesktopProgram(display, program=program_copy) as program:
            window = program.wait_for_window()
            # The cover is drawn with the window's first frame: the page's
            # background with the program's name in the middle.
            wait_until(lambda: display.colour_count(window) > 2, 30, what="the cover's name")
            self.assertEqual(pixel(display, window, 10, 10), COVER_BACKGROUND)
            wait_until(lambda: pixel(display, window, 10, 10) == PAGE_BACKGROUND, 30,
                       what="the page under the cover")


if __name__ == "__main__":
    unittest.main()

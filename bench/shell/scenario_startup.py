"""Start-up of the desktop program on a virtual display, timed from the start
of the process by two clocks: from outside, by grabbing the screen every few
milliseconds, and inside the page, by the time of its first painted frame,
which the page reports to the service (GET /api/window/page_shown).

  window on screen      the window is mapped
  cover painted         the first grab of the window that is not one colour:
                        the loading cover with the program's name
  page painted          the first grab that shows the page's title bar
  page's own mark       the frame the page itself saw painted

Median, p95 and range of several starts in fresh working directories, with the
load average beside them. With --shots DIR, one more start leaves screenshots
of the screen at 0.5, 1 and 1.5 s after the start in DIR.

Usage: scenario_startup.py [build dir] [--shots DIR]   (default: build)
"""

import argparse
import os
import statistics
import sys
import time
from pathlib import Path

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
parser = argparse.ArgumentParser()
parser.add_argument("build", nargs="?", default="build")
parser.add_argument("--shots", type=Path)
ARGS = parser.parse_args()
os.environ["HAKGEUP_BUILD_DIR"] = str(Path(ARGS.build).resolve())
sys.path.insert(0, str(REPO / "tests" / "shell"))
from desktop_session import TITLE, DesktopProgram, VirtualDisplay  # noqa: E402

STARTS = 9
SHOT_TIMES = (0.5, 1.0, 1.5)
TITLE_BAR_ROWS = 40
# The page's title bar holds its icon and Hangul title: many colours in a row
# that the cover leaves one colour.
TITLE_BAR_COLOURS = 16
MARKS = ("window on screen", "cover painted", "page painted", "page's own mark")


class Screen:
    """Grabs of the virtual display, straight from the X server."""

    def __init__(self, display):
        self.root = Gdk.Display.open(display.env["DISPLAY"]).get_default_screen().get_root_window()

    def grab(self, x=0, y=0, w=None, h=None):
        return Gdk.pixbuf_get_from_window(self.root, x, y, w or self.root.get_width(),
                                          h or self.root.get_height())

    @staticmethod
    def colours(pixbuf, rows=None, step=1):
        """How many colours the first `rows` rows show, every `step`-th row."""
        pixels = pixbuf.get_pixels()
        stride, channels, width = pixbuf.get_rowstride(), pixbuf.get_n_channels(), pixbuf.get_width()
        seen = set()
        for row in range(0, rows or pixbuf.get_height(), step):
            line = pixels[row * stride:row * stride + width * channels]
            seen.update(line[i:i + channels] for i in range(0, len(line), channels))
        return len(seen)


def epoch_of(program):
    """The start of the process on the wall clock the page's marks use."""
    return time.time() - (time.monotonic() - program.started_at)


def one_start(display, screen):
    """Seconds from the start of the process to each mark."""
    with DesktopProgram(display) as program:
        since = lambda: time.monotonic() - program.started_at
        marks = {}
        window = None
        while "page painted" not in marks:
            if since() > 60:
                raise TimeoutError("the page did not appear within 60 s")
            if window is None:
                found = display.visible_windows(f"^{TITLE}$")
                if found:
                    marks["window on screen"] = since()
                    window = display.geometry(found[0])
            else:
                grab = screen.grab(*window)
                now = since()
                if "cover painted" not in marks and screen.colours(grab, step=8) > 1:
                    marks["cover painted"] = now
                if screen.colours(grab, rows=TITLE_BAR_ROWS) > TITLE_BAR_COLOURS:
                    marks["page painted"] = now
            time.sleep(0.005)
        marks.setdefault("cover painted", marks["page painted"])
        marks["page's own mark"] = page_mark(program) / 1000 - epoch_of(program)
    return marks


def page_mark(program):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        status, reply = program.get("/api/window/page_shown")
        if status == 200 and reply["painted_at"]:
            return reply["painted_at"]
        time.sleep(0.02)
    raise TimeoutError("the page never reported its first frame")


def take_shots(display, screen, folder):
    folder.mkdir(parents=True, exist_ok=True)
    with DesktopProgram(display) as program:
        grabs = []
        for at in SHOT_TIMES:
            while time.monotonic() - program.started_at < at:
                time.sleep(0.001)
            grabs.append((at, screen.grab()))
    for at, grab in grabs:
        path = folder / f"startup-{at:.1f}s.png"
        grab.savev(str(path), "png", [], [])
        print(f"screenshot {at:.1f} s after the start: {path}")


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, int(share * len(ordered) + 0.999) - 1))]


def main():
    load_before = os.getloadavg()[0]
    with VirtualDisplay(1920, 1080) as display:
        screen = Screen(display)
        one_start(display, screen)  # warms the file cache and WebKit's own caches
        runs = [one_start(display, screen) for _ in range(STARTS)]
        if ARGS.shots:
            take_shots(display, screen, ARGS.shots)
    print(f"seconds from the start of the process, {STARTS} starts; load average "
          f"{load_before:.1f} before, {os.getloadavg()[0]:.1f} after, on {os.cpu_count()} processors")
    print(f"{'':18} median    p95  (min - max)")
    for mark in MARKS:
        values = [run[mark] for run in runs]
        print(f"{mark:18} {statistics.median(values):6.2f} {percentile(values, 0.95):6.2f}  "
              f"({min(values):.2f} - {max(values):.2f})")


if __name__ == "__main__":
    main()

"""Start-up of the desktop program on a virtual display: the time from starting
the process until its window is on the screen and until the window shows the
page, as the median of several starts in fresh working directories.

Usage: scenario_startup.py [build dir]   (default: build)
"""

import os
import statistics
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
os.environ["HAKGEUP_BUILD_DIR"] = str(Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve())
sys.path.insert(0, str(REPO / "tests" / "shell"))
from desktop_session import DesktopProgram, VirtualDisplay  # noqa: E402

STARTS = 7


def one_start(display):
    with DesktopProgram(display) as program:
        window = program.wait_for_window()
        shown = time.monotonic() - program.started_at
        program.wait_for_page(window)
        page = time.monotonic() - program.started_at
    return shown, page


def main():
    with VirtualDisplay(1920, 1080) as display:
        one_start(display)  # warms the file cache and WebKit's own caches
        runs = [one_start(display) for _ in range(STARTS)]
    for label, values in (("window on screen", [r[0] for r in runs]),
                          ("page shown", [r[1] for r in runs])):
        print(f"{label}: median {statistics.median(values):.2f} s "
              f"(min {min(values):.2f}, max {max(values):.2f}, {STARTS} starts)")


if __name__ == "__main__":
    main()

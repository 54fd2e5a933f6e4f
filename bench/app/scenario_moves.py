"""Moves and undos over HTTP on a 10,000-student result in 30 classes, as the
undo history grows: each step writes the whole assignment cache, which holds
every snapshot of the history, and syncs it to the disk.

Usage: /usr/bin/python3 bench/app/scenario_moves.py <build dir>
Prints, for each group of six steps, the median wall-clock and server CPU
milliseconds per request and the size of the assignment cache after them.
Requests go over one kept-alive connection, as the page sends them; the
working folder is the system's temporary folder (set TMPDIR to choose the disk).
"""

import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "http"))
sys.path.insert(0, str(REPO / "tools"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
if len(sys.argv) > 1:
    os.environ["HAKGEUP_BUILD_DIR"] = str(Path(sys.argv[1]).resolve())

from roster_workbook import random_roster, write_roster_workbook  # noqa: E402
from harness import KeptAliveClient, Server, make_zenity_stub  # noqa: E402
from scenario_init_assign import cpu_ms  # noqa: E402

STUDENTS = 10_000
CLASSES = 30
STEPS = 24
GROUP = 6


def timed(server, client, path, body):
    cpu_before = cpu_ms(server.process.pid)
    start = time.perf_counter()
    reply = client.request("POST", path, body)
    wall = (time.perf_counter() - start) * 1000
    if reply.status != 200 or reply.json.get("ok") is not True:
        raise RuntimeError(f"{path}: {reply.status} {reply.body[:200]!r}")
    return wall, cpu_ms(server.process.pid) - cpu_before, reply.json


def report(label, samples):
    for first in range(0, len(samples), GROUP):
        group = samples[first:first + GROUP]
        wall = statistics.median(wall for wall, _, _ in group)
        cpu = statistics.median(cpu for _, cpu, _ in group)
        size = group[-1][2]
        print(f"{label} {first + 1:2d}-{first + len(group):2d}: median {wall:6.1f} ms, server CPU {cpu:5.1f} ms; "
              f"assignment cache afterwards {size / 1e6:5.1f} MB")


def main():
    with tempfile.TemporaryDirectory(prefix="hakgeup-bench-") as scratch:
        roster = Path(scratch) / "명단.xlsx"
        write_roster_workbook(roster, random_roster(STUDENTS, former_class_size=300))
        server = Server(path_prefix=make_zenity_stub(Path(scratch) / "bin", str(roster))).start()
        client = KeptAliveClient(server)
        cache = server.workdir / "assign_result_cache.json"
        try:
            timed(server, client, "/api/load_excel", {})
            _, _, reply = timed(server, client, "/api/assign", {"num_classes": CLASSES})
            classes = reply["result"]["classes"]
            moves = []
            for step in range(STEPS):
                source, target = step % CLASSES, (step * 7 + 11) % CLASSES
                wall, cpu, reply = timed(server, client, "/api/move_student",
                                         {"from": source + 1, "to": target + 1, "name": classes[source][0]})
                classes = reply["result"]["classes"]
                moves.append((wall, cpu, cache.stat().st_size))
            undos = []
            for _ in range(STEPS):
                wall, cpu, _ = timed(server, client, "/api/undo", {})
                undos.append((wall, cpu, cache.stat().st_size))
        finally:
            client.close()
            server.cleanup()
    print(f"{STUDENTS} students, {CLASSES} classes, working folder in {tempfile.gettempdir()}; "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors")
    report("moves", moves)
    report("undos", undos)


if __name__ == "__main__":
    main()

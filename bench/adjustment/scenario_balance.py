"""The balance proposal over HTTP on grades of 1,000 and 10,000 students in
30 classes, each as the assignment rule leaves it, over one kept-alive
connection as the page sends it. Each request includes the snapshot, the
result build and the writing of every state file; an undo (not timed) puts
the assignment back before the next run.

Usage: /usr/bin/python3 bench/adjustment/scenario_balance.py <build dir>
Targets: 1,000 students within 300 ms, 10,000 within 3 s (median of the runs).
Beside the wall-clock time it reports the server's own CPU time per request,
which other programs on a busy machine do not inflate.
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
if len(sys.argv) > 1:
    os.environ["HAKGEUP_BUILD_DIR"] = str(Path(sys.argv[1]).resolve())

from roster_workbook import random_roster, write_roster_workbook  # noqa: E402
from harness import KeptAliveClient, Server, make_zenity_stub  # noqa: E402

CLASSES = 30
RUNS = 7
TARGETS_MS = {1_000: 300, 10_000: 3_000}


def cpu_ms(pid):
    """User and system CPU time of a process so far, in milliseconds."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def ok(reply, what):
    if reply.status != 200 or not (reply.json or {}).get("ok"):
        raise RuntimeError(f"{what}: {reply.status} {reply.body[:200]!r}")
    return reply.json


def measure(students, scratch):
    """Median, minimum and maximum wall-clock ms of a balance, the server's
    CPU ms per balance, and the number of swaps."""
    roster = Path(scratch) / f"명단{students}.xlsx"
    write_roster_workbook(roster, random_roster(students, seed=students))
    stub = make_zenity_stub(Path(scratch) / f"bin{students}", str(roster))
    server = Server(path_prefix=stub).start()
    client = KeptAliveClient(server)
    try:
        ok(client.request("POST", "/api/load_excel", {}), "load_excel")
        ok(client.request("POST", "/api/assign", {"num_classes": CLASSES}), "assign")
        times, cpu, swaps = [], 0.0, 0
        for _ in range(RUNS):
            cpu_before = cpu_ms(server.process.pid)
            start = time.perf_counter()
            reply = ok(client.request("POST", "/api/balance", {}), "balance")
            times.append((time.perf_counter() - start) * 1000)
            cpu += cpu_ms(server.process.pid) - cpu_before
            swaps = reply["balance"]["swaps"]
            ok(client.request("POST", "/api/undo", {}), "undo")
    finally:
        client.close()
        server.cleanup()
    return statistics.median(times), min(times), max(times), cpu / RUNS, swaps


def main():
    with tempfile.TemporaryDirectory(prefix="hakgeup-bench-") as scratch:
        figures = {students: measure(students, scratch) for students in TARGETS_MS}
    for students, (median, low, high, cpu, swaps) in figures.items():
        target = TARGETS_MS[students]
        verdict = "ok" if median <= target else "OVER TARGET"
        print(f"balance {students} students, {CLASSES} classes ({swaps} swaps): "
              f"median {median:7.1f} ms (min {low:.1f}, max {high:.1f}; target {target} ms) "
              f"{verdict}; server CPU {cpu:.1f} ms per request")


if __name__ == "__main__":
    main()

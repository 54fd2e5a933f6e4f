"""The roster load, assign and init over HTTP on a 10,000-student roster with
30 classes, each including its state-file writes (the load writes the student
cache, init re-reads every state file), and the service's peak memory.

Usage: /usr/bin/python3 bench/app/scenario_init_assign.py <build dir>
Targets (median of the runs): the roster load, through the file dialog (a stub
zenity), within 100 ms, each run a workbook other than the one before (the
same bytes again would come from the reader's cache of the last roster); assign within 120 ms; init within 40 ms; the service's
peak resident memory within 56 MB. Beside the wall-clock time of each request
it reports the server's own CPU time per request, which other programs on a
busy machine do not inflate. Requests go over one kept-alive connection, as
the page sends them.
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

STUDENTS = 10_000
CLASSES = 30
RUNS = 15
TARGETS_MS = {"load_excel": 100, "assign": 120, "init": 40}
PEAK_TARGET_MB = 56


def cpu_ms(pid):
    """User and system CPU time of a process so far, in milliseconds."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def peak_memory_mb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    raise RuntimeError("VmHWM missing")


def measure(server, client, method, path, body=None, before_each=lambda run: None):
    """Median, minimum and maximum wall-clock ms, and the server's mean CPU ms."""
    times = []
    cpu_before = cpu_ms(server.process.pid)
    for run in range(RUNS):
        before_each(run)
        start = time.perf_counter()
        reply = client.request(method, path, body)
        times.append((time.perf_counter() - start) * 1000)
        if reply.status != 200 or (isinstance(reply.json, dict) and reply.json.get("ok") is False):
            raise RuntimeError(f"{path}: {reply.status} {reply.body[:200]!r}")
    cpu = (cpu_ms(server.process.pid) - cpu_before) / RUNS
    return statistics.median(times), min(times), max(times), cpu


def main():
    with tempfile.TemporaryDirectory(prefix="hakgeup-bench-") as scratch:
        rosters = [Path(scratch) / "명단.xlsx", Path(scratch) / "명단-다른.xlsx"]
        for seed, roster in enumerate(rosters):
            write_roster_workbook(roster, random_roster(STUDENTS, seed=seed, former_class_size=300))
        stub = make_zenity_stub(Path(scratch) / "bin", str(rosters[0]))

        def choose_roster(run):
            (stub / "zenity_answer").write_text(str(rosters[run % 2]), encoding="utf-8")

        server = Server(path_prefix=stub).start()
        client = KeptAliveClient(server)
        try:
            figures = {
                "load_excel": measure(server, client, "POST", "/api/load_excel", {}, choose_roster),
                "assign": measure(server, client, "POST", "/api/assign", {"num_classes": CLASSES}),
                "init": measure(server, client, "GET", "/api/init")}
            peak = peak_memory_mb(server.process.pid)
        finally:
            client.close()
            server.cleanup()
    print(f"{STUDENTS} students, {CLASSES} classes; load average {os.getloadavg()[0]:.1f} "
          f"on {os.cpu_count()} processors")
    for name, (median, low, high, cpu) in figures.items():
        target = TARGETS_MS[name]
        verdict = "ok" if median <= target else "OVER TARGET"
        print(f"{name:10s} median {median:6.1f} ms (min {low:.1f}, max {high:.1f}; "
              f"target {target} ms) {verdict}; server CPU {cpu:.1f} ms per request")
    verdict = "ok" if peak <= PEAK_TARGET_MB else "OVER TARGET"
    print(f"peak resident memory of the service {peak:.1f} MB (target {PEAK_TARGET_MB} MB) {verdict}")


if __name__ == "__main__":
    main()

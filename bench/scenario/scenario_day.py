"""Two working days over HTTP against <build dir>/hakgeup-server, with a stub
zenity answering the file dialogs.

District: load a 10,000-student roster, add 200 separation and 200 join
entries, assign 30 classes, init, verify, save the result workbook.
Grade: load a 1,000-student roster, assign 30 classes, then 300 moves, 50
reorders and 100 undos in a shuffled order (the undo history, and with it the
assignment cache, grows with every change), init, verify, save.

Each part runs twice: first with one kept-alive connection, as the page's
web view sends its requests, then with a new connection per request. For
every step it prints the median and the 95th percentile latency of both side
by side, the server's mean CPU time per request and its peak resident memory
(VmHWM) so far (of the kept-alive run), and writes them to
<build dir>/scenario_day.json. A step that misses a target is marked in the
table; only a failed request fails the run.

Usage: /usr/bin/python3 bench/scenario/scenario_day.py <build dir>
Targets: every request within 150 ms at the 95th percentile, peak memory
within 300 MB; small requests (reading a group list, the window's bounds)
over a kept-alive connection within 2 ms at the median and 5 ms at the 95th
percentile; no step slower kept-alive than on new connections.
"""

import json
import math
import os
import random
import statistics
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "http"))
sys.path.insert(0, str(REPO / "tests" / "faults"))
BUILD_DIR = Path(sys.argv[1] if len(sys.argv) > 1 else REPO / "build").resolve()
os.environ["HAKGEUP_BUILD_DIR"] = str(BUILD_DIR)

import day_workload as day  # noqa: E402
from harness import KeptAliveClient, Server, make_zenity_stub  # noqa: E402

P95_TARGET_MS = 150
PEAK_TARGET_MB = 300
SMALL_MEDIAN_TARGET_MS = 2
SMALL_P95_TARGET_MS = 5
CLASSES = 30
REPEATS = 5  # runs of the steps that are a single request in the day
SMALL_REPEATS = 100
SMALL_STEPS = ("sep_data (read)", "window/get_bounds")
KEPT_ALIVE, NEW_CONNECTIONS = "kept-alive", "new connections"


class NewConnections:
    """A client that opens a connection for every request."""

    def __init__(self, server):
        self.server = server

    def request(self, method, path, body):
        return self.server.request(method, path, body)

    def close(self):
        pass


class Day:
    """Sends the requests of one part through `client`, timing each, grouped
    by step."""

    def __init__(self, server, stub_folder, client):
        self.server = server
        self.stub_folder = stub_folder
        self.client = client
        self.steps = []

    def answer_dialogs_with(self, path):
        make_zenity_stub(self.stub_folder, str(path))

    def step(self, name, requests):
        """Runs `requests`, an iterable of () -> (method, path, body), as the
        step `name`; returns the parsed reply of the last one."""
        times, cpu, reply = [], [], None
        for make_request in requests:
            method, path, body = make_request()
            cpu_before = self.server_cpu_ms()
            reply, elapsed = self.timed(method, path, body)
            times.append(elapsed)
            cpu.append(self.server_cpu_ms() - cpu_before)
        self.record(name, times, cpu)
        return reply

    def timed(self, method, path, body):
        """The parsed reply and the milliseconds from sending the request to
        the last byte of the reply (parsing it is the client's time)."""
        start = time.perf_counter()
        reply = self.client.request(method, path, body)
        elapsed = (time.perf_counter() - start) * 1000
        value = reply.json if reply.status == 200 else None
        if value is None or (isinstance(value, dict) and value.get("ok") is False):
            raise RuntimeError(f"{method} {path} -> {reply.status} {reply.body[:300]!r}")
        return value, elapsed

    def record(self, name, times, cpu):
        self.steps.append({"step": name, "requests": len(times),
                           "median_ms": round(statistics.median(times), 2),
                           "p95_ms": round(percentile_95(times), 2),
                           "max_ms": round(max(times), 2),
                           "server_cpu_ms": round(statistics.mean(cpu), 1),
                           "peak_mb": round(peak_memory_mb(self.server.process.pid), 1)})

    def server_cpu_ms(self):
        """CPU time the server has used so far (user and system): unlike the
        latency it does not grow when other programs share the machine."""
        with open(f"/proc/{self.server.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

    def repeat(self, name, method, path, body=None, times=REPEATS):
        return self.step(name, [lambda: (method, path, body)] * times)


def percentile_95(samples):
    """Nearest-rank 95th percentile."""
    ordered = sorted(samples)
    return ordered[math.ceil(0.95 * len(ordered)) - 1]


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("VmHWM missing")


def post(path, body):
    return lambda: ("POST", path, body)


def district(today, scratch):
    rows = day.random_roster(10_000)
    roster = scratch / "district.xlsx"
    day.write_roster_workbook(roster, rows)
    separation, join = day.separation_and_join_entries(rows, 200)
    today.answer_dialogs_with(roster)
    today.repeat("load_excel", "POST", "/api/load_excel", {})
    today.step("sep_data/add", [post("/api/sep_data/add", e) for e in separation])
    today.step("join_data/add", [post("/api/join_data/add", e) for e in join])
    small_requests(today)
    today.repeat("assign", "POST", "/api/assign", {"num_classes": CLASSES})
    today.repeat("init", "GET", "/api/init")
    today.repeat("verify", "GET", "/api/verify")
    today.answer_dialogs_with(scratch / "district_result.xlsx")
    today.repeat("save_excel", "POST", "/api/save_excel", {})


def small_requests(today):
    """The page's smallest requests: a group list read, the window's bounds."""
    today.repeat("sep_data (read)", "GET", "/api/sep_data", times=SMALL_REPEATS)
    today.repeat("window/get_bounds", "POST", "/api/window/get_bounds", {}, times=SMALL_REPEATS)


def grade(today, scratch):
    roster = scratch / "grade.xlsx"
    day.write_roster_workbook(roster, day.random_roster(1_000, seed=1000))
    today.answer_dialogs_with(roster)
    today.repeat("load_excel", "POST", "/api/load_excel", {})
    result = today.repeat("assign", "POST", "/api/assign", {"num_classes": CLASSES})["result"]

    rng = random.Random(5)
    last = {"result": result}

    def change(kind):
        if kind == "move":
            return "POST", "/api/move_student", day.move_body(rng, last["result"])
        if kind == "reorder":
            return "POST", "/api/reorder_classes", day.reorder_body(rng, last["result"])
        return "POST", "/api/undo", {}

    by_kind = {"move": ([], []), "reorder": ([], []), "undo": ([], [])}
    for kind in day.day_actions(moves=300, reorders=50, undos=100):
        method, path, body = change(kind)
        cpu_before = today.server_cpu_ms()
        reply, elapsed = today.timed(method, path, body)
        times, cpu = by_kind[kind]
        times.append(elapsed)
        cpu.append(today.server_cpu_ms() - cpu_before)
        last["result"] = reply["result"]
    for kind, step in (("move", "move_student"), ("reorder", "reorder_classes"), ("undo", "undo")):
        today.record(step, *by_kind[kind])

    today.repeat("init", "GET", "/api/init")
    today.repeat("verify", "GET", "/api/verify")
    today.answer_dialogs_with(scratch / "grade_result.xlsx")
    today.repeat("save_excel", "POST", "/api/save_excel", {})
    cache = today.server.file("assign_result_cache.json")
    return {"history": len(json.loads(cache.read_text(encoding="utf-8"))["history"]),
            "assignment_cache_mb": round(cache.stat().st_size / 2**20, 1)}


def run_part(name, students, body, scratch, mode):
    stub_folder = scratch / "bin"
    stub_folder.mkdir()
    make_zenity_stub(stub_folder, "")
    server = Server(path_prefix=stub_folder).start()
    client = KeptAliveClient(server) if mode == KEPT_ALIVE else NewConnections(server)
    today = Day(server, stub_folder, client)
    try:
        extra = body(today, scratch) or {}
    finally:
        client.close()
        server.cleanup()
    return {"part": name, "students": students, "classes": CLASSES, "client": mode, **extra,
            "steps": today.steps}


def misses(kept, new):
    """What a step misses, kept-alive figures against their targets and
    against those of new connections."""
    marks = []
    if kept["p95_ms"] > P95_TARGET_MS or kept["peak_mb"] > PEAK_TARGET_MB:
        marks.append("OVER TARGET")
    if kept["step"] in SMALL_STEPS and (kept["median_ms"] > SMALL_MEDIAN_TARGET_MS
                                        or kept["p95_ms"] > SMALL_P95_TARGET_MS):
        marks.append("OVER SMALL-REQUEST TARGET")
    # By more than a tenth: less is the noise of a shared machine.
    if kept["median_ms"] > 1.1 * new["median_ms"]:
        marks.append("SLOWER KEPT-ALIVE")
    return marks


def print_part(kept_part, new_part):
    part = kept_part
    print(f"-- {part['part']}: {part['students']} students, {part['classes']} classes"
          + (f", history {part['history']} snapshots, assignment cache "
             f"{part['assignment_cache_mb']} MB" if "history" in part else ""))
    print(f"{'':18s} {'':>8s}  {KEPT_ALIVE:^17s}  {NEW_CONNECTIONS:^17s}")
    print(f"{'step':18s} {'requests':>8s}  {'median ms':>9s} {'p95 ms':>7s}  "
          f"{'median ms':>9s} {'p95 ms':>7s}  {'cpu ms':>7s} {'peak MB':>8s}")
    for kept, new in zip(part["steps"], new_part["steps"]):
        marks = misses(kept, new)
        print(f"{kept['step']:18s} {kept['requests']:8d}  {kept['median_ms']:9.2f} "
              f"{kept['p95_ms']:7.2f}  {new['median_ms']:9.2f} {new['p95_ms']:7.2f}  "
              f"{kept['server_cpu_ms']:7.1f} {kept['peak_mb']:8.1f}"
              + (f"  {', '.join(marks)}" if marks else ""))


def main():
    parts = []
    with tempfile.TemporaryDirectory(prefix="hakgeup-day-") as folder:
        scratch = Path(folder)
        for name, students, body in (("district", 10_000, district), ("grade", 1_000, grade)):
            for mode in (KEPT_ALIVE, NEW_CONNECTIONS):
                folder_of_run = scratch / f"{name}, {mode}"
                folder_of_run.mkdir()
                parts.append(run_part(name, students, body, folder_of_run, mode))
    report = {"targets": {"p95_ms": P95_TARGET_MS, "peak_mb": PEAK_TARGET_MB,
                          "small_median_ms": SMALL_MEDIAN_TARGET_MS,
                          "small_p95_ms": SMALL_P95_TARGET_MS}, "parts": parts}
    (BUILD_DIR / "scenario_day.json").write_text(json.dumps(report, indent=2, ensure_ascii=False))
    for kept_part, new_part in zip(parts[::2], parts[1::2]):
        print_part(kept_part, new_part)


if __name__ == "__main__":
    main()

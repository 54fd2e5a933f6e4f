"""The import of a 10,000-student roster over HTTP against
<build dir>/hakgeup-server, as .xlsx, .xls and .csv, beside today's
/api/load_excel of the same rows as .xlsx; a stub zenity answers the dialogs.

Each kind runs on a server of its own over one kept-alive connection: the
preview (the dialog answered with the file) and the apply with the choices
it returned, REPEATS times. The .xlsx file has two title rows above its
header, as the national system's exports do; the same rows in the roster
form are what /api/load_excel reads. Prints the median and the slowest time
of each step and the server's peak resident memory (VmHWM), and writes them
to <build dir>/scenario_import.json. The .xls file is converted from the
.xlsx by LibreOffice.

Usage: /usr/bin/python3 bench/scenario/scenario_import.py <build dir>
Target: the first import (preview + apply) within twice the first
/api/load_excel of the same rows as .xlsx. Both keep what they read of an
unchanged file, so their repeats (the medians) are shown too.
"""

import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import xlsxwriter

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "http"))
BUILD_DIR = Path(sys.argv[1] if len(sys.argv) > 1 else REPO / "build").resolve()
os.environ["HAKGEUP_BUILD_DIR"] = str(BUILD_DIR)

from harness import KeptAliveClient, Server, make_zenity_stub  # noqa: E402

STUDENTS = 10_000
REPEATS = 7
HEADER = ["반", "번호", "이름", "성별", "성적", "비고"]


def rows():
    for i in range(STUDENTS):
        yield [i // 40 + 1, i % 40 + 1, f"학생{i:05d}", "남" if i % 2 else "여", 40 + (i * 37) % 60, ""]


def write_xlsx(path, title_rows):
    book = xlsxwriter.Workbook(str(path))
    sheet = book.add_worksheet("성적기초자료" if not title_rows else "명렬표")
    top = 0
    if title_rows:
        sheet.write_row(0, 0, ["2025학년도 학생 명렬표"])
        sheet.write_row(1, 0, ["작성일: 2025. 3. 2."])
        top = 3
    sheet.write_row(top, 0, HEADER)
    for n, row in enumerate(rows(), start=top + 1):
        sheet.write_row(n, 0, row)
    book.close()
    return path


def write_csv(path):
    with open(path, "w", encoding="cp949", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(HEADER)
        writer.writerows(rows())
    return path


def write_xls(source, folder):
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{folder}/profile",
                    "--convert-to", "xls", "--outdir", str(folder), str(source)],
                   check=True, capture_output=True, timeout=300)
    return folder / (source.stem + ".xls")


def timed(client, path, body):
    start = time.perf_counter()
    reply = client.request("POST", path, body)
    elapsed = (time.perf_counter() - start) * 1000
    value = reply.json if reply.status == 200 else None
    if not isinstance(value, dict) or value.get("ok") is not True:
        raise RuntimeError(f"{path} -> {reply.status} {reply.body[:300]!r}")
    return value, elapsed


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return round(int(line.split()[1]) / 1024, 1)
    raise RuntimeError("VmHWM missing")


def run(kind, path, stubs):
    """Times on a fresh server: {"kind", "<step>_ms": [...], "peak_mb"}."""
    make_zenity_stub(stubs, f"{path}\n")
    server = Server(path_prefix=stubs)
    server.start()
    client = KeptAliveClient(server)
    try:
        times = {}
        for _ in range(REPEATS):
            if kind == "load_excel":
                timed_step(times, "load", *timed(client, "/api/load_excel", {}))
                continue
            preview, preview_ms = timed(client, "/api/import/preview", {})
            apply, apply_ms = timed(client, "/api/import/apply", {"choices": preview["preview"]["choices"]})
            if len(apply["data"]) != STUDENTS:
                raise RuntimeError(f"{kind}: {len(apply['data'])} students read")
            timed_step(times, "preview", preview, preview_ms)
            timed_step(times, "apply", apply, apply_ms)
            timed_step(times, "import", apply, preview_ms + apply_ms)
        return {"kind": kind, **times, "peak_mb": peak_memory_mb(server.process.pid)}
    finally:
        client.close()
        server.cleanup()


def timed_step(times, step, _reply, ms):
    times.setdefault(f"{step}_ms", []).append(round(ms, 1))


def main():
    scratch = Path(tempfile.mkdtemp(prefix="hakgeup-import-bench-"))
    stubs = scratch / "bin"
    titled = write_xlsx(scratch / "명렬표.xlsx", title_rows=True)
    files = {
        "load_excel": write_xlsx(scratch / "학생기초자료.xlsx", title_rows=False),
        "xlsx": titled,
        "xls": write_xls(titled, scratch),
        "csv": write_csv(scratch / "명렬표.csv"),
    }
    try:
        results = [run(kind, path, stubs) for kind, path in files.items()]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    load_first = results[0]["load_ms"][0]
    print(f"{'kind':10s} {'step':8s} {'median ms':>10s} {'first ms':>9s} {'max ms':>8s} {'peak MB':>8s}")
    for result in results:
        for key in [k for k in result if k.endswith("_ms")]:
            samples = result[key]
            marker = ""
            if key == "import_ms" and samples[0] > 2 * load_first:
                marker = "  over 2x the first load_excel"
            print(f"{result['kind']:10s} {key[:-3]:8s} {statistics.median(samples):10.1f} {samples[0]:9.1f} "
                  f"{max(samples):8.1f} {result['peak_mb']:8.1f}{marker}")
    (BUILD_DIR / "scenario_import.json").write_text(json.dumps(results, ensure_ascii=False, indent=1))


if __name__ == "__main__":
    main()

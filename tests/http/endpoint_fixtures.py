"""Working-state fixtures for the endpoint tests: state files written before a
server starts, roster workbooks, and readers of the state the server keeps."""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from roster_workbook import ROSTER_HEADERS, write_roster_workbook  # noqa: E402,F401


def student(ban, bun, name, gender="남", score=80):
    return dict(zip(ROSTER_HEADERS, (ban, bun, name, gender, score)))


def write_state_file(workdir, name, value):
    Path(workdir, name).write_text(json.dumps(value, ensure_ascii=False, indent=2),
                                   encoding="utf-8")


def write_roster_cache(workdir, students, file_path=None):
    write_state_file(workdir, "student_cache.json",
                     {"file_path": file_path, "student_list": students})


def write_assignment_cache(workdir, classes, history=(), num_classes=None):
    """An assignment of the given class lists (lists of student records) with
    the given undo history (a list of such class lists, oldest first)."""
    write_state_file(workdir, "assign_result_cache.json", {
        "num_classes": len(classes) if num_classes is None else num_classes,
        "class_data": classes,
        "full_result": [],
        "history": list(history),
    })


def read_state_file(server, name):
    """The parsed state file, or None when it does not exist."""
    raw = server.read_file(name)
    return None if raw is None else json.loads(raw.decode("utf-8"))


def history_length(server):
    cache = read_state_file(server, "assign_result_cache.json")
    return 0 if cache is None else len(cache["history"])



def workdir_files(server):
    """Each file of the working directory with its change time and bytes, to
    tell whether a request wrote any state file."""
    return {p.name: (p.stat().st_mtime_ns, p.read_bytes())
            for p in sorted(server.workdir.iterdir()) if p.is_file()}

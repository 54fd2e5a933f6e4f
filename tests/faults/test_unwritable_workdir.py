"""A working directory whose state files cannot be written: every save prints
one "[Save Config Exception]" line, the replies still succeed, nothing crashes.

Tests run as root, where permissions stop nothing: the state-file names are
taken by directories, or the working directory is a tmpfs mounted read-only
(that case is skipped where mounting is not permitted)."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))

import day_workload as day  # noqa: E402
from harness import Server, ServerTestCase, make_zenity_stub  # noqa: E402

STATE_FILES = ("sep_config.json", "join_config.json", "student_cache.json",
               "assign_result_cache.json")
SAVE_FAILED = "[Save Config Exception] "
ROWS = day.random_roster(40)


def save_failures(server):
    return [line for line in server.stdout().splitlines() if line.startswith(SAVE_FAILED)]


def write_roster(folder):
    roster = Path(folder) / "명단.xlsx"
    day.write_roster_workbook(roster, ROWS)
    return roster


def entry(row, group=1):
    return {"그룹": group, "반": row[0], "번호": row[1], "이름": row[2]}


# Every request that writes the state files, in an order that works on a fresh
# roster; each must still reply "ok" true.
SAVING_REQUESTS = (
    ("POST", "/api/load_excel", {}),
    ("POST", "/api/sep_data/add", entry(ROWS[0])),
    ("POST", "/api/sep_data/add", entry(ROWS[1])),
    ("POST", "/api/join_data/add", entry(ROWS[2])),
    ("POST", "/api/assign", {"num_classes": 4}),
    ("POST", "/api/move_student", {"name": "", "from": 1, "to": 2}),
    ("POST", "/api/reorder_classes", {"src": 0, "tgt": 4}),
    ("POST", "/api/undo", {}),
    ("POST", "/api/sep_data/remove", entry(ROWS[1])),
    ("POST", "/api/join_data", [entry(ROWS[3], 2)]),
    ("DELETE", "/api/sep_data", None),
    ("POST", "/api/clear_all", {}),
)
READING_REQUESTS = (
    ("GET", "/api/init", None),
    ("GET", "/api/verify", None),
    ("GET", "/api/sep_data", None),
)


class StateFileNamesTakenTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        for name in STATE_FILES:
            (workdir / name).mkdir()
        make_zenity_stub(self.bin_dir, str(write_roster(self.bin_dir)))

    def test_each_save_reports_once_and_every_reply_succeeds(self):
        for number, (method, path, body) in enumerate(SAVING_REQUESTS, start=1):
            with self.subTest(path=path):
                reply = self.server.request(method, path, body)
                self.assertEqual(reply.status, 200, reply.body[:300])
                self.assertTrue(reply.json["ok"], reply.body[:300])
                self.assertEqual(len(save_failures(self.server)), number)
        for method, path, body in READING_REQUESTS:
            self.assertEqual(self.server.request(method, path, body).status, 200, path)
        self.assertEqual(len(save_failures(self.server)), len(SAVING_REQUESTS))
        self.assertIsNone(self.server.process.poll())

    def test_the_working_state_lives_on_in_memory(self):
        self.server.post("/api/load_excel", {})
        self.server.post("/api/sep_data/add", entry(ROWS[0]))
        assigned = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        restored = self.server.get("/api/init").json
        self.assertEqual(restored["sep_data"], [entry(ROWS[0])])
        self.assertEqual(len(restored["student_list"]), len(ROWS))
        self.assertEqual(restored["result"], assigned)
        for name in STATE_FILES:
            self.assertTrue(self.server.file(name).is_dir(), name)


class ReadOnlyWorkdirTest(unittest.TestCase):
    """The state files were written, then the file system became read-only."""

    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp(prefix="hakgeup-ro-"))
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.workdir = self.scratch / "work"
        self.workdir.mkdir()
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs",
                                  str(self.workdir)], capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("mounting a tmpfs is not permitted here")
        self.addCleanup(subprocess.run, ["umount", str(self.workdir)], check=True)
        stub = make_zenity_stub(self.scratch / "bin", str(write_roster(self.scratch)))
        self.server = Server(path_prefix=stub, workdir=self.workdir).start()
        self.addCleanup(self.server.cleanup)

    def remount(self, mode):
        subprocess.run(["mount", "-o", f"remount,{mode}", str(self.workdir)], check=True)

    def test_init_brings_back_the_state_files_over_unsaved_changes(self):
        self.server.post("/api/load_excel", {})
        self.server.post("/api/sep_data/add", entry(ROWS[0]))
        saved = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        self.assertEqual(save_failures(self.server), [])
        self.remount("ro")
        self.addCleanup(self.remount, "rw")

        added = self.server.post("/api/sep_data/add", entry(ROWS[1]))
        name = saved["classes"][0][0]
        moved = self.server.post("/api/move_student", {"name": name, "from": 1, "to": 2})
        self.assertTrue(added.json["ok"])
        self.assertTrue(moved.json["ok"])
        self.assertNotIn(name, moved.json["result"]["classes"][0])
        self.assertEqual(len(save_failures(self.server)), 2)

        restored = self.server.get("/api/init").json
        self.assertEqual(restored["sep_data"], [entry(ROWS[0])])
        self.assertEqual(restored["result"], saved)
        self.assertEqual(self.server.post("/api/undo", {}).json["remaining"], 0)
        self.assertIsNone(self.server.process.poll())


if __name__ == "__main__":
    unittest.main()

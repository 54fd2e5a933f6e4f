"""A working directory whose state files cannot be written: every save prints
one "[Save Config Exception]" line and every reply of the service says in
Korean that the work was not saved and why ("save_error"); the change stays
in memory, no reload takes it back, and the next change once the folder can
be written saves it all.

Tests run as root, where permissions stop nothing: the state-file names are
taken by directories, or the working directory is a tmpfs, mounted read-only
or filled up, in a mount namespace of this test's own (skipped where mounting
is not permitted)."""

import ctypes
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


def private_mounts():
    """Puts this test process, and the servers it starts, in a mount namespace
    of its own, so that no mount of a test is seen outside it. False where
    that is not permitted."""
    libc = ctypes.CDLL(None, use_errno=True)
    clone_newns = 0x00020000
    if libc.unshare(clone_newns) != 0:
        return False
    return subprocess.run(["mount", "--make-rprivate", "/"], capture_output=True).returncode == 0


MOUNTS_ARE_PRIVATE = private_mounts()


class StateFileNamesTakenTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        for name in STATE_FILES:
            (workdir / name).mkdir()
        make_zenity_stub(self.bin_dir, str(write_roster(self.bin_dir)))

    def test_each_save_reports_once_and_every_reply_says_why(self):
        for number, (method, path, body) in enumerate(SAVING_REQUESTS, start=1):
            with self.subTest(path=path):
                reply = self.server.request(method, path, body)
                self.assertEqual(reply.status, 200, reply.body[:300])
                self.assertTrue(reply.json["ok"], reply.body[:300])
                self.assertTrue(reply.json["save_error"].startswith(
                    "작업 내용이 저장되지 않았습니다: 같은 이름의 폴더가 있습니다 ("))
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


class TmpfsWorkdirTest(unittest.TestCase):
    """The state files were written on a small tmpfs of this test's own, then
    it became read-only or full."""

    def setUp(self):
        if not MOUNTS_ARE_PRIVATE:
            self.skipTest("a mount namespace of its own is not permitted here")
        self.scratch = Path(tempfile.mkdtemp(prefix="hakgeup-tmpfs-"))
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.workdir = self.scratch / "work"
        self.workdir.mkdir()
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", str(self.workdir)],
                       check=True)
        self.addCleanup(subprocess.run, ["umount", "-l", str(self.workdir)], check=True)
        stub = make_zenity_stub(self.scratch / "bin", str(write_roster(self.scratch)))
        self.server = Server(path_prefix=stub, workdir=self.workdir).start()
        self.addCleanup(self.server.cleanup)

    def remount(self, mode):
        subprocess.run(["mount", "-o", f"remount,{mode}", str(self.workdir)], check=True)

    def fill_up(self):
        """Fills the file system; returns the file that fills it."""
        filler = self.workdir / "filler"
        with open(filler, "wb") as out:
            try:
                while True:
                    out.write(b"\0" * 65536)
                    out.flush()
            except OSError:
                pass
        return filler

    def assert_unsaved_work_lives_on_until_it_is_saved(self, spoil, cause, heal):
        self.server.post("/api/load_excel", {})
        self.server.post("/api/sep_data/add", entry(ROWS[0]))
        assigned = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        self.assertEqual(save_failures(self.server), [])
        spoil()

        added = self.server.post("/api/sep_data/add", entry(ROWS[1]))
        moved = []
        for number in range(3):
            name = assigned["classes"][0][number]
            moved.append(self.server.post("/api/move_student", {"name": name, "from": 1, "to": 2}))
        for reply in [added] + moved:
            self.assertTrue(reply.json["ok"])
            self.assertTrue(reply.json["save_error"].startswith(
                f"작업 내용이 저장되지 않았습니다: {cause} ("), reply.json["save_error"])
        self.assertEqual(self.server.get("/api/undo_count").json["remaining"], 3)

        # A reload of the page keeps the work in memory, and says it is not saved.
        restored = self.server.get("/api/init").json
        self.assertEqual(restored["sep_data"], [entry(ROWS[0]), entry(ROWS[1])])
        self.assertEqual(restored["result"], moved[-1].json["result"])
        self.assertEqual(restored["save_error"], moved[-1].json["save_error"])

        heal()
        undone = self.server.post("/api/undo", {}).json
        self.assertNotIn("save_error", undone)
        self.server.restart()
        state = self.server.get("/api/init").json
        self.assertEqual(state["sep_data"], [entry(ROWS[0]), entry(ROWS[1])])
        self.assertEqual(state["result"], undone["result"])
        self.assertEqual(self.server.post("/api/undo", {}).json["remaining"], 1)
        self.assertIsNone(self.server.process.poll())

    def test_a_read_only_folder(self):
        self.assert_unsaved_work_lives_on_until_it_is_saved(
            lambda: self.remount("ro"), "작업 폴더가 읽기 전용입니다", lambda: self.remount("rw"))

    def test_a_full_disk(self):
        filler = []
        self.assert_unsaved_work_lives_on_until_it_is_saved(
            lambda: filler.append(self.fill_up()), "디스크에 남은 공간이 없습니다",
            lambda: filler[0].unlink())


if __name__ == "__main__":
    unittest.main()

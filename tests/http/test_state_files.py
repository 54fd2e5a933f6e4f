"""The state files through the service: their text after each kind of save,
the load rules, restarts, failed saves and a kill in the middle of saves."""

import json
import os
import random
import subprocess
import threading
import time
import unittest

from endpoint_fixtures import student, write_state_file
from harness import ON_WINDOWS, STATE_LINE_END, TOKEN_FILE, ServerTestCase
from service_support import STATE_FILES, assert_state_file_form, load_ordered, use_roster

ROSTER = [student(c, n, f"학생{c}-{n}", "남" if n % 2 else "여", 60 + (7 * c + 3 * n) % 40)
          for c in (1, 2, 3) for n in range(1, 9)]


class StateFileTextTest(ServerTestCase):
    def assert_every_state_file_in_text_form(self):
        for name in STATE_FILES:
            raw = self.server.read_file(name)
            if raw is not None:
                assert_state_file_form(self, raw)

    def test_each_kind_of_save_writes_the_exact_text_form(self):
        use_roster(self.server, ROSTER, file_path="C:\\명단\\학생.xlsx")
        entry = {"그룹": 1, "반": 1, "번호": 1, "이름": "학생1-1"}
        self.assertTrue(self.server.post("/api/sep_data/add", entry).json["ok"])
        self.assertEqual(self.server.read_file("sep_config.json"),
                         '[\n  {\n    "그룹": 1,\n    "반": 1,\n    "번호": 1,\n'
                         '    "이름": "학생1-1"\n  }\n]'.encode("utf-8"))
        self.assertEqual(self.server.read_file("join_config.json"), b"[]")

        result = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        self.assert_every_state_file_in_text_form()
        cache = load_ordered(self.server.read_file("assign_result_cache.json"))
        self.assertEqual(list(cache), ["num_classes", "class_data", "full_result", "history"])
        self.assertEqual(cache["num_classes"], 3)
        self.assertEqual(cache["history"], [])
        self.assertEqual([[s["이름"] for s in c] for c in cache["class_data"]], result["classes"])
        self.assertEqual(json.loads(json.dumps(cache["full_result"])), result["list"])
        student_cache = load_ordered(self.server.read_file("student_cache.json"))
        self.assertEqual(student_cache["file_path"], "C:\\명단\\학생.xlsx")
        self.assertEqual(student_cache["student_list"], ROSTER)

        name = result["classes"][0][0]
        for _ in range(2):
            self.assertTrue(self.server.post(
                "/api/move_student", {"name": name, "from": 1, "to": 2}).json["ok"])
            self.assertTrue(self.server.post(
                "/api/move_student", {"name": name, "from": 2, "to": 1}).json["ok"])
        self.assert_every_state_file_in_text_form()
        cache = load_ordered(self.server.read_file("assign_result_cache.json"))
        self.assertEqual(len(cache["history"]), 4)
        self.assertEqual(cache["history"][0], cache["history"][2])

        self.assertTrue(self.server.post("/api/clear_all", {}).json["ok"])
        self.assert_every_state_file_in_text_form()

    def test_init_reports_the_file_name_of_the_stored_path(self):
        for path, name in (("C:\\Users\\교사\\명단.xlsx", "명단.xlsx"), ("/home/a/b.xlsx", "b.xlsx"),
                           ("D:명단.xlsx", "명단.xlsx"), (None, ""), ("", "")):
            use_roster(self.server, ROSTER, file_path=path)
            self.assertEqual(self.server.get("/api/init").json["filename"], name, path)


class PrivacyTest(ServerTestCase):
    def test_every_state_file_is_readable_by_its_owner_only(self):
        use_roster(self.server, ROSTER)  # a student cache written by another program, mode 0644
        self.assertTrue(self.server.post("/api/sep_data/add", {
            "그룹": 1, "반": 1, "번호": 1, "이름": "학생1-1"}).json["ok"])
        result = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        self.server.post("/api/move_student", {"name": result["classes"][0][0], "from": 1, "to": 2})
        private_files = (*STATE_FILES, TOKEN_FILE)
        for name in private_files:
            if not ON_WINDOWS:  # on Windows the user's own folder keeps them private
                self.assertEqual(os.stat(self.server.file(name)).st_mode & 0o777, 0o600, name)
        self.assertEqual(sorted(p.name for p in self.server.workdir.iterdir()),
                         sorted(private_files))


def set_aside(server, name):
    """The files that the state file `name` was set aside as."""
    return sorted(p.name for p in server.workdir.iterdir()
                  if p.name.startswith(name + ".읽을수없음-"))


class LoadRulesTest(ServerTestCase):
    def test_init_reloads_every_usable_file_and_sets_the_others_aside(self):
        use_roster(self.server, ROSTER)
        self.server.post("/api/sep_data/add", {"그룹": 1, "반": 1, "번호": 1, "이름": "학생1-1"})
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])
        other = {"그룹": 5, "반": 2, "번호": 2, "이름": "학생2-2"}
        self.server.write_file("sep_config.json", "[{")                    # unreadable
        write_state_file(self.server.workdir, "join_config.json", [other])  # another program's
        self.server.write_file("student_cache.json", '{"student_list": []}')
        self.server.write_file("assign_result_cache.json", "[]")           # not an object
        state = self.server.get("/api/init").json
        self.assertEqual(state["sep_data"][0]["그룹"], 1)
        self.assertEqual(state["join_data"], [other])
        self.assertEqual((state["student_list"], state["filename"]), ([], ""))
        self.assertEqual(len(state["result"]["classes"]), 2)
        self.assertEqual(len(state["file_notices"]), 2, state["file_notices"])
        self.assertTrue(state["file_notices"][0].startswith(
            "분리 그룹 파일(sep_config.json)을 읽을 수 없어 sep_config.json.읽을수없음-"))
        for name, text in (("sep_config.json", b"[{"), ("assign_result_cache.json", b"[]")):
            aside = set_aside(self.server, name)
            self.assertEqual(len(aside), 1, name)
            self.assertEqual(self.server.read_file(aside[0]), text)
        # Told once; the next save writes the files afresh beside them.
        self.assertNotIn("file_notices", self.server.get("/api/init").json)
        self.assertTrue(self.server.request("DELETE", "/api/sep_data").json["ok"])
        self.assertEqual(self.server.read_file("sep_config.json"), b"[]")

        self.server.write_file("assign_result_cache.json", "{}")
        state = self.server.get("/api/init").json
        self.assertEqual((state["num_classes"], state["result"]), (0, None))

    def test_a_byte_order_mark_is_read_and_a_count_apart_from_the_lists_loads(self):
        use_roster(self.server, ROSTER)
        entry = {"그룹": 1, "반": 1, "번호": 1, "이름": "학생1-1"}
        self.server.write_file("sep_config.json",
                               b"\xef\xbb\xbf" + json.dumps([entry], ensure_ascii=False).encode())
        self.server.write_file("assign_result_cache.json", json.dumps(
            {"num_classes": 3, "class_data": [ROSTER[:10], ROSTER[10:]]}, ensure_ascii=False))
        state = self.server.get("/api/init").json
        self.assertNotIn("file_notices", state)
        self.assertEqual(state["sep_data"], [entry])
        self.assertEqual(state["num_classes"], 3)
        self.assertEqual([len(c) for c in state["result"]["classes"]], [10, 14])


# Values in one record of the assignment cache, and whether they keep the
# record out of every class. A 반 of NaN is the text "nan" to the rules.
HOSTILE_RECORDS = {
    "NaN": ('{"반": 1, "번호": 1, "이름": "가", "성적": NaN}', True),
    "Infinity": ('{"반": 1, "번호": 1, "이름": "가", "성적": Infinity}', True),
    "text": ('{"반": 1, "번호": 1, "이름": "가", "성적": "많음"}', True),
    "object": ('{"반": 1, "번호": 1, "이름": "가", "성적": {"국어": 90}}', True),
    "class Infinity": ('{"반": Infinity, "번호": 1, "이름": "가", "성적": 90}', True),
    "class NaN": ('{"반": NaN, "번호": 1, "이름": "가", "성적": 90}', False),
}


class HostileAssignmentCacheTest(ServerTestCase):
    def test_the_page_loads_with_roster_and_groups_and_the_cache_set_aside(self):
        entry = {"그룹": 1, "반": 1, "번호": 1, "이름": "학생1-1"}
        for what, (record, unusable) in HOSTILE_RECORDS.items():
            with self.subTest(what=what):
                use_roster(self.server, ROSTER)
                write_state_file(self.server.workdir, "sep_config.json", [entry])
                good = json.dumps(ROSTER[1:], ensure_ascii=False)[1:-1]
                self.server.write_file("assign_result_cache.json",
                                       f'{{"num_classes": 2, "class_data": [[{record}], [{good}]]}}')
                reply = self.server.get("/api/init")
                self.assertEqual(reply.status, 200, reply.body[:300])
                state = reply.json
                self.assertEqual((len(state["student_list"]), state["sep_data"]), (len(ROSTER), [entry]))
                self.assertEqual(len(state.get("file_notices", [])), int(unusable))
                if unusable:
                    self.assertIn("반 배정 결과 파일(assign_result_cache.json)을 읽을 수 없어",
                                  state["file_notices"][0])
                    self.assertIsNone(self.server.read_file("assign_result_cache.json"))
                for method, path, body in (("GET", "/api/verify", None), ("POST", "/api/undo", {}),
                                           ("POST", "/api/move_student", {"name": "", "from": 1, "to": 2}),
                                           ("POST", "/api/reorder_classes", {"src": 0, "tgt": 2})):
                    self.assertEqual(self.server.request(method, path, body).status, 200, path)


@unittest.skipIf(ON_WINDOWS, "Windows has no FIFOs")
class SpecialFilesTest(ServerTestCase):
    """A FIFO where a state file belongs, a link to one, and temporaries that
    a kill in the middle of a save left behind."""

    LEFTOVERS = (".student_cache.json.Ab12Cd", ".assign_result_cache.json.zz99ZZ")
    OTHERS = (".student_cache.json.Ab12C", ".notes.txt.Ab12Cd")

    def prepare_workdir(self, workdir):
        os.mkfifo(workdir / "sep_config.json")
        os.symlink("sep_config.json", workdir / "join_config.json")
        for name in self.LEFTOVERS + self.OTHERS:
            (workdir / name).write_text("cut off")

    def test_the_service_starts_and_answers_without_opening_them(self):
        state = self.server.get("/api/init").json
        self.assertEqual((state["sep_data"], state["join_data"]), ([], []))
        self.assertNotIn("file_notices", state)
        names = {p.name for p in self.server.workdir.iterdir()}
        self.assertFalse(names & set(self.LEFTOVERS))
        self.assertTrue(set(self.OTHERS) <= names)
        # The next save puts regular files in their place.
        self.assertTrue(self.server.post("/api/sep_data", []).json["ok"])
        self.assertEqual(self.server.read_file("sep_config.json"), b"[]")
        self.assertEqual(self.server.read_file("join_config.json"), b"[]")
        # A FIFO that appears while the service runs holds up no request.
        os.mkfifo(self.server.file("student_cache.json"))
        self.assertEqual(self.server.get("/api/init").status, 200)
        self.assertEqual(self.server.get("/api/verify").status, 200)


class HeldBackTest(ServerTestCase):
    """An unreadable state file that cannot even be moved aside (it is
    immutable) is never overwritten; once it can be moved, the next save sets
    it aside and writes afresh."""

    def prepare_workdir(self, workdir):
        self.unreadable = workdir / "sep_config.json"
        self.unreadable.write_bytes(b"[{,]")
        if subprocess.run(["chattr", "+i", str(self.unreadable)], capture_output=True).returncode:
            self.skipTest("this file system keeps no immutable files")
        self.addCleanup(self.make_mutable)

    def make_mutable(self):
        subprocess.run(["chattr", "-i", str(self.unreadable)], check=True)

    def test_it_is_never_overwritten_and_set_aside_once_it_can_be(self):
        notices = self.server.get("/api/init").json["file_notices"]
        self.assertTrue(notices[0].startswith(
            "분리 그룹 파일(sep_config.json)을 읽을 수 없고 옆으로 옮기지도 못했습니다."), notices)
        reply = self.server.post("/api/sep_data", [])
        self.assertIn("작업 내용이 저장되지 않았습니다", reply.json["save_error"])
        self.assertEqual(self.server.read_file("sep_config.json"), b"[{,]")

        self.make_mutable()
        reply = self.server.post("/api/sep_data", [])
        self.assertNotIn("save_error", reply.json)
        aside = set_aside(self.server, "sep_config.json")
        self.assertEqual([self.server.read_file(name) for name in aside], [b"[{,]"])
        self.assertEqual(self.server.read_file("sep_config.json"), b"[]")


class RestartTest(ServerTestCase):
    def test_the_work_survives_a_restart_and_undo_reaches_behind_it(self):
        use_roster(self.server, ROSTER)
        assigned = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        name = assigned["classes"][0][0]
        moved = self.server.post("/api/move_student", {"name": name, "from": 1, "to": 3}).json
        self.server.restart()
        state = self.server.get("/api/init").json
        self.assertEqual((state["num_classes"], state["result"]), (3, moved["result"]))
        undone = self.server.post("/api/undo", {}).json
        self.assertEqual((undone["result"], undone["remaining"]), (assigned, 0))


class CarriedStateFolderTest(ServerTestCase):
    """A working folder copied between Linux (LF) and Windows (CR LF)."""

    def test_files_of_either_line_end_load_and_the_next_save_writes_this_systems(self):
        use_roster(self.server, ROSTER)
        assigned = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        name = assigned["classes"][0][0]
        moved = self.server.post("/api/move_student", {"name": name, "from": 1, "to": 3}).json
        carried = {file: self.server.file(file).read_bytes().replace(b"\r\n", b"\n")
                   for file in STATE_FILES}
        for line_end in (b"\n", b"\r\n"):
            with self.subTest(line_end=line_end):
                self.server.stop()
                for file, text in carried.items():
                    self.server.file(file).write_bytes(text.replace(b"\n", line_end))
                self.server.start()
                state = self.server.get("/api/init").json
                self.assertEqual((state["num_classes"], state["result"]), (3, moved["result"]))
                self.assertEqual(self.server.post("/api/undo", {}).json["result"], assigned)
                saved = self.server.file("assign_result_cache.json").read_bytes()
                self.assertIn(STATE_LINE_END, saved)
                self.assertNotRegex(saved.replace(STATE_LINE_END, b""), rb"[\r\n]")


class FailedSaveTest(ServerTestCase):
    def test_a_failed_save_is_told_and_no_init_takes_the_change_back(self):
        use_roster(self.server, ROSTER)
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])
        os.remove(self.server.file("sep_config.json"))
        os.mkdir(self.server.file("sep_config.json"))  # cannot be replaced by a file
        reply = self.server.post("/api/assign", {"num_classes": 4})
        self.assertTrue(reply.json["ok"])
        self.assertEqual(len(reply.json["result"]["classes"]), 4)
        self.assertIn("같은 이름의 폴더가 있습니다", reply.json["save_error"])
        lines = [l for l in self.server.stdout().splitlines() if l.startswith("[Save Config")]
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith("[Save Config Exception] sep_config.json"))
        state = self.server.get("/api/init").json
        self.assertEqual((state["num_classes"], len(state["result"]["classes"])), (4, 4))
        self.assertEqual(state["save_error"], reply.json["save_error"])

        os.rmdir(self.server.file("sep_config.json"))
        reply = self.server.post("/api/undo", {})  # any change saves everything again
        self.assertNotIn("save_error", reply.json)
        self.assertNotIn("save_error", self.server.get("/api/init").json)
        self.server.restart()
        self.assertEqual(self.server.get("/api/init").json["num_classes"], 4)


class KillTest(ServerTestCase):
    def test_a_kill_in_the_middle_of_saves_leaves_every_state_file_readable(self):
        roster = [student(c, n, f"학생{c}-{n}", "남", 50 + n % 50)
                  for c in range(1, 11) for n in range(1, 101)]
        use_roster(self.server, roster)
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 10}).json["ok"])
        rng = random.Random(7)
        for round_ in range(3):
            stop = threading.Event()

            def burst(seed):
                local = random.Random(seed)
                while not stop.is_set():
                    try:
                        if local.random() < 0.5:
                            self.server.post("/api/assign", {"num_classes": local.randint(2, 12)})
                        else:
                            self.server.post("/api/sep_data/add", {
                                "그룹": local.randint(1, 5), "반": 1, "번호": local.randint(1, 100),
                                "이름": f"학생1-{local.randint(1, 100)}"})
                    except OSError:
                        return  # the server is gone

            workers = [threading.Thread(target=burst, args=(round_ * 10 + i,)) for i in range(3)]
            for worker in workers:
                worker.start()
            time.sleep(rng.uniform(0.3, 0.9))
            self.server.kill()
            stop.set()
            for worker in workers:
                worker.join()
            for name in STATE_FILES:
                raw = self.server.read_file(name)
                if name != "assign_result_cache.json":
                    self.assertIsNotNone(raw, name)
                if raw is not None:
                    json.loads(raw.decode("utf-8"))  # whole, never torn
            self.server.start()
            self.assertEqual(self.server.get("/api/init").status, 200)


if __name__ == "__main__":
    unittest.main()

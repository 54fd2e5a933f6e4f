"""The initial state, the assignment run with its roster choice and number of
classes, and verification."""

import os
import unittest

from endpoint_fixtures import (student, workdir_files, write_roster_cache,
                               write_roster_workbook)
from harness import ServerTestCase
from service_support import assert_wire_form, use_roster

ROSTER = [student(c, n, f"학생{c}-{n}", "남" if n % 2 else "여", 55 + (11 * c + 5 * n) % 45)
          for c in (1, 2) for n in range(1, 6)]
NO_ROSTER = "엑셀 파일을 먼저 로드하세요."
NO_NUMBER = "학급 수를 입력하세요."


def class_sizes(reply):
    return [len(names) for names in reply.json["result"]["classes"]]


class NumberOfClassesTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, ROSTER)

    def test_numbers_convert_by_the_table(self):
        for value, classes in (("4", 4), (" +3 ", 3), (2.9, 2), (True, 1), (5, 5), (-0.5, None)):
            reply = self.server.post("/api/assign", {"num_classes": value})
            assert_wire_form(self, reply)
            if classes is None:
                self.assertEqual(reply.json, {"ok": False, "msg": NO_NUMBER}, value)
            else:
                self.assertTrue(reply.json["ok"], value)
                self.assertEqual(len(class_sizes(reply)), classes, value)
                self.assertEqual(sum(class_sizes(reply)), len(ROSTER))

    def test_no_positive_number_changes_nothing(self):
        before = workdir_files(self.server)
        for body in ({"num_classes": 0}, {"num_classes": -1}, {}, {"num_classes": False},
                     {"num_classes": "0"}):
            self.assertEqual(self.server.post("/api/assign", body).json,
                             {"ok": False, "msg": NO_NUMBER}, body)
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.get("/api/init").json["num_classes"], 0)

    def test_what_does_not_convert_is_refused_with_its_reason(self):
        for body in ({"num_classes": "3.0"}, {"num_classes": ""}, {"num_classes": None},
                     {"num_classes": [3]}, {"num_classes": {"n": 3}}, [3], "3",
                     {"num_classes": 1e300}):
            reply = self.server.post("/api/assign", body)
            self.assertEqual(reply.status, 200)
            self.assertFalse(reply.json["ok"], body)
            self.assertNotIn(reply.json["msg"], (NO_NUMBER, ""), body)
        self.assertIn("api_assign", self.server.stderr())

    def test_a_body_that_cannot_be_read_is_refused_in_the_reply(self):
        for body, content_type in (("{", "application/json"), ("num_classes=3", "text/plain")):
            reply = self.server.post("/api/assign", body, content_type=content_type)
            self.assertEqual(reply.status, 200)
            self.assertFalse(reply.json["ok"])

    def test_a_number_of_classes_beyond_any_roster_is_refused(self):
        before = workdir_files(self.server)
        reply = self.server.post("/api/assign", {"num_classes": 1001})
        self.assertFalse(reply.json["ok"])
        self.assertIn("1000", reply.json["msg"])
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.get("/api/init").json["num_classes"], 0)


class RosterChoiceTest(ServerTestCase):
    def test_without_a_roster_the_body_is_not_even_read(self):
        for body, content_type in (({"num_classes": 3}, None), ("nonsense", "text/plain")):
            reply = self.server.post("/api/assign", body, content_type=content_type)
            self.assertEqual(reply.json, {"ok": False, "msg": NO_ROSTER})
        use_roster(self.server, [], file_path=str(self.server.file("gone.xlsx")))
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 3}).json["msg"], NO_ROSTER)

    def test_the_workbook_is_read_again_and_the_cache_serves_when_it_is_gone(self):
        book = write_roster_workbook(self.server.file("명단.xlsx"),
                                     [tuple(s.values()) for s in ROSTER + [student(3, 1, "새학생")]])
        use_roster(self.server, ROSTER, file_path=book)
        reply = self.server.post("/api/assign", {"num_classes": 2})
        self.assertEqual(sum(class_sizes(reply)), len(ROSTER) + 1)
        state = self.server.get("/api/init").json
        self.assertEqual((len(state["student_list"]), state["filename"]), (len(ROSTER), "명단.xlsx"))

        os.remove(book)
        self.assertEqual(sum(class_sizes(self.server.post("/api/assign", {"num_classes": 2}))),
                         len(ROSTER))

    def test_a_workbook_without_students_is_the_engines_refusal(self):
        book = write_roster_workbook(self.server.file("빈명단.xlsx"), [])
        use_roster(self.server, ROSTER, file_path=book)
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 2}).json,
                         {"ok": False, "msg": "학생 명단이 없습니다."})

    def test_a_file_that_is_no_workbook_fails_the_request_and_changes_nothing(self):
        self.server.write_file("명단.xlsx", "not a workbook")
        use_roster(self.server, ROSTER, file_path=str(self.server.file("명단.xlsx")))
        before = workdir_files(self.server)
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 2}).status, 500)
        self.assertEqual(workdir_files(self.server), before)

    def test_a_failed_engine_run_keeps_the_files_and_only_the_number_changes(self):
        use_roster(self.server, ROSTER + [student(3, 1, "가", score="많음")])
        before = workdir_files(self.server)
        reply = self.server.post("/api/assign", {"num_classes": 3})
        self.assertFalse(reply.json["ok"])
        self.assertIn("api_assign", self.server.stderr())
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.get("/api/init").json["num_classes"], 3)


class DiagnosticsTest(ServerTestCase):
    def test_the_engines_lines_reach_standard_output_while_the_server_runs(self):
        use_roster(self.server, ROSTER)
        self.server.post("/api/sep_data", [{"그룹": 1, "반": 9, "번호": 9, "이름": "없는학생"}])
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])
        self.assertIn("[분리] '없는학생' 매칭 0명 → 건너뜀\n", self.server.stdout())


class AssignAndVerifyTest(ServerTestCase):
    def test_assign_replaces_the_assignment_and_verify_reads_it(self):
        self.assertEqual(self.server.get("/api/verify").json,
                         {"ok": False, "msg": "배정 결과가 없습니다."})
        use_roster(self.server, ROSTER)
        first = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertEqual(set(first), {"ok", "result"})
        self.assertEqual(set(first["result"]), {"stats", "list", "classes"})
        for names in first["result"]["classes"]:
            self.assertEqual(names, sorted(names))
        self.server.post("/api/move_student",
                         {"name": first["result"]["classes"][0][0], "from": 1, "to": 2})
        second = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertEqual(second, first)  # the same roster gives the same classes
        undo = self.server.post("/api/undo", {}).json
        self.assertEqual((undo["remaining"], undo["result"]), (0, first["result"]))

        report = self.server.get("/api/verify")
        assert_wire_form(self, report)
        self.assertTrue(report.json["ok"])
        self.assertEqual(set(report.json), {"ok", "errors", "warnings", "successes"})
        self.assertEqual(self.server.get("/api/init").json["result"], first["result"])


if __name__ == "__main__":
    unittest.main()

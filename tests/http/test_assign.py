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
    """Of a reply, or of its parsed JSON."""
    value = reply if isinstance(reply, dict) else reply.json
    return [len(names) for names in value["result"]["classes"]]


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

    def test_more_classes_than_students_to_place_is_refused(self):
        before = workdir_files(self.server)
        reply = self.server.post("/api/assign", {"num_classes": 11})
        assert_wire_form(self, reply)
        self.assertEqual(reply.json["code"], "too_many_classes")
        self.assertIn("학생 수(10명)보다 많습니다. 10 이하로 입력하세요", reply.json["msg"])
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.get("/api/init").json["num_classes"], 0)
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 10}).json["ok"])


class RosterChoiceTest(ServerTestCase):
    def test_without_a_roster_the_body_is_not_even_read(self):
        for body, content_type in (({"num_classes": 3}, None), ("nonsense", "text/plain")):
            reply = self.server.post("/api/assign", body, content_type=content_type)
            self.assertEqual(reply.json, {"ok": False, "msg": NO_ROSTER})
        use_roster(self.server, [], file_path=str(self.server.file("gone.xlsx")))
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 3}).json["msg"], NO_ROSTER)

    def test_a_workbook_changed_on_disk_becomes_the_roster_and_the_teacher_is_told(self):
        book = write_roster_workbook(self.server.file("명단.xlsx"),
                                     [tuple(s.values()) for s in ROSTER + [student(3, 1, "새학생")]])
        use_roster(self.server, ROSTER, file_path=book)
        reply = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertEqual(sum(class_sizes(reply)), len(ROSTER) + 1)
        notice = reply["roster_notice"]
        self.assertEqual((notice["code"], notice["before"], notice["after"]),
                         ("roster_changed", 10, 11))
        self.assertIn("학생 10명 → 학생 11명", notice["msg"])
        self.assertEqual(len(reply["student_list"]), 11)
        state = self.server.get("/api/init").json
        self.assertEqual((len(state["student_list"]), state["filename"]), (11, "명단.xlsx"))
        # A group member is found among the students the classes hold.
        self.assertTrue(self.server.post(
            "/api/sep_data/add", {"그룹": 1, "반": 3, "번호": 1, "이름": "새학생"}).json["ok"])
        self.assertEqual(self.server.get("/api/verify").json["errors"], [])

        again = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertNotIn("roster_notice", again)
        self.assertNotIn("student_list", again)

    def test_a_roster_file_that_cannot_be_read_leaves_the_loaded_roster_to_serve(self):
        not_a_workbook = self.server.file("명단.xlsx")
        folder = self.server.file("폴더.xlsx")
        os.mkdir(folder)
        self.server.write_file("명단.xlsx", "not a workbook")
        cases = ((str(not_a_workbook), "roster_unreadable", "'명단.xlsx'을(를) 읽지 못해"),
                 (str(folder), "roster_unreadable", "'폴더.xlsx'을(를) 읽지 못해"),
                 (str(self.server.file("없음.xlsx")), "roster_missing", "찾을 수 없어"))
        for path, code, reason in cases:
            with self.subTest(path=path):
                use_roster(self.server, ROSTER, file_path=path)
                reply = self.server.post("/api/assign", {"num_classes": 2})
                assert_wire_form(self, reply)
                self.assertEqual(sum(class_sizes(reply)), len(ROSTER))
                self.assertEqual(reply.json["roster_notice"]["code"], code)
                self.assertIn(reason, reply.json["roster_notice"]["msg"])
                self.assertIn("불러온 명단(학생 10명)으로 배정했습니다", reply.json["roster_notice"]["msg"])
                self.assertNotIn("student_list", reply.json)

    def test_an_unreadable_roster_file_with_no_roster_loaded_is_refused(self):
        self.server.write_file("명단.xlsx", "not a workbook")
        use_roster(self.server, [], file_path=str(self.server.file("명단.xlsx")))
        before = workdir_files(self.server)
        reply = self.server.post("/api/assign", {"num_classes": 2})
        self.assertEqual((reply.status, reply.json["ok"], reply.json["code"]),
                         (200, False, "roster_unreadable"))
        self.assertIn("엑셀", reply.json["msg"])
        self.assertEqual(workdir_files(self.server), before)

    def test_a_workbook_without_students_is_the_engines_refusal(self):
        book = write_roster_workbook(self.server.file("빈명단.xlsx"), [])
        use_roster(self.server, ROSTER, file_path=book)
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 2}).json,
                         {"ok": False, "msg": "학생 명단이 없습니다."})
        self.assertEqual(len(self.server.get("/api/init").json["student_list"]), len(ROSTER))

    def test_a_failed_engine_run_changes_nothing(self):
        use_roster(self.server, ROSTER + [student(3, 1, "가", score="많음")])
        before = workdir_files(self.server)
        reply = self.server.post("/api/assign", {"num_classes": 3})
        self.assertFalse(reply.json["ok"])
        self.assertIn("api_assign", self.server.stderr())
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.get("/api/init").json["num_classes"], 0)


class DiagnosticsTest(ServerTestCase):
    def test_the_engines_lines_reach_standard_output_while_the_server_runs(self):
        use_roster(self.server, ROSTER)
        self.server.post("/api/sep_data", [{"그룹": 1, "반": 9, "번호": 9, "이름": "없는학생"}])
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])
        self.assertIn("[분리] '없는학생' 매칭 0명 → 건너뜀\n", self.server.stdout())


class LeftOutTest(ServerTestCase):
    """Students the placement rule passes over: a gender other than 남 or 여
    outside any group, and a second row with the same 반 and 번호."""

    LEFT_OUT = [
        {"반": 1, "번호": 2, "이름": "학생1-2", "성별": "여자", "reason": "gender"},
        {"반": 2, "번호": 4, "이름": "학생2-4", "성별": "남 ", "reason": "gender"},
        {"반": 2, "번호": 3, "이름": "쌍둥이", "성별": "남", "reason": "same_student"},
    ]

    def prepare_workdir(self, workdir):
        roster = [dict(s) for s in ROSTER]
        roster[1]["성별"] = "여자"
        roster[8]["성별"] = "남 "
        roster[4]["성별"] = "M"  # placed all the same: a group names this student
        roster.append(student(2, 3, "쌍둥이", score=10))
        write_roster_cache(workdir, roster)

    def test_who_is_left_out_is_named_before_in_the_reply_and_by_verification(self):
        self.server.post("/api/join_data", [{"그룹": 1, "반": 1, "번호": 5, "이름": "학생1-5"}])
        before = workdir_files(self.server)
        preview = self.server.get("/api/left_out")
        assert_wire_form(self, preview)
        self.assertEqual(preview.json, {"ok": True, "roster_size": 11, "left_out": self.LEFT_OUT})
        self.assertEqual(workdir_files(self.server), before)

        reply = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertEqual(reply["left_out"], self.LEFT_OUT)
        self.assertEqual(sum(class_sizes(reply)), 8)

        report = self.server.get("/api/verify").json
        self.assertEqual(report["errors"], [
            "(미배정) 명단의 학생 3명이 어느 반에도 배정되지 않았습니다: "
            "학생1-2(기존 1반 2번), 학생2-4(기존 2반 4번), 쌍둥이(기존 2반 3번)"])
        self.assertNotIn("(중복 배정) 모든 학생이 중복 없이 1개 반에 잘 배정되었습니다.",
                         report["successes"])

    def test_classes_beyond_the_students_it_can_place_are_refused(self):
        reply = self.server.post("/api/assign", {"num_classes": 9}).json
        self.assertEqual(reply["code"], "too_many_classes")
        self.assertIn("배정할 수 있는 학생 수(7명, 명단의 11명 중 4명은 어느 반에도 배정되지 않음)",
                      reply["msg"])
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 7}).json["ok"])

    def test_nobody_to_place_is_refused(self):
        use_roster(self.server, [student(1, n, f"학생{n}", "남자") for n in (1, 2, 3)])
        reply = self.server.post("/api/assign", {"num_classes": 1}).json
        self.assertEqual(reply["code"], "no_placeable_students")
        self.assertIn("학생 3명 모두 성별이 '남'이나 '여'가 아니고", reply["msg"])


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

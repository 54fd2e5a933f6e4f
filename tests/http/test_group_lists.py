"""The separation and join lists over HTTP: list, add, remove, clear-all. The
twin endpoints are run through the same tests."""

import json
import unittest

from endpoint_fixtures import (read_state_file, student, workdir_files,
                               write_assignment_cache, write_roster_cache)
from harness import TOKEN_FILE, ServerTestCase

KIM_1 = student(1, 1, "김철수")
KIM_2 = student(2, 3, "김철수", score=70.5)
LEE = student(3, 1, "이영희", "여")
ROSTER = [KIM_1, LEE, KIM_2]

NOT_AN_OBJECT = "요청 내용이 올바르지 않습니다. 항목 이름과 값을 담은 JSON 객체로 보내 주세요."
NOT_A_LIST = "그룹 목록 형식이 올바르지 않습니다. 학생 항목(JSON 객체)의 배열로 보내 주세요."


def entry(group, ban, bun, name, **more):
    return {"그룹": group, "반": ban, "번호": bun, "이름": name, **more}


class GroupListCases:
    """Run once per list; LIST is "sep_data" or "join_data"."""
    LIST = None
    CONFIG = None
    ALREADY_PRESENT = None

    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, ROSTER)

    def post(self, operation, body, **kwargs):
        reply = self.server.post(f"/api/{self.LIST}{operation}", body, **kwargs)
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json

    def stored(self):
        return read_state_file(self.server, self.CONFIG)

    def test_add_replies(self):
        kim = entry(1, 1, 1, "김철수", 비고="앞자리")
        lee = entry(2, "03", "01", " 이영희 ")
        cases = [
            (entry(1, "", "", " 홍길동 "), {"ok": False, "msg": "' 홍길동 ' 학생을 찾을 수 없습니다."}),
            ({"그룹": 1, "반": 9}, {"ok": False, "msg": "'' 학생을 찾을 수 없습니다."}),
            ({"그룹": 1, "이름": None}, {"ok": False, "msg": "'' 학생을 찾을 수 없습니다."}),
            (entry(1, "", "", "김철수"),
             {"ok": False, "duplicate": True, "candidates": [KIM_1, KIM_2],
              "msg": "'김철수' 이름의 학생이 2명 존재합니다. 반·번호 정보로 선택해 주세요."}),
            (kim, {"ok": True, self.LIST: [kim]}),
            (lee, {"ok": True, self.LIST: [kim, lee]}),
            # The same student in another group, with 반 written another way.
            (entry(5, 3.0, 1, "이영희"), {"ok": False, "msg": self.ALREADY_PRESENT}),
            (entry(5, "1", "1", "김철수 "), {"ok": False, "msg": self.ALREADY_PRESENT}),
            # The name alone makes another key, though it names the same student.
            (entry(2, "", "", "이영희"), {"ok": True, self.LIST: [kim, lee, entry(2, "", "", "이영희")]}),
            ([kim], {"ok": False, "msg": NOT_AN_OBJECT}),
            (entry(1, "inf", 1, "김철수"),
             {"ok": False, "code": "user_error", "msg": "반/번호 값을 정수로 바꿀 수 없습니다: 'inf'"}),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                before = workdir_files(self.server)
                self.assertEqual(self.post("/add", body), expected)
                if not expected["ok"]:
                    self.assertEqual(workdir_files(self.server), before)
        # Stored as sent: every member, in the order received, with its kind.
        stored = self.server.read_file(self.CONFIG).decode("utf-8")
        self.assertEqual(json.loads(stored), [kim, lee, entry(2, "", "", "이영희")])
        self.assertLess(stored.index('"이름"'), stored.index('"비고"'))
        self.assertIn('"반": "03"', stored)

    def test_remove_takes_out_every_entry_of_the_student(self):
        kim_a, kim_b = entry(1, 1, 1, "김철수"), entry(2, "01", 1, " 김철수")
        lee, kim_other = entry(1, 3, 1, "이영희"), entry(3, 2, 3, "김철수")
        self.post("", [kim_a, lee, kim_b, kim_other])
        reply = self.post("/remove", {"반": 1.0, "번호": "1", "이름": "김철수"})
        self.assertEqual(reply, {"ok": True, self.LIST: [lee, kim_other]})
        self.assertEqual(self.stored(), [lee, kim_other])
        self.server.file(self.CONFIG).unlink()
        reply = self.post("/remove", {"반": 9, "번호": 9, "이름": "없음"})
        self.assertEqual(reply, {"ok": True, self.LIST: [lee, kim_other]})
        self.assertEqual(self.stored(), [lee, kim_other])
        self.assertEqual(self.post("/remove", "[]".encode(), content_type="application/json"),
                         {"ok": False, "msg": NOT_AN_OBJECT})

    def test_list_endpoint_replaces_answers_and_empties(self):
        entries = [entry(1, 1, 1, "김철수", 메모=None), {"그룹": "가", "이름": "이영희", "반": 3.0}]
        self.assertEqual(self.post("", entries), {"ok": True})
        reply = self.server.get(f"/api/{self.LIST}")
        self.assertEqual(reply.json, entries)
        self.assertIn(b'"\\ubc18":3.0', reply.body)
        self.assertEqual(self.stored(), entries)
        for body in ({"그룹": 1}, [entries[0], 3], "null".encode(), [[entries[0]]]):
            with self.subTest(body=body):
                self.assertEqual(self.post("", body, content_type="application/json"),
                                 {"ok": False, "msg": NOT_A_LIST})
                self.assertEqual(self.server.get(f"/api/{self.LIST}").json, entries)
        self.assertEqual(self.server.request("DELETE", f"/api/{self.LIST}").json, {"ok": True})
        self.assertEqual(self.server.get(f"/api/{self.LIST}").json, [])
        self.assertEqual(self.stored(), [])


class SeparationListTest(GroupListCases, ServerTestCase):
    LIST = "sep_data"
    CONFIG = "sep_config.json"
    ALREADY_PRESENT = "이미 분리 그룹에 추가된 학생입니다."


class JoinListTest(GroupListCases, ServerTestCase):
    LIST = "join_data"
    CONFIG = "join_config.json"
    ALREADY_PRESENT = "이미 통합 그룹에 추가된 학생입니다."


class BothListsTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, ROSTER)
        write_assignment_cache(workdir, [[KIM_1], [LEE, KIM_2]], history=[[[KIM_1, LEE], [KIM_2]]])

    def test_a_student_may_stand_in_both_lists(self):
        kim = entry(1, 1, 1, "김철수")
        self.assertTrue(self.server.post("/api/sep_data/add", kim).json["ok"])
        self.assertEqual(self.server.post("/api/join_data/add", kim).json,
                         {"ok": True, "join_data": [kim]})

    def test_clear_all_empties_both_lists_only(self):
        self.server.post("/api/sep_data", [entry(1, 1, 1, "김철수")])
        self.server.post("/api/join_data", [entry(1, 3, 1, "이영희")])
        roster_before = self.server.read_file("student_cache.json")
        assignment_before = read_state_file(self.server, "assign_result_cache.json")
        self.assertEqual(self.server.post("/api/clear_all", b"").json, {"ok": True})
        init = self.server.get("/api/init").json
        self.assertEqual((init["sep_data"], init["join_data"]), ([], []))
        self.assertEqual(self.server.read_file("student_cache.json"), roster_before)
        assignment = read_state_file(self.server, "assign_result_cache.json")
        self.assertEqual(assignment["class_data"], assignment_before["class_data"])
        self.assertEqual(assignment["history"], assignment_before["history"])
        self.assertEqual(init["result"]["classes"], [["김철수"], ["김철수", "이영희"]])


class RosterMatchesTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, ROSTER)

    def test_namesakes_narrow_to_what_was_typed(self):
        cases = [
            ({"이름": "김철수", "반": "02", "번호": ""}, [KIM_2]),
            ({"이름": " 김철수", "반": "", "번호": 1}, [KIM_1]),
            ({"이름": "김철수"}, [KIM_1, KIM_2]),
            ({"이름": "김철수", "반": 3}, []),
        ]
        before = workdir_files(self.server)
        for body, candidates in cases:
            with self.subTest(body=body):
                reply = self.server.post("/api/roster_matches", body)
                self.assertEqual(reply.json, {"ok": True, "candidates": candidates})
        self.assertEqual(workdir_files(self.server), before)

    def test_bodies_it_cannot_read_are_refused(self):
        cases = [
            ([], "body_not_an_object"),
            ({"이름": ["김철수"]}, "entry_not_plain"),
            ({"이름": "김철수", "반": "inf"}, "user_error"),
        ]
        for body, code in cases:
            with self.subTest(body=body):
                reply = self.server.post("/api/roster_matches", body)
                self.assertEqual((reply.json["ok"], reply.json["code"]), (False, code))


class WithoutRosterTest(ServerTestCase):
    def test_add_needs_a_roster_whatever_the_body(self):
        for body, content_type in ((entry(1, 1, 1, "김철수"), None), ("no json", "text/plain")):
            for name in ("sep_data", "join_data"):
                with self.subTest(list=name, body=body):
                    reply = self.server.post(f"/api/{name}/add", body, content_type=content_type)
                    self.assertEqual((reply.status, reply.json),
                                     (200, {"ok": False, "msg": "학생 명단이 로드되지 않았습니다."}))
        self.assertEqual([p.name for p in self.server.workdir.iterdir()], [TOKEN_FILE])


if __name__ == "__main__":
    unittest.main()

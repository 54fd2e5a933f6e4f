"""Moving students, reordering classes, undo and redo over HTTP."""

import unittest

from endpoint_fixtures import (history_length, student, workdir_files,
                               write_assignment_cache, write_state_file)
from harness import ServerTestCase

KIM_1 = student(1, 1, "김철수", score=90)
LEE = student(1, 2, "이영희", "여", 85)
KIM_2 = student(2, 5, "김철수", score=70)
PARK = student(1, 3, "박민수", score=88)
CHOI = student(2, 1, "최지우", "여", 92)
JUNG = student(2, 2, "정하늘", "여", 75)

# Class 1 holds two students named 김철수, the one from 1반 first.
A = ["김철수", "김철수", "이영희"]
B = ["박민수"]
C = ["정하늘", "최지우"]

NOT_WHOLE_CLASS = "반 번호가 올바르지 않습니다. 반 번호는 1부터 세는 정수로 보내 주세요."
NOT_WHOLE_POSITION = "반 위치가 올바르지 않습니다. 위치는 0부터 세는 정수로 보내 주세요."
NOT_AN_OBJECT = "요청 내용이 올바르지 않습니다. 항목 이름과 값을 담은 JSON 객체로 보내 주세요."


class AdjustmentTestCase(ServerTestCase):
    def prepare_workdir(self, workdir):
        write_assignment_cache(workdir, [[KIM_1, LEE, KIM_2], [PARK], [CHOI, JUNG]])

    def post_ok(self, path, body=b""):
        reply = self.server.post(path, body)
        self.assertEqual(reply.status, 200, reply.body)
        self.assertIs(reply.json["ok"], True, reply.json)
        return reply.json

    def classes(self):
        return self.server.get("/api/init").json["result"]["classes"]

    def assert_refused_without_change(self, path, body, msg):
        before = workdir_files(self.server)
        reply = self.server.post(path, body, content_type="application/json")
        self.assertEqual((reply.status, reply.json), (200, {"ok": False, "msg": msg}))
        self.assertEqual(workdir_files(self.server), before)


class MoveTest(AdjustmentTestCase):
    def test_first_match_of_trimmed_name_moves_into_its_name_position(self):
        reply = self.post_ok("/api/move_student", {"name": " 김철수 ", "from": 1, "to": 2})
        self.assertEqual(reply["result"]["classes"], [["김철수", "이영희"], ["김철수", "박민수"], C])
        moved = [row for row in reply["result"]["list"] if row["배정학급"] == "2반"][0]
        self.assertEqual((moved["이름"], moved["기존반"], moved["기존번호"]), ("김철수", "1", "1"))
        self.assertEqual(history_length(self.server), 1)

    def test_identity_fields_pick_the_dragged_one_of_two_namesakes(self):
        # (반 and 번호 sent with the name, (기존반, 기존번호) of the student that moves)
        cases = [
            ({"반": 2, "번호": 5}, ("2", "5")),
            ({"반": "02", "번호": 5.0}, ("2", "5")),
            ({"반": 1, "번호": 1}, ("1", "1")),
            ({"반": 9, "번호": 9}, None),
            ({"반": 1, "번호": 2}, None),  # 이영희's key under the name 김철수
        ]
        for identity, moved in cases:
            with self.subTest(identity=identity):
                reply = self.post_ok("/api/move_student",
                                     {"name": "김철수", "from": 1, "to": 2, **identity})
                arrived = [(row["기존반"], row["기존번호"]) for row in reply["result"]["list"]
                           if row["배정학급"] == "2반" and row["이름"] == "김철수"]
                self.assertEqual(arrived, [moved] if moved else [])
                self.assertEqual(history_length(self.server), 1)
                self.post_ok("/api/undo")

    def test_an_identity_that_reads_as_infinity_is_refused_before_any_change(self):
        before = workdir_files(self.server)
        reply = self.server.post("/api/move_student",
                                 {"name": "김철수", "반": "inf", "번호": 5, "from": 1, "to": 2})
        self.assertEqual((reply.status, reply.json), (200, {
            "ok": False, "code": "user_error", "msg": "반/번호 값을 정수로 바꿀 수 없습니다: 'inf'"}))
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.classes(), [A, B, C])

    def test_same_class_replies_the_result_without_snapshot_or_save(self):
        before = workdir_files(self.server)
        reply = self.post_ok("/api/move_student", {"name": "박민수", "from": 2, "to": 2})
        self.assertEqual(reply["result"]["classes"], [A, B, C])
        self.assertEqual(workdir_files(self.server), before)

    def test_unknown_name_still_takes_a_snapshot_and_saves(self):
        reply = self.post_ok("/api/move_student", {"name": "홍길동", "from": 1, "to": 3})
        self.assertNotIn("msg", reply)
        self.assertEqual(reply["result"]["classes"], [A, B, C])
        self.assertEqual(history_length(self.server), 1)
        self.assertIsNotNone(self.server.read_file("sep_config.json"))
        undo = self.post_ok("/api/undo")
        self.assertEqual((undo["remaining"], undo["result"]["classes"]), (0, [A, B, C]))

    def test_unusable_requests_are_refused_and_change_nothing(self):
        cases = [
            ({"name": "김철수", "from": 0, "to": 1}, "반 번호는 1부터 3까지입니다."),
            ({"name": "김철수", "from": 1, "to": 4}, "반 번호는 1부터 3까지입니다."),
            ({"name": "김철수", "from": -1, "to": 2}, "반 번호는 1부터 3까지입니다."),
            ({"name": "김철수", "from": 1.0, "to": 2}, NOT_WHOLE_CLASS),
            ({"name": "김철수", "from": "1", "to": 2}, NOT_WHOLE_CLASS),
            ({"name": "김철수", "from": 1, "to": True}, NOT_WHOLE_CLASS),
            ({"name": "김철수", "from": 1, "to": None}, NOT_WHOLE_CLASS),
            ({"name": "김철수", "from": 1, "to": 2**63}, NOT_WHOLE_CLASS),
            ({"name": "김철수", "from": 1}, NOT_WHOLE_CLASS),
            ({"from": 1, "to": 2}, "이동할 학생의 이름이 없습니다."),
            ([{"name": "김철수", "from": 1, "to": 2}], NOT_AN_OBJECT),
            ('"김철수"'.encode("utf-8"), NOT_AN_OBJECT),
        ]
        for body, msg in cases:
            with self.subTest(body=body):
                self.assert_refused_without_change("/api/move_student", body, msg)
        self.assertEqual(self.classes(), [A, B, C])


# (src, tgt, new order, "src_class", "tgt_class", snapshot taken)
REORDER_TABLE = [
    (0, 3, [B, C, A], 1, 3, True),
    (0, 2, [B, A, C], 1, 3, True),
    (2, 0, [C, A, B], 3, 1, True),
    (1, 1, [A, B, C], 2, 2, False),
    (1, 2, [A, B, C], 2, 3, False),
    (5, 0, [A, B, C], 6, 1, False),
    (-1, 0, [A, B, C], 0, 1, False),
    (0, 4, [A, B, C], 1, 3, False),
]


class ReorderTest(AdjustmentTestCase):
    def test_gap_rule_and_reply_numbers(self):
        for src, tgt, order, src_class, tgt_class, snapshot in REORDER_TABLE:
            with self.subTest(src=src, tgt=tgt):
                reply = self.post_ok("/api/reorder_classes", {"src": src, "tgt": tgt})
                self.assertEqual(reply["result"]["classes"], order)
                self.assertEqual((reply["src_class"], reply["tgt_class"]), (src_class, tgt_class))
                self.assertEqual(history_length(self.server), 1 if snapshot else 0)
                if snapshot:
                    self.post_ok("/api/undo")
                self.assertEqual(self.classes(), [A, B, C])

    def test_absent_numbers_count_as_zero(self):
        reply = self.post_ok("/api/reorder_classes", {})
        self.assertEqual((reply["src_class"], reply["tgt_class"]), (1, 1))
        self.assertEqual(history_length(self.server), 0)

    def test_numbers_that_are_not_whole_are_refused(self):
        for body in ({"src": "1", "tgt": 0}, {"src": 0.5, "tgt": 2}, {"src": 0, "tgt": None},
                     {"src": 2**53, "tgt": 0}):
            with self.subTest(body=body):
                self.assert_refused_without_change("/api/reorder_classes", body,
                                                   NOT_WHOLE_POSITION)
        self.assert_refused_without_change("/api/reorder_classes", [0, 3], NOT_AN_OBJECT)


class UndoTest(AdjustmentTestCase):
    def test_changes_are_undone_newest_first_across_a_restart(self):
        self.post_ok("/api/move_student", {"name": "박민수", "from": 2, "to": 3})
        self.post_ok("/api/reorder_classes", {"src": 0, "tgt": 3})
        self.assertEqual(self.classes(), [[], ["박민수", "정하늘", "최지우"], A])
        self.server.restart()
        first = self.post_ok("/api/undo")
        self.assertEqual((first["remaining"], first["result"]["classes"]),
                         (1, [A, [], ["박민수", "정하늘", "최지우"]]))
        second = self.post_ok("/api/undo")
        self.assertEqual((second["remaining"], second["result"]["classes"]), (0, [A, B, C]))

    def test_snapshots_do_not_follow_later_changes(self):
        self.post_ok("/api/move_student", {"name": "이영희", "from": 1, "to": 2})
        self.post_ok("/api/move_student", {"name": "최지우", "from": 3, "to": 2})
        self.post_ok("/api/move_student", {"name": "박민수", "from": 2, "to": 1})
        expected = [
            [A, B, C],
            [["김철수", "김철수"], ["박민수", "이영희"], C],
            [["김철수", "김철수"], ["박민수", "이영희", "최지우"], ["정하늘"]],
        ]
        for remaining in (2, 1, 0):
            reply = self.post_ok("/api/undo")
            self.assertEqual(reply["remaining"], remaining)
            self.assertEqual(reply["result"]["classes"], expected[remaining])

    def test_undo_count_is_the_history_length_across_a_restart(self):
        self.assertEqual(self.server.get("/api/undo_count").body, b'{"remaining":0}\n')
        self.post_ok("/api/move_student", {"name": "박민수", "from": 2, "to": 3})
        self.post_ok("/api/reorder_classes", {"src": 0, "tgt": 3})
        self.server.restart()
        before = workdir_files(self.server)
        self.assertEqual(self.server.get("/api/undo_count").json, {"remaining": 2})
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.post_ok("/api/undo")["remaining"],
                         self.server.get("/api/undo_count").json["remaining"])
        self.assertEqual(self.server.post("/api/undo_count", {}).status, 405)

    def test_empty_history_still_saves(self):
        before = workdir_files(self.server)
        self.assertNotIn("sep_config.json", before)
        reply = self.post_ok("/api/undo")
        self.assertEqual((reply["remaining"], reply["result"]["classes"]), (0, [A, B, C]))
        self.assertIsNotNone(self.server.read_file("sep_config.json"))


class RedoTest(AdjustmentTestCase):
    CHANGES = [
        ("/api/move_student", {"name": "박민수", "from": 2, "to": 3}),
        ("/api/reorder_classes", {"src": 0, "tgt": 3}),
        ("/api/move_student", {"name": "이영희", "from": 3, "to": 1}),
    ]

    def counts(self):
        return (self.server.get("/api/undo_count").json["remaining"],
                self.server.get("/api/redo_count").json["remaining"])

    def test_redo_makes_undone_changes_again_exactly(self):
        """Each redo brings back the result init showed after that change, and
        the assignment cache with its undo history byte for byte."""
        seen = []
        for path, body in self.CHANGES:
            self.post_ok(path, body)
            seen.append((self.server.get("/api/init").body,
                         self.server.read_file("assign_result_cache.json")))
        for _ in self.CHANGES:
            self.post_ok("/api/undo")
        self.assertEqual(self.counts(), (0, 3))
        for step, (init, cache) in enumerate(seen, start=1):
            reply = self.post_ok("/api/redo")
            self.assertEqual((reply["remaining"], reply["undo_remaining"]), (3 - step, step))
            self.assertEqual(self.server.get("/api/init").body, init)
            self.assertEqual(self.server.read_file("assign_result_cache.json"), cache)
        self.assertEqual(self.counts(), (3, 0))

        # Nothing left to make again: the classes stay, the files are written.
        before = self.server.get("/api/init").body
        reply = self.post_ok("/api/redo")
        self.assertEqual((reply["remaining"], reply["undo_remaining"]), (0, 3))
        self.assertEqual(self.server.get("/api/init").body, before)

    def test_a_new_change_ends_redo_and_a_change_of_nothing_does_not(self):
        cases = [
            # the change after two undos, redo steps left after it
            (("/api/move_student", {"name": "정하늘", "from": 3, "to": 1}), 0),
            (("/api/move_student", {"name": "없는 학생", "from": 3, "to": 1}), 0),
            (("/api/reorder_classes", {"src": 1, "tgt": 0}), 0),
            (("/api/balance", {}), 0),
            (("/api/move_student", {"name": "정하늘", "from": 3, "to": 3}), 2),
            (("/api/reorder_classes", {"src": 1, "tgt": 1}), 2),
            (("/api/reorder_classes", {"src": 7, "tgt": 0}), 2),
        ]
        for (path, body), left in cases:
            with self.subTest(path=path, body=body):
                for change in self.CHANGES[:2]:
                    self.post_ok(*change)
                self.post_ok("/api/undo")
                self.post_ok("/api/undo")
                self.post_ok(path, body)
                self.assertEqual(self.counts()[1], left)
                while self.counts()[0]:
                    self.post_ok("/api/undo")

    def test_redo_outlives_a_page_reload_but_not_other_state_files(self):
        self.post_ok(*self.CHANGES[0])
        self.post_ok("/api/undo")
        self.server.get("/api/init")
        self.assertEqual(self.counts(), (0, 1))

        # Class lists written by something else: the undone change no longer follows.
        write_state_file(self.server.workdir, "assign_result_cache.json", {
            "num_classes": 2, "class_data": [[KIM_1, LEE], [PARK]], "full_result": [],
            "history": []})
        self.server.get("/api/init")
        self.assertEqual(self.counts(), (0, 0))
        self.assertEqual(self.post_ok("/api/redo")["result"]["classes"],
                         [["김철수", "이영희"], ["박민수"]])

    def test_a_restart_ends_redo(self):
        self.post_ok(*self.CHANGES[0])
        self.post_ok("/api/undo")
        self.server.restart()
        self.assertEqual(self.counts(), (0, 0))


class WithoutAssignmentTest(ServerTestCase):
    def test_nothing_to_adjust(self):
        empty = {"stats": [], "list": [], "classes": []}
        reply = self.server.post("/api/reorder_classes", {"src": 0, "tgt": 0}).json
        self.assertEqual(reply, {"ok": True, "result": empty, "src_class": 1, "tgt_class": 0})
        reply = self.server.post("/api/move_student", {"name": "김철수", "from": 1, "to": 2}).json
        self.assertEqual(reply, {"ok": False, "msg": "배정 결과가 없습니다. 먼저 반 배정을 실행하세요."})
        reply = self.server.post("/api/undo", b"").json
        self.assertEqual(reply, {"ok": True, "result": empty, "remaining": 0})
        reply = self.server.post("/api/redo", b"").json
        self.assertEqual(reply, {"ok": True, "result": empty, "remaining": 0, "undo_remaining": 0})
        self.assertIsNone(self.server.read_file("assign_result_cache.json"))


if __name__ == "__main__":
    unittest.main()

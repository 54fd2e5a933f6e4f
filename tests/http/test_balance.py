"""The balance proposal over HTTP: one undoable change, nothing stored when no
swap helps, and the targets reached on the rosters a teacher meets."""

import math
import random
import sys
import unittest
from collections import Counter

from endpoint_fixtures import (history_length, read_state_file, student, workdir_files,
                               write_assignment_cache, write_roster_workbook,
                               write_state_file)
from harness import REPO, ServerTestCase
from service_support import assert_wire_form, use_roster

NO_ASSIGNMENT = "배정 결과가 없습니다. 먼저 반 배정을 실행하세요."
NOT_AN_OBJECT = "요청 내용이 올바르지 않습니다. 항목 이름과 값을 담은 JSON 객체로 보내 주세요."

# Three boys in class 1, two girls in class 2, all of former class 1: the one
# swap that keeps the spread narrowest is b1 (70) with g2 (50).
B1, B2, B3 = student(1, 1, "b1", "남", 70), student(1, 2, "b2", "남", 90), student(1, 3, "b3", "남", 80)
G1, G2 = student(1, 4, "g1", "여", 90), student(1, 5, "g2", "여", 50)


def measures(boys, girls, former_excess, spread, groups_kept=True):
    return {"boys": boys, "girls": girls, "former_excess": former_excess, "spread": spread,
            "groups_kept": groups_kept}


class NoAssignmentTest(ServerTestCase):
    def test_refused_and_nothing_written(self):
        before = workdir_files(self.server)
        reply = self.server.post("/api/balance", {})
        self.assertEqual((reply.status, reply.json), (200, {"ok": False, "code": "no_assignment", "msg": NO_ASSIGNMENT}))
        self.assertEqual(workdir_files(self.server), before)


class BalanceTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        write_assignment_cache(workdir, [[B1, B2, B3], [G1, G2]])

    def classes(self):
        return self.server.get("/api/init").json["result"]["classes"]

    def test_the_swaps_are_one_undoable_change(self):
        reply = self.server.post("/api/balance", {})
        self.assertEqual(reply.status, 200)
        assert_wire_form(self, reply)
        self.assertEqual(set(reply.json), {"ok", "remaining", "result", "balance"})
        self.assertEqual(reply.json["balance"], {
            "swaps": 1,
            "before": measures([0, 3], [0, 2], 0, "10.0"),
            "after": measures([1, 2], [1, 1], 0, "6.7"),
            "held": 0,
            "moved": [{"이름": "b1", "기존반": "1", "기존번호": "1", "from": 1, "to": 2},
                      {"이름": "g2", "기존반": "1", "기존번호": "5", "from": 2, "to": 1}],
        })
        self.assertEqual((reply.json["ok"], reply.json["remaining"]), (True, 1))
        self.assertEqual(reply.json["result"]["classes"], [["b2", "b3", "g2"], ["b1", "g1"]])
        self.assertEqual(reply.json["result"], self.server.get("/api/init").json["result"])
        self.assertEqual(history_length(self.server), 1)

        self.server.restart()
        undo = self.server.post("/api/undo", {}).json
        self.assertEqual((undo["remaining"], undo["result"]["classes"]),
                         (0, [["b1", "b2", "b3"], ["g1", "g2"]]))

    def test_no_helpful_swap_changes_nothing(self):
        # A join group holds the three boys in class 1: no swap is left.
        write_state_file(self.server.workdir, "join_config.json",
                         [{"그룹": 1, **{k: s[k] for k in ("반", "번호", "이름")}}
                          for s in (B1, B2, B3)])
        self.server.get("/api/init")
        before = workdir_files(self.server)
        reply = self.server.post("/api/balance", {})
        self.assertEqual(reply.json["balance"], {
            "swaps": 0,
            "before": measures([0, 3], [0, 2], 0, "10.0"),
            "after": measures([0, 3], [0, 2], 0, "10.0"),
            "held": 0,
            "moved": [],
        })
        self.assertEqual(reply.json["remaining"], 0)
        self.assertEqual(reply.json["result"]["classes"], [["b1", "b2", "b3"], ["g1", "g2"]])
        self.assertEqual(workdir_files(self.server), before)

    def test_a_bad_option_is_refused(self):
        before = workdir_files(self.server)
        for keep in ("false", 0, None):
            with self.subTest(keep=keep):
                reply = self.server.post("/api/balance", {"keep_hand_moved": keep})
                self.assertEqual(reply.json, {
                    "ok": False, "code": "balance_option_invalid",
                    "msg": "'직접 옮긴 학생은 그대로' 설정은 true 또는 false로 보내 주세요."})
        self.assertEqual(workdir_files(self.server), before)

    def test_a_body_that_is_no_object_is_refused(self):
        before = workdir_files(self.server)
        for body in ([], "[]".encode(), b'"balance"'):
            with self.subTest(body=body):
                reply = self.server.post("/api/balance", body, content_type="application/json")
                self.assertEqual(reply.json, {"ok": False, "code": "body_not_an_object", "msg": NOT_AN_OBJECT})
        self.assertEqual(self.server.post("/api/balance", "{}", content_type="text/plain").status,
                         415)
        self.assertEqual(workdir_files(self.server), before)


class HandMovedTest(ServerTestCase):
    """b1 starts in class 2 and the teacher moves it into class 1, where the
    best swap would take it away again."""

    def prepare_workdir(self, workdir):
        write_assignment_cache(workdir, [[B2, B3], [B1, G1, G2]])

    def balance(self, body):
        self.server.post("/api/move_student", {"name": "b1", "from": 2, "to": 1})
        return self.server.post("/api/balance", body).json

    def test_students_moved_by_hand_keep_their_class_unless_told(self):
        cases = [
            # body, students held, classes after, moved (name, from, to)
            ({}, 1, [["b1", "b3", "g1"], ["b2", "g2"]], [("b2", 1, 2), ("g1", 2, 1)]),
            ({"keep_hand_moved": True}, 1, [["b1", "b3", "g1"], ["b2", "g2"]],
             [("b2", 1, 2), ("g1", 2, 1)]),
            ({"keep_hand_moved": False}, 0, [["b2", "b3", "g2"], ["b1", "g1"]],
             [("b1", 1, 2), ("g2", 2, 1)]),
        ]
        for body, held, classes, moved in cases:
            with self.subTest(body=body):
                reply = self.balance(body)
                self.assertEqual(reply["balance"]["held"], held)
                self.assertEqual(reply["result"]["classes"], classes)
                self.assertEqual([(m["이름"], m["from"], m["to"]) for m in reply["balance"]["moved"]],
                                 moved)
                self.server.post("/api/undo", {})
                self.server.post("/api/undo", {})

    def test_an_undone_move_holds_nobody_and_moves_hold_across_a_restart(self):
        self.server.post("/api/move_student", {"name": "b1", "from": 2, "to": 1})
        self.server.post("/api/reorder_classes", {"src": 1, "tgt": 0})
        self.server.restart()
        reply = self.server.post("/api/balance", {}).json
        self.assertEqual((reply["balance"]["held"], [m["이름"] for m in reply["balance"]["moved"]]),
                         (1, ["g1", "b2"]))
        self.server.post("/api/undo", {})
        self.server.post("/api/undo", {})
        self.server.post("/api/undo", {})
        self.assertEqual(self.server.post("/api/balance", {}).json["balance"]["held"], 0)


def grade_roster(students, seed):
    """A grade of former classes of 30: random genders, whole scores 40 to 100."""
    rng = random.Random(seed)
    family, given = "김이박최정강조윤장임한오서신권황안송류홍", "민서준도현지우하은수영예윤채시아연호진성"
    return [(i // 30 + 1, i % 30 + 1, rng.choice(family) + rng.choice(given) + rng.choice(given),
             rng.choice("남여"), rng.randint(40, 100)) for i in range(students)]


def former_excess(result):
    """The most students of one former class in one class minus that former
    class's even share rounded up, read from the result rows."""
    classes = len(result["classes"])
    cells = Counter((row["배정학급"], row["기존반"]) for row in result["list"] if row["기존반"])
    totals = Counter(row["기존반"] for row in result["list"] if row["기존반"])
    return max(count - math.ceil(totals[former] / classes)
               for (_, former), count in cells.items())


def gender_range(result, gender):
    counts = [row["남"] if gender == "남" else row["총원"] - row["남"] for row in result["stats"]]
    return [min(counts), max(counts)]


# (roster, students in the workbook or None for the shipped trial roster, number of classes)
ROSTERS = [
    ("1,000 students, 34 former classes", 1000, 30),
    ("1,000 students, 34 former classes", 1000, 8),
    ("300 students, 10 former classes", 300, 10),
    ("the trial roster, 4 former classes", None, 4),
]


class IssueRostersTest(ServerTestCase):
    def test_each_roster_reaches_the_targets(self):
        lines = ["| roster | classes | swaps | boys | girls | former excess | spread |",
                 "|---|---|---|---|---|---|---|"]
        for name, students, classes in ROSTERS:
            with self.subTest(roster=name, classes=classes):
                book = (str(REPO / "resources" / "체험용_학생명단.xlsx") if students is None else
                        write_roster_workbook(self.server.file(f"명단{students}.xlsx"),
                                              grade_roster(students, seed=students)))
                use_roster(self.server, [], file_path=book)
                before = self.server.post("/api/assign", {"num_classes": classes}).json["result"]
                reply = self.server.post("/api/balance", {}).json
                result, balance = reply["result"], reply["balance"]
                b, a = balance["before"], balance["after"]

                # The measures agree with the results they describe.
                for m, r in ((b, before), (a, result)):
                    self.assertEqual((m["boys"], m["girls"]),
                                     (gender_range(r, "남"), gender_range(r, "여")))
                    self.assertEqual(m["former_excess"], former_excess(r))
                verify = self.server.get("/api/verify").json
                self.assertIn(f"(최대 편차 {a['spread']}점)", " ".join(verify["successes"]))
                self.assertEqual(verify["errors"], [])

                self.assertLessEqual(a["boys"][1] - a["boys"][0], 1)
                self.assertLessEqual(a["girls"][1] - a["girls"][0], 1)
                self.assertLessEqual(a["former_excess"], 1)
                self.assertLessEqual(float(a["spread"]), float(b["spread"]))
                self.assertTrue(a["groups_kept"])
                self.assertEqual([len(c) for c in result["classes"]],
                                 [len(c) for c in before["classes"]])
                lines.append(
                    f"| {name} | {classes} | {balance['swaps']} | "
                    f"{'–'.join(map(str, b['boys']))} → {'–'.join(map(str, a['boys']))} | "
                    f"{'–'.join(map(str, b['girls']))} → {'–'.join(map(str, a['girls']))} | "
                    f"{b['former_excess']} → {a['former_excess']} | "
                    f"{b['spread']} → {a['spread']} |")
        print("\n" + "\n".join(lines), file=sys.stderr)


if __name__ == "__main__":
    unittest.main()

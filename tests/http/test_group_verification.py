"""Verification of groups whose members are entered by name alone: assign,
drag a member by hand, verify. The report must see the students the engine
placed, and say which entries it could not tell apart."""

import unittest

from harness import ServerTestCase
from service_support import use_roster
from endpoint_fixtures import student

# Equal scores: the spread check always passes and stays out of the way.
ROSTER = [
    student(1, 1, "권민서", "여"), student(1, 2, "권민준"),
    student(1, 3, "김민수"), student(2, 3, "김민수"),
    student(2, 1, "이서연", "여"), student(2, 2, "박지훈"),
    student(3, 1, "최유진", "여"), student(3, 2, "정다은", "여"),
]

SEP_ERROR = "(분리 그룹) 떼어놔야 할 학생들이 같은 반에 배정되었습니다: "
JOIN_ERROR = "(통합 그룹) 같이 있어야 할 학생들이 찢어졌습니다: "
SEP_UNCHECKED = "(분리 그룹) 이름만으로는 배정된 학생을 가려낼 수 없어 확인하지 못한 항목이 있습니다: "
SEP_OK = "(분리 그룹) 분리 그룹 설정이 완벽하게 적용되었습니다."
JOIN_OK = "(통합 그룹) 통합 그룹 설정이 완벽하게 적용되었습니다."


def by_name(group, *names):
    """Group entries as the page adds them by name: 반 and 번호 left empty."""
    return [{"그룹": group, "반": "", "번호": "", "이름": name} for name in names]


# The engine places join groups into the smallest class and the members of a
# separation group into classes 1, 2, 3, ... in entry order, so the class
# numbers below follow from the lists.
# (what, classes, separation list, join list, moves (name, from, to),
#  errors, warnings, group successes)
CASES = [
    ("separated pair dragged into one class", 4,
     by_name(1, "권민서", "권민준"), [], [("권민준", 2, 1)],
     [SEP_ERROR + "1그룹(권민서, 권민준) \u279c 1반에 함께 배정됨"], [], []),
    ("joined pair dragged apart", 4,
     [], by_name(1, "권민서", "권민준"), [("권민준", 1, 3)],
     [JOIN_ERROR + "1그룹 \u279c 1반(권민서), 3반(권민준)로 흩어짐"], [], []),
    ("pair in a separation and a join group", 4,
     by_name(1, "권민서", "권민준"), by_name(1, "권민서", "권민준"), [],
     [SEP_ERROR + "1그룹(권민서, 권민준) \u279c 1반에 함께 배정됨"], [], [JOIN_OK]),
    ("five members kept apart over four classes", 4,
     by_name(1, "권민서", "권민준", "이서연", "박지훈", "최유진"), [], [],
     [SEP_ERROR + "1그룹(권민서, 최유진) \u279c 1반에 함께 배정됨"], [], []),
    ("kept apart", 4,
     by_name(1, "권민서", "권민준", "이서연"), [], [("정다은", 4, 1)],
     [], [], [SEP_OK]),
    ("names that fit several students or none", 2,
     by_name(1, "김민수", "홍길동"), [], [],
     [], [SEP_UNCHECKED + "1그룹(김민수) \u279c 같은 이름 2명; "
                          "1그룹(홍길동) \u279c 배정된 학생 중 없음"], []),
]


class NameOnlyGroupsTest(ServerTestCase):
    def test_verification_sees_the_placed_students(self):
        use_roster(self.server, ROSTER)
        for what, classes, sep, join, moves, errors, warnings, successes in CASES:
            with self.subTest(what):
                self.assertEqual(self.server.post("/api/sep_data", sep).json, {"ok": True})
                self.assertEqual(self.server.post("/api/join_data", join).json, {"ok": True})
                self.assertTrue(self.server.post("/api/assign", {"num_classes": classes}).json["ok"])
                for name, source, target in moves:
                    reply = self.server.post("/api/move_student",
                                             {"name": name, "from": source, "to": target})
                    self.assertIn(name, reply.json["result"]["classes"][target - 1])
                report = self.server.get("/api/verify").json
                self.assertEqual(report["errors"], errors)
                self.assertEqual(report["warnings"], warnings)
                self.assertEqual([t for t in report["successes"] if "그룹)" in t], successes)


if __name__ == "__main__":
    unittest.main()

"""GET /api/group_status: each group entry as the engine sees it against the
loaded roster (its group, how many students it names, which one) and against
the placed students (the row of the one it names in the result)."""

import unittest

from endpoint_fixtures import student, workdir_files, write_assignment_cache
from harness import ServerTestCase
from service_support import assert_wire_form, use_roster

ROSTER = [student(1, 3, "권민서", "여"), student(2, 7, "권민준"),
          student(1, 1, "김민수"), student(2, 2, "김민수")]

SEP = [
    {"그룹": 1, "반": "", "번호": "", "이름": "권민서"},
    {"그룹": "1", "반": "", "번호": "", "이름": "김민수"},
    {"그룹": True, "반": 2, "번호": "07", "이름": "권민준 "},
    {"반": "", "번호": "", "이름": "권민서"},
]
JOIN = [
    {"그룹": 2.0, "반": 1, "번호": 1, "이름": "김민수"},
    {"그룹": 2, "반": 1, "번호": 3, "이름": "다른이름"},
    {"그룹": None, "반": 9, "이름": "없는학생"},
]


def entry(group, matches, student_position=None, placed=None):
    return {"group": group, "matches": matches, "placed": placed, "student": student_position}


class GroupStatusTest(ServerTestCase):
    def test_entries_grouped_and_matched_as_the_engine_does(self):
        use_roster(self.server, ROSTER)
        self.server.post("/api/sep_data", SEP)
        self.server.post("/api/join_data", JOIN)
        before = workdir_files(self.server)
        reply = self.server.get("/api/group_status")
        assert_wire_form(self, reply)
        self.assertEqual(reply.json, {
            "sep": {
                # 1 and True are one group, "1" another; both show as "1".
                "groups": [{"label": "1", "entries": [0, 2]}, {"label": "1", "entries": [1]}],
                "entries": [entry(0, 1, 0), entry(1, 2), entry(0, 1, 1), entry(None, 1, 0)],
            },
            "join": {
                # 반 and 번호 given: the name has to agree too.
                "groups": [{"label": "2.0", "entries": [0, 1]}],
                "entries": [entry(0, 1, 2), entry(0, 0), entry(None, 0)],
            },
        })
        self.assertEqual(workdir_files(self.server), before)

    def test_members_of_an_earlier_roster_match_nobody(self):
        use_roster(self.server, ROSTER)
        self.server.post("/api/sep_data", SEP[:2])
        use_roster(self.server, [student(5, 1, "새학생")])
        self.assertEqual(self.server.get("/api/group_status").json["sep"]["entries"],
                         [entry(0, 0), entry(1, 0)])

    def test_empty_lists_and_the_frame(self):
        empty = {"entries": [], "groups": []}
        self.assertEqual(self.server.get("/api/group_status").json, {"sep": empty, "join": empty})
        self.assertEqual(self.server.post("/api/group_status", {}).status, 405)
        self.assertEqual(
            self.server.get("/api/group_status", headers={"Host": "evil.example:7297"}).status, 403)


class PlacedTest(ServerTestCase):
    # 권민서 and 김민수 (2반 2번) are not in name order in their class; 김민수
    # (1반 1번) is on the roster but in no class.
    CLASSES = [[ROSTER[3], ROSTER[0]], [ROSTER[1]]]

    def prepare_workdir(self, workdir):
        write_assignment_cache(workdir, self.CLASSES)

    def placed_rows(self, kind):
        """(배정학급, 이름, 기존반, 기존번호) of the row each entry's "placed" points at."""
        rows = self.server.get("/api/init").json["result"]["list"]
        entries = self.server.get("/api/group_status").json[kind]["entries"]
        return [None if e["placed"] is None else
                tuple(rows[e["placed"]][k] for k in ("배정학급", "이름", "기존반", "기존번호"))
                for e in entries]

    def test_each_entry_points_at_the_row_of_the_placed_student_it_names(self):
        use_roster(self.server, ROSTER)
        self.server.post("/api/sep_data", [
            {"그룹": 1, "반": "", "번호": "", "이름": "권민서"},  # by name
            {"그룹": 1, "반": "02", "번호": 7.0, "이름": "권민준"},  # by identity and name
            {"그룹": 2, "반": "", "번호": "", "이름": "김민수"},  # one of the two is placed
            {"그룹": 2, "반": 1, "번호": 1, "이름": "김민수"},  # on the roster, not placed
            {"그룹": 2, "반": 2, "번호": 7, "이름": "다른이름"},  # identity without its name
        ])
        self.assertEqual(self.placed_rows("sep"), [
            ("1반", "권민서", "1", "3"), ("2반", "권민준", "2", "7"),
            ("1반", "김민수", "2", "2"), None, None])
        self.assertEqual([e["matches"] for e in
                          self.server.get("/api/group_status").json["sep"]["entries"]],
                         [1, 1, 2, 1, 0])

        # The row follows the student through a move, and a namesake placed too
        # makes the name ambiguous.
        self.server.post("/api/move_student", {"name": "권민서", "from": 1, "to": 2})
        self.assertEqual(self.placed_rows("sep")[:3], [
            ("2반", "권민서", "1", "3"), ("2반", "권민준", "2", "7"), ("1반", "김민수", "2", "2")])
        self.server.post("/api/undo", {})
        write_assignment_cache(self.server.workdir, [ROSTER[2:], ROSTER[:2]])
        self.assertEqual(self.placed_rows("sep")[2:4], [None, ("1반", "김민수", "1", "1")])


if __name__ == "__main__":
    unittest.main()

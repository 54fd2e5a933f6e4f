"""GET /api/score_status: the students of the loaded roster whose score the
assignment cannot read, by the assignment's own rule."""

import unittest
from itertools import zip_longest

from endpoint_fixtures import student, workdir_files
from harness import ServerTestCase
from service_support import assert_wire_form, use_roster

READABLE = [90, 90.5, "85", " 85 ", "８５", "1_000", "-3", "1e2", True, None]
UNREADABLE = ["팔십", "", " ", "85점", "nan", "inf", "1__0", "８５점"]
GAP = object()


def with_score(number, score):
    record = student(1, number, f"학생{number}")
    if score is None:
        del record["성적"]  # no score at all counts 0
    else:
        record["성적"] = score
    return record


class ScoreStatusTest(ServerTestCase):
    def test_marks_exactly_the_scores_that_stop_an_assignment(self):
        # Readable and unreadable scores by turns.
        scores = [s for pair in zip_longest(READABLE, UNREADABLE, fillvalue=GAP) for s in pair
                  if s is not GAP]
        roster = [with_score(number, score) for number, score in enumerate(scores, start=1)]
        use_roster(self.server, roster)
        before = workdir_files(self.server)
        reply = self.server.get("/api/score_status")
        assert_wire_form(self, reply)
        flagged = reply.json["unreadable"]
        self.assertEqual([roster[i]["성적"] for i in flagged], UNREADABLE)
        self.assertEqual(workdir_files(self.server), before)

        refused = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertEqual((refused["ok"], refused["msg"]),
                         (False, "성적 값이 숫자가 아닙니다: '팔십'"))
        use_roster(self.server, [s for i, s in enumerate(roster) if i not in flagged])
        self.assertEqual(self.server.get("/api/score_status").json, {"unreadable": []})
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 2}).json["ok"], True)

    def test_empty_roster_and_the_frame(self):
        self.assertEqual(self.server.get("/api/score_status").json, {"unreadable": []})
        self.assertEqual(self.server.post("/api/score_status", {}).status, 405)
        self.assertEqual(
            self.server.get("/api/score_status", headers={"Host": "evil.example:7297"}).status, 403)


if __name__ == "__main__":
    unittest.main()

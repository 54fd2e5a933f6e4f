"""GET /api/class_figures: the figures the page shows beside the statistics of
each class, decided by the service: boys, girls and others, the former-class
mix and the score spread with the same verdict as verification."""

import unittest

from endpoint_fixtures import student, workdir_files, write_assignment_cache
from harness import ServerTestCase
from service_support import assert_wire_form


def scored(ban, score, gender="남", name="학생"):
    return student(ban, 1, name, gender, score)


class ClassFiguresTest(ServerTestCase):
    def figures_of(self, classes):
        write_assignment_cache(self.server.workdir, classes)
        self.server.get("/api/init")
        before = workdir_files(self.server)
        reply = self.server.get("/api/class_figures")
        assert_wire_form(self, reply)
        self.assertEqual(workdir_files(self.server), before)
        return reply.json

    def test_genders_and_former_mix_of_each_class(self):
        figures = self.figures_of([
            [scored("03", 80, "남"), scored(3.0, 80, "여"), scored(3, 80, "여 "), scored(1, 80, "F")],
            [scored(1, 80, "남"), scored("", 80, "")],
        ])
        self.assertEqual(figures["classes"], [
            {"boys": 1, "girls": 1, "others": 2, "beyond_limit": False,
             "former_mix": {"former_class": "3", "count": 3, "share": 2}},
            {"boys": 1, "girls": 0, "others": 1, "beyond_limit": False,
             "former_mix": {"former_class": "1", "count": 1, "share": 1}},
        ])
        # The statistics row keeps its own count: every student not a boy is in "여".
        stats = self.server.get("/api/init").json["result"]["stats"]
        self.assertEqual([(row["남"], row["여"]) for row in stats], [(1, 3), (1, 1)])

    def test_spread_and_verdict_are_verifications(self):
        cases = [
            # class scores -> difference, exceeds, beyond_limit of each class
            ([[80.04], [65]], "15.0", True, [True, False]),
            ([[70.06], [70.04]], "0.0", False, [False, False]),
            ([[85.25], [70.0], [72.5]], "15.2", True, [True, False, False]),
            ([[], []], "0", False, [False, False]),
        ]
        for classes, difference, exceeds, beyond in cases:
            with self.subTest(classes=classes):
                figures = self.figures_of([[scored(1, s) for s in scores] for scores in classes])
                spread = figures["spread"]
                self.assertEqual((spread["difference"], spread["exceeds_limit"], spread["limit"]),
                                 (difference, exceeds, 15))
                self.assertEqual([c["beyond_limit"] for c in figures["classes"]], beyond)
                report = self.server.get("/api/verify").json
                spread_texts = [t for t in report["warnings"] + report["successes"] if "성적 편차" in t]
                self.assertIn(f"{difference}점", spread_texts[0])
                self.assertEqual(bool(report["warnings"]), exceeds)

    def test_no_assignment_and_the_frame(self):
        self.assertEqual(self.server.get("/api/class_figures").json, {"classes": [], "spread": None})
        self.assertEqual(self.server.post("/api/class_figures", {}).status, 405)
        self.assertEqual(
            self.server.get("/api/class_figures", headers={"Host": "evil.example:7297"}).status, 403)


if __name__ == "__main__":
    unittest.main()

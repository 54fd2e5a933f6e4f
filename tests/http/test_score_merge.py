"""Merging the scores of a second file into the roster over HTTP: a preview of
how the file's rows match the roster (the open dialog is a stub zenity first
on the server's PATH), then the merge the teacher confirmed, kept through the
assignment's re-read of the roster file, across a restart too."""

import json
import shutil
import tempfile
import unittest
from pathlib import Path

import openpyxl

from endpoint_fixtures import read_state_file, write_roster_cache
from harness import ServerTestCase, make_zenity_stub, zenity_calls
from service_support import assert_wire_form

SCORE_FILTERS = [
    "--file-filter=성적 파일 (*.xlsx, *.xls, *.csv, *.txt, *.ods) | *.[xX][lL][sS][xX] "
    "*.[xX][lL][sS][mM] *.[xX][lL][sS] *.[cC][sS][vV] *.[tT][xX][tT] *.[oO][dD][sS]",
    "--file-filter=모든 파일 | *",
]
HEADER = ["반", "번호", "이름", "성별", "성적"]
ROSTER = [
    [1, 1, "김민준", "남", 0],
    [1, 2, "이서연", "여", 0],
    [2, 1, "박도윤", "남", 0],
    [2, 2, "최하은", "여", 0],
]
# 학번 and 총점 as the score system gives them: one name differs, one student
# is missing, one row is nobody on the roster.
SCORES = [
    ["2학기 성적 일람표"],
    [],
    ["학번", "성명", "국어", "총점"],
    [10101, "김민준", 90, 271],
    [10102, "이서윤", 80, 250],
    [10201, "박 도윤", 70, 199],
    [10203, "정시우", 60, 180],
]


def workbook(path, rows, title="Sheet"):
    book = openpyxl.Workbook()
    book.active.title = title
    for row in rows:
        book.active.append(row)
    book.save(path)
    return path


class ScoreMergeTest(ServerTestCase):
    def setUp(self):
        self.out = Path(tempfile.mkdtemp(prefix="hakgeup-scores-"))
        self.addCleanup(shutil.rmtree, self.out, True)
        self.roster_file = workbook(self.out / "명단.xlsx", [HEADER, *ROSTER], "성적기초자료")
        workbook(self.out / "성적.xlsx", SCORES)
        workbook(self.out / "twice.csv", [])
        (self.out / "twice.csv").write_text("반,번호,이름,총점\n1,1,김민준,90\n1,1,김민준,80\n")
        super().setUp()

    def prepare_workdir(self, workdir):
        students = [dict(zip(HEADER, row)) for row in ROSTER]
        write_roster_cache(workdir, students, file_path=str(self.roster_file))

    def preview(self, name):
        make_zenity_stub(self.bin_dir, f"{self.out / name}\n")
        reply = self.server.post("/api/import/scores/preview", {})
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json

    def apply(self, choices):
        reply = self.server.post("/api/import/scores/apply", {"choices": choices})
        self.assertEqual(reply.status, 200, reply.body)
        return reply

    def scores_on_roster(self):
        return [(s["이름"], s["성적"]) for s in self.server.get("/api/init").json["student_list"]]

    def test_preview_lists_the_matched_and_the_unmatched_and_changes_nothing(self):
        before = self.server.read_file("student_cache.json")
        scores = self.preview("성적.xlsx")["scores"]
        self.assertEqual(zenity_calls(self.bin_dir)[0][1:2], ["--title=성적 파일 선택"])
        self.assertEqual(zenity_calls(self.bin_dir)[0][-2:], SCORE_FILTERS)
        self.assertEqual((scores["file"], scores["header_note"], scores["score_column"]),
                         ("성적.xlsx", "3행을 열 제목으로 읽었습니다", "총점"))
        self.assertEqual(scores["counts"], {"rows": 4, "matched": 2, "name_mismatch": 1,
                                            "roster_only": 1, "file_only": 1})
        self.assertEqual(scores["name_mismatch"], [{"반": 1, "번호": 2, "roster_name": "이서연",
                                                    "file_name": "이서윤", "place": "5행"}])
        self.assertEqual(scores["roster_only"], [{"반": 2, "번호": 2, "이름": "최하은", "성적": 0}])
        self.assertEqual(scores["file_only"], [{"반": 2, "번호": 3, "이름": "정시우", "성적": 180,
                                                "place": "7행"}])
        self.assertEqual(scores["errors"], [])
        self.assertEqual(self.server.read_file("student_cache.json"), before)

    def test_merged_scores_end_the_assignment_and_survive_the_re_read_and_a_restart(self):
        self.server.post("/api/assign", {"num_classes": 2})
        choices = self.preview("성적.xlsx")["scores"]["choices"]
        reply = self.apply(choices)
        assert_wire_form(self, reply)
        self.assertEqual(sorted(reply.json), ["data", "filename", "ok"])
        self.assertEqual(reply.json["filename"], "명단.xlsx")
        merged = [("김민준", 271), ("이서연", 0), ("박도윤", 199), ("최하은", 0)]
        self.assertEqual([(s["이름"], s["성적"]) for s in reply.json["data"]], merged)
        self.assertIsNone(self.server.get("/api/init").json.get("result"))
        self.assertEqual(len(read_state_file(self.server, "student_cache.json")["merged_scores"]), 2)

        # A second score file merged later changes one more student and keeps the first merge.
        workbook(self.out / "국어.xlsx", [["반", "번호", "이름", "평균"], [2, 2, "최하은", 88.5]])
        self.apply(self.preview("국어.xlsx")["scores"]["choices"])
        merged[3] = ("최하은", 88.5)

        self.server.restart()
        self.assertEqual(self.scores_on_roster(), merged)
        reply = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertIsNone(reply.get("roster_notice"), reply)
        placed = {row["이름"]: row["성적"] for row in reply["result"]["list"]}
        self.assertEqual(placed, dict(merged))

        # A roster loaded anew has no merged scores: they belonged to the roster before.
        make_zenity_stub(self.bin_dir, f"{self.roster_file}\n")
        self.server.post("/api/load_excel", {})
        self.assertNotIn("merged_scores", read_state_file(self.server, "student_cache.json"))
        self.assertEqual({score for _, score in self.scores_on_roster()}, {0})

    def test_a_score_file_that_cannot_be_merged_changes_nothing(self):
        before = self.server.read_file("student_cache.json")
        reply = self.server.post("/api/import/scores/apply", {"choices": {}}).json
        self.assertEqual(reply["code"], "no_previewed_file")
        scores = self.preview("twice.csv")["scores"]
        self.assertEqual(scores["errors"], [{"msg": "같은 반·번호의 학생이 두 번 있습니다: 1반 1번 (2행)",
                                             "places": ["3행"]}])
        reply = self.apply(scores["choices"]).json
        self.assertEqual((reply["ok"], reply["code"]), (False, "user_error"))
        self.assertIn("같은 반·번호의 학생이 두 번 있습니다", reply["msg"])

        choices = self.preview("성적.xlsx")["scores"]["choices"]
        choices["columns"]["성적"] = None
        reply = self.server.post("/api/import/scores/preview", {"choices": choices}).json
        self.assertEqual(reply["scores"]["errors"][0]["msg"],
                         "성적 열이 없습니다. 성적(총점·평균·석차 등) 열을 골라 주세요")
        self.assertEqual(self.apply(choices).json["code"], "user_error")

        make_zenity_stub(self.bin_dir, "", 1)
        reply = self.server.post("/api/import/scores/preview", {}).json
        self.assertEqual(reply, {"ok": False, "msg": "파일을 선택하지 않았습니다."})
        self.assertEqual(self.server.read_file("student_cache.json"), before)


class ScoreMergeWithoutRosterTest(ServerTestCase):
    def test_without_a_roster_there_is_nothing_to_merge_into(self):
        for path, body in [("/api/import/scores/preview", {}),
                           ("/api/import/scores/apply", {"choices": {}})]:
            with self.subTest(path=path):
                reply = self.server.post(path, body).json
                self.assertEqual((reply["ok"], reply["code"]), (False, "no_roster"))
                self.assertIn("명단을 먼저 불러온 뒤", reply["msg"])


if __name__ == "__main__":
    unittest.main()

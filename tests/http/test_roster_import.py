"""Importing roster files of the shapes teachers have over HTTP: a preview
through the open dialog (a stub zenity first on the server's PATH), then the
roster read by the choices the page sends back, and read again by them before
an assignment, across a restart too."""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

import openpyxl

from endpoint_fixtures import read_state_file, write_roster_cache
from harness import REPO, ServerTestCase, make_zenity_stub, zenity_calls
from service_support import assert_wire_form

sys.path.insert(0, str(REPO / "tests" / "import"))
import roster_shapes  # noqa: E402

ROSTER_FILTERS = [
    "--file-filter=명단 파일 (*.xlsx, *.xls, *.csv, *.txt, *.ods) | *.[xX][lL][sS][xX] "
    "*.[xX][lL][sS][mM] *.[xX][lL][sS] *.[cC][sS][vV] *.[tT][xX][tT] *.[oO][dD][sS]",
    "--file-filter=모든 파일 | *",
]
OLD_ROSTER = [{"반": 1, "번호": 1, "이름": "김철수", "성별": "남", "성적": 80}]


class RosterImportTest(ServerTestCase):
    def setUp(self):
        self.out = Path(tempfile.mkdtemp(prefix="hakgeup-import-"))
        self.addCleanup(shutil.rmtree, self.out, True)
        self.shapes = roster_shapes.make_shapes(self.out)
        super().setUp()

    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, OLD_ROSTER, file_path="/old/명단.xlsx")

    def preview(self, name):
        make_zenity_stub(self.bin_dir, f"{self.out / name}\n")
        reply = self.server.post("/api/import/preview", {})
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json

    def apply(self, choices):
        reply = self.server.post("/api/import/apply", {"choices": choices})
        self.assertEqual(reply.status, 200, reply.body)
        return reply

    def test_preview_tells_what_it_understood_and_changes_nothing(self):
        before = self.server.read_file("student_cache.json")
        reply = self.preview("title_rows.xlsx")
        self.assertEqual(zenity_calls(self.bin_dir)[0][1:2], ["--title=학생 명단 파일 선택"])
        self.assertEqual(zenity_calls(self.bin_dir)[0][-2:], ROSTER_FILTERS)
        preview = reply["preview"]
        self.assertEqual(preview["header_note"], "4행을 열 제목으로 읽었습니다")
        self.assertEqual((preview["counts"]["students"], preview["counts"]["남"],
                          preview["counts"]["여"]), (24, 12, 12))
        self.assertEqual([c["header"] for c in preview["columns"]][:3], ["반", "번호", "성명"])
        self.assertEqual((len(preview["head"]), len(preview["tail"])), (5, 3))
        self.assertEqual(preview["choices"]["columns"]["이름"], 2)
        self.assertFalse(preview["plain_form"])
        self.assertEqual(self.server.read_file("student_cache.json"), before)

    def test_applied_choices_load_the_roster_as_the_roster_load_does_and_stay_with_it(self):
        choices = self.preview("student_id.xlsx")["preview"]["choices"]
        reply = self.apply(choices)
        assert_wire_form(self, reply)
        self.assertEqual(sorted(reply.json), ["data", "filename", "ok"])
        self.assertEqual(reply.json["filename"], "student_id.xlsx")
        self.assertEqual([(r["반"], r["번호"], r["이름"]) for r in reply.json["data"]],
                         [s[:3] for s in roster_shapes.STUDENTS])
        cache = read_state_file(self.server, "student_cache.json")
        self.assertEqual(cache["import_choices"], choices)
        self.assertEqual(cache["file_path"], str(self.out / "student_id.xlsx"))

        # The file changes, the server restarts: the assignment reads it by the same choices.
        book = openpyxl.load_workbook(self.out / "student_id.xlsx")
        book.active.append([10309, "새학생", "여", 77])
        book.save(self.out / "student_id.xlsx")
        self.server.restart()
        result = self.server.post("/api/assign", {"num_classes": 3}).json["result"]
        placed = [s for c in result["classes"] for s in c]
        self.assertEqual(len(placed), 25)

    def test_a_changed_column_is_previewed_and_applied(self):
        choices = self.preview("gender_words.xlsx")["preview"]["choices"]
        choices["columns"]["성적"] = None
        preview = self.server.post("/api/import/preview", {"choices": choices}).json["preview"]
        self.assertTrue(any("성적 열이 없어" in w["msg"] for w in preview["warnings"]))
        data = self.apply(choices).json["data"]
        self.assertEqual({r["성적"] for r in data}, {0})

    def test_refusals_change_nothing(self):
        before = self.server.read_file("student_cache.json")
        reply = self.server.post("/api/import/apply", {"choices": {}}).json
        self.assertEqual(reply["code"], "no_previewed_file")
        choices = self.preview("title_rows.xlsx")["preview"]["choices"]
        cases = [
            ({**choices, "columns": {**choices["columns"], "성별": 0}}, "user_error", "성별을 읽을 수 없습니다"),
            ({**choices, "sheets": ["없는시트"]}, "user_error", "없는시트"),
            ({**choices, "header_row": 0}, "user_error", "설정이 잘못되었습니다"),
        ]
        for asked, code, message in cases:
            with self.subTest(message=message):
                reply = self.apply(asked).json
                self.assertEqual((reply["ok"], reply["code"]), (False, code))
                self.assertIn(message, reply["msg"])
        make_zenity_stub(self.bin_dir, "", 1)
        reply = self.server.post("/api/import/preview", {}).json
        self.assertEqual(reply, {"ok": False, "msg": "파일을 선택하지 않았습니다."})
        self.assertEqual(self.server.read_file("student_cache.json"), before)


if __name__ == "__main__":
    unittest.main()

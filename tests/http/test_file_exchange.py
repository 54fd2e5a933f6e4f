"""Loading a roster, saving the template and saving the result over HTTP, each
through the stand-alone dialog (a stub zenity first on the server's PATH)."""

import json
import os
import shutil
import tempfile
import unittest
from pathlib import Path
from unittest import mock

import openpyxl

from endpoint_fixtures import (ROSTER_HEADERS, read_state_file, student, workdir_files,
                               write_assignment_cache, write_roster_cache,
                               write_roster_workbook, write_state_file)
from harness import (BUILD_DIR, REPO, SERVER_BINARY, ServerTestCase, make_zenity_stub,
                     program_path, zenity_calls, zenity_only)
from service_support import assert_wire_form

EXCEL_FILTER = "--file-filter=Excel Files | *.[xX][lL][sS][xX]"
OLD_ROSTER = [student(1, 1, "김철수"), student(1, 2, "이영희", "여")]
SEP = [{"그룹": 1, "반": 1, "번호": 1, "이름": "김철수"}]


class FileExchangeTestCase(ServerTestCase):
    """A roster, an assignment of 3 classes with one undo step and a separation
    list; the server's home folder has a documents folder named "문서"."""

    def setUp(self):
        self.out = Path(tempfile.mkdtemp(prefix="hakgeup-out-"))
        self.addCleanup(shutil.rmtree, self.out, True)
        home = self.out / "home"
        self.documents = home / "문서"
        self.documents.mkdir(parents=True)
        (home / ".config").mkdir()
        (home / ".config" / "user-dirs.dirs").write_text('XDG_DOCUMENTS_DIR="$HOME/문서"\n')
        environment = mock.patch.dict(os.environ, {"HOME": str(home)})
        environment.start()
        self.addCleanup(environment.stop)
        os.environ.pop("XDG_CONFIG_HOME", None)
        super().setUp()

    def prepare_workdir(self, workdir):
        write_roster_cache(workdir, OLD_ROSTER, file_path="/old/명단.xlsx")
        write_assignment_cache(workdir, [[OLD_ROSTER[0]], [OLD_ROSTER[1]], []],
                               history=[[OLD_ROSTER, [], []]])
        write_state_file(workdir, "sep_config.json", SEP)

    def answer(self, path, exit_status=0):
        """The stub dialog answers `path` as zenity does, with a final line feed."""
        make_zenity_stub(self.bin_dir, f"{path}\n" if path else "", exit_status)

    def post(self, path):
        reply = self.server.post(path, b"")  # as the page does: an empty body
        self.assertEqual(reply.status, 200, reply.body)
        return reply.json


class LoadExcelTest(FileExchangeTestCase):
    def test_load_ends_the_assignment_and_keeps_groups_and_class_count(self):
        folder = self.out / "새 폴더"
        folder.mkdir()
        rows = [(2, 1, "박민수", "남", 88.5), (2, 2, "최지우", "여", 92)]
        path = write_roster_workbook(folder / "명단.xlsx", rows)
        self.answer(path)
        reply = self.post("/api/load_excel")
        self.assertEqual(reply["ok"], True)
        self.assertEqual(reply["filename"], "명단.xlsx")
        self.assertEqual(reply["data"], [dict(zip(ROSTER_HEADERS, row)) for row in rows])
        self.assertEqual(zenity_calls(self.bin_dir),
                         [["--file-selection", "--title=학생기초자료 엑셀 파일 선택",
                           f"--filename={self.documents}/", EXCEL_FILTER]])

        self.assertIsNone(self.server.read_file("assign_result_cache.json"))
        cache = read_state_file(self.server, "student_cache.json")
        self.assertEqual((cache["file_path"], cache["student_list"]), (path, reply["data"]))
        init = self.server.get("/api/init").json
        self.assertEqual((init["result"], init["num_classes"], init["filename"], init["sep_data"]),
                         (None, 3, "명단.xlsx", SEP))
        undo = self.server.post("/api/undo", b"").json
        self.assertEqual((undo["remaining"], undo["result"]["classes"]), (0, []))

    def test_replies_that_carry_the_roster_or_the_result_stay_exact_as_they_change(self):
        rows = [(2, 1, "박\"민수", "남", 88.5), (2, 2, "최\n지우", "여", 92), (3, 1, "정하늘", "여", 75)]
        self.answer(write_roster_workbook(self.out / "명단.xlsx", rows))
        load = self.server.post("/api/load_excel", b"")
        assert_wire_form(self, load)
        first_init = self.server.get("/api/init")
        assert_wire_form(self, first_init)
        self.assertEqual(first_init.json["student_list"], load.json["data"])
        self.assertEqual(self.server.get("/api/init").body, first_init.body)

        assign = self.server.post("/api/assign", {"num_classes": 2}).json
        self.assertEqual(self.server.get("/api/init").json["result"], assign["result"])
        name = assign["result"]["classes"][0][0]
        move = self.server.post("/api/move_student", {"name": name, "from": 1, "to": 2}).json
        init = self.server.get("/api/init")
        assert_wire_form(self, init)
        self.assertEqual(init.json["result"], move["result"])

        self.answer(write_roster_workbook(self.out / "새명단.xlsx", rows[:1]))
        load = self.server.post("/api/load_excel", b"")
        init = self.server.get("/api/init")
        assert_wire_form(self, init)
        self.assertEqual((init.json["student_list"], init.json["result"]), (load.json["data"], None))

    @zenity_only
    def test_no_path_and_failed_reads_change_nothing(self):
        unnamed = write_roster_workbook(self.out / "이름없음.xlsx", [(1, 1, "", "남", 90)])
        headers_only = write_roster_workbook(self.out / "빈명단.xlsx", [])
        not_a_workbook = self.out / "메모.xlsx"
        not_a_workbook.write_text("엑셀 파일이 아닙니다")
        missing = str(self.out / "없는파일.xlsx")
        cases = [
            ("", 1, "파일을 선택하지 않았습니다."),
            ("", 0, "파일을 선택하지 않았습니다."),
            (unnamed, 0, "엑셀 파일에서 학생 명단을 읽어올 수 없습니다."),
            (headers_only, 0, "엑셀 파일에서 학생 명단을 읽어올 수 없습니다."),
            (missing, 0, f"엑셀 파일을 찾을 수 없습니다: {missing}"),
            (str(not_a_workbook), 0, None),  # the reader's own wording
        ]
        before = workdir_files(self.server)
        for path, exit_status, msg in cases:
            with self.subTest(path=path, exit_status=exit_status):
                self.answer(path, exit_status)
                reply = self.post("/api/load_excel")
                self.assertEqual(reply["ok"], False)
                if msg is None:
                    self.assertTrue(reply["msg"])
                else:
                    self.assertEqual(reply["msg"], msg)
                self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.stdout(), "")
        # Every failed read is reported on the error stream, also one whose
        # text the reply shows.
        self.assertIn(f"api_load_excel: hakgeup::UserError: 엑셀 파일을 찾을 수 없습니다: {missing}",
                      self.server.stderr())

    def test_failed_dialog_is_reported_and_answers_as_a_cancel(self):
        self.answer("/tmp/never.xlsx", exit_status=5)
        reply = self.post("/api/load_excel")
        self.assertEqual(reply, {"ok": False, "msg": "파일을 선택하지 않았습니다."})
        self.assertEqual(self.server.stdout(), "[Open Dialog Error] zenity가 상태 5(으)로 끝났습니다.\n")


TRIAL_ROSTER = BUILD_DIR / "체험용_학생명단.xlsx"


class PageRefusalsTest(FileExchangeTestCase):
    """The refusals without a code that the page tells apart by their fixed
    text, as its table lists them (tests/shared/uncoded_refusals.json)."""

    def test_each_refusal_of_the_table_in_its_situation(self):
        cases = json.loads((REPO / "tests/shared/uncoded_refusals.json").read_text(encoding="utf-8"))
        situations = {
            "the dialog is closed": ("", 1),
            "the workbook holds no student": (write_roster_workbook(self.out / "빈명단.xlsx", []), 0),
        }
        for case in cases:
            with self.subTest(**case):
                self.answer(*situations[case["when"]])
                self.assertEqual(self.post(case["path"]), {"ok": False, "msg": case["msg"]})


class LoadTrialRosterTest(FileExchangeTestCase):
    def test_trial_roster_loads_without_a_dialog_as_a_pick_of_it_would(self):
        trial = self.server.post("/api/load_excel", {"trial": True})
        self.assertEqual(zenity_calls(self.bin_dir), [])
        self.assertEqual((trial.json["ok"], len(trial.json["data"]), trial.json["filename"]),
                         (True, 100, "체험용_학생명단.xlsx"))
        cache = read_state_file(self.server, "student_cache.json")
        self.assertEqual(cache["file_path"], program_path(TRIAL_ROSTER))
        self.assertIsNone(self.server.read_file("assign_result_cache.json"))
        self.assertEqual(read_state_file(self.server, "sep_config.json"), SEP)

        self.answer(str(TRIAL_ROSTER))
        picked = self.server.post("/api/load_excel", b"")
        self.assertEqual(picked.body, trial.body)
        self.assertEqual(read_state_file(self.server, "student_cache.json"), cache)

    def test_other_bodies_ask_the_dialog_as_before(self):
        bodies = [(b"", None), ({}, None), ({"trial": False}, None), ({"trial": 1}, None),
                  ({"trial": "true"}, None), ([True], None), (b'{"trial": true', None),
                  (b'{"trial": true}', "text/plain")]
        self.answer("", 1)
        for calls, (body, content_type) in enumerate(bodies, start=1):
            with self.subTest(body=body, content_type=content_type):
                reply = self.server.post("/api/load_excel", body, content_type=content_type)
                self.assertEqual(reply.status, 200)
                self.assertEqual(reply.json, {"ok": False, "msg": "파일을 선택하지 않았습니다."})
                self.assertEqual(len(zenity_calls(self.bin_dir)), calls)


class DownloadTemplateTest(FileExchangeTestCase):
    def test_blank_form_is_copied_where_chosen(self):
        self.answer(str(self.out / "양식"))
        before = workdir_files(self.server)
        reply = self.post("/api/download_template")
        written = self.out / "양식.xlsx"
        self.assertEqual(reply, {"ok": True, "path": str(written)})
        self.assertEqual(zenity_calls(self.bin_dir), [[
            "--file-selection", "--save", "--title=학생기초자료 양식 저장",
            f"--filename={self.documents}/학생기초자료_양식.xlsx", EXCEL_FILTER]])
        self.assertEqual(written.read_bytes(), (BUILD_DIR / "학생기초자료.xlsx").read_bytes())
        self.assertEqual(workdir_files(self.server), before)

    def test_without_the_shipped_rosters(self):
        """The template is generated; the trial roster is reported missing."""
        resources = self.out / "resources"
        resources.mkdir()
        shutil.copy2(SERVER_BINARY, resources / "hakgeup-server")
        (resources / "static").symlink_to(BUILD_DIR / "static")
        with mock.patch("harness.SERVER_BINARY", resources / "hakgeup-server"):
            self.server.restart()
        written = self.out / "양식.xlsx"
        self.answer(str(written))
        self.assertEqual(self.post("/api/download_template"), {"ok": True, "path": str(written)})
        sheet = openpyxl.load_workbook(written)["성적기초자료"]
        self.assertEqual([row[2] for row in sheet.iter_rows(values_only=True)],
                         ["이름", "김철수", "이영희", "박민수"])

        before = workdir_files(self.server)
        trial = resources.resolve() / "체험용_학생명단.xlsx"
        self.assertEqual(self.server.post("/api/load_excel", {"trial": True}).json,
                         {"ok": False, "msg": f"엑셀 파일을 찾을 수 없습니다: {trial}"})
        self.assertEqual(workdir_files(self.server), before)

    def test_cancel_and_unwritable_place(self):
        self.answer("", 1)
        self.assertEqual(self.post("/api/download_template"), {"ok": False, "msg": "취소되었습니다."})
        self.answer(str(self.out / "없는 폴더" / "양식.xlsx"))
        reply = self.post("/api/download_template")
        self.assertEqual(reply["ok"], False)
        self.assertTrue(reply["msg"])


def sheet_rows(path):
    book = openpyxl.load_workbook(path)
    return {name: list(book[name].iter_rows(values_only=True)) for name in book.sheetnames}


class SaveExcelTest(FileExchangeTestCase):
    def test_saved_workbook_shows_manual_changes(self):
        moved = self.server.post("/api/move_student", {"name": "김철수", "from": 1, "to": 3}).json
        self.assertEqual(moved["result"]["classes"], [[], ["이영희"], ["김철수"]])
        target = self.out / "결과.xlsx"
        self.answer(str(target))
        before = workdir_files(self.server)
        self.assertEqual(self.post("/api/save_excel"), {"ok": True, "path": str(target)})
        self.assertEqual(zenity_calls(self.bin_dir), [[
            "--file-selection", "--save", "--title=반배정 결과 엑셀 저장",
            f"--filename={self.documents}/반배정결과.xlsx", EXCEL_FILTER]])
        sheets = sheet_rows(target)
        self.assertEqual(list(sheets), ["전체편성", "1반", "2반", "3반", "편성통계"])
        self.assertEqual([row[2] for row in sheets["3반"]], ["이름", "김철수"])
        self.assertEqual(len(sheets["1반"]), 1)
        self.assertEqual(workdir_files(self.server), before)

    def test_dialogs_open_in_the_rosters_folder(self):
        """The folder of the roster loaded last; the trial roster's folder is
        the program's own, so the documents folder serves then."""
        folder = self.out / "2025 명단"
        folder.mkdir()
        self.answer(write_roster_workbook(folder / "명단.xlsx", [(1, 1, "박민수", "남", 88)]))
        self.assertEqual(self.post("/api/load_excel")["ok"], True)
        self.answer("", 1)
        self.post("/api/save_excel")
        self.post("/api/load_excel")
        self.assertEqual(self.server.post("/api/load_excel", {"trial": True}).json["ok"], True)
        self.post("/api/download_template")
        starts = [next(a for a in call if a.startswith("--filename="))
                  for call in zenity_calls(self.bin_dir)]
        self.assertEqual(starts, [f"--filename={self.documents}/", f"--filename={folder}/반배정결과.xlsx",
                                  f"--filename={folder}/",
                                  f"--filename={self.documents}/학생기초자료_양식.xlsx"])

    def test_class_sheets_follow_the_number_of_classes_after_a_load(self):
        self.answer(write_roster_workbook(self.out / "명단.xlsx", [(1, 1, "박민수", "남", 88)]))
        self.assertEqual(self.post("/api/load_excel")["ok"], True)
        target = self.out / "빈결과.xlsx"
        self.answer(str(target))
        self.assertEqual(self.post("/api/save_excel")["ok"], True)
        sheets = sheet_rows(target)
        self.assertEqual(list(sheets), ["전체편성", "1반", "2반", "3반", "편성통계"])
        for name in ("전체편성", "1반", "2반", "3반"):
            self.assertEqual(len(sheets[name]), 1, name)

    def test_the_result_is_never_saved_over_the_roster_file(self):
        """The next assignment reads the roster file again: a result there would
        become the roster. The same file under another spelling is refused too,
        and so is the place of a roster file that is gone."""
        folder = self.out / "명단 폴더"
        folder.mkdir()
        roster = write_roster_workbook(folder / "명단.xlsx", [(1, 1, "박민수", "남", 88)])
        self.answer(roster)
        self.assertEqual(self.post("/api/load_excel")["ok"], True)
        self.server.post("/api/assign", {"num_classes": 1})
        kept = Path(roster).read_bytes()
        for chosen in (roster, f"{folder}/../명단 폴더/./명단.xlsx"):
            self.answer(chosen)
            reply = self.server.post("/api/save_excel", b"")
            assert_wire_form(self, reply)
            self.assertEqual(reply.json["code"], "result_over_roster", chosen)
            self.assertIn("명단 파일 '명단.xlsx'에 덮어쓸 수 없습니다", reply.json["msg"])
            self.assertEqual(Path(roster).read_bytes(), kept)
        os.remove(roster)
        self.answer(roster)
        self.assertEqual(self.post("/api/save_excel")["code"], "result_over_roster")
        self.assertFalse(Path(roster).exists())
        self.answer(str(folder / "결과.xlsx"))
        self.assertEqual(self.post("/api/save_excel")["ok"], True)

    def test_cancel_and_unwritable_place(self):
        self.answer("", 1)
        self.assertEqual(self.post("/api/save_excel"), {"ok": False, "msg": "취소되었습니다."})
        self.answer(str(self.out / "없는 폴더" / "결과.xlsx"))
        reply = self.post("/api/save_excel")
        self.assertEqual(reply["ok"], False)
        self.assertTrue(reply["msg"])


if __name__ == "__main__":
    unittest.main()

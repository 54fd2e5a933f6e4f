"""Each shape of roster file is read to exactly the students it holds.

Usage: test_roster_shapes.py [--converted] <import_probe> <scratch folder>
With --converted the shapes are first converted to .xls and .ods by LibreOffice.
"""
import json
import pathlib
import shutil
import subprocess
import sys
import unittest

import openpyxl

import roster_shapes

ARGS = sys.argv[1:]
CONVERTED = bool(ARGS) and ARGS[0] == "--converted"
PROBE, FOLDER = ARGS[-2], pathlib.Path(ARGS[-1])
# The shapes LibreOffice converts: title rows, two header rows, merged 반, one sheet per class,
# totals, leavers (hidden, and named in 비고: .xls keeps no hidden rows for FreeXL to read).
CONVERTED_SHAPES = ["title_rows", "two_row_header", "merged_class", "sheet_per_class", "totals", "hidden_leavers"]


def probe(path):
    out = subprocess.run([PROBE, str(path)], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def five_fields(record):
    return tuple(record.get(key) for key in ("반", "번호", "이름", "성별", "성적"))


class ShapesTest(unittest.TestCase):
    maxDiff = None

    def assert_students(self, path, expected):
        read = probe(path)
        self.assertNotIn("refused", read, read.get("refused"))
        self.assertEqual(read["errors"], [])
        records = [five_fields(r) for r in read["records"]]
        self.assertEqual(records, expected)
        for record in read["records"]:
            for key in ("반", "번호", "성적"):
                self.assertIsInstance(record[key], (int, float), f"{key} of {record}")
        return read

    @unittest.skipIf(CONVERTED, "the converted shapes run apart")
    def test_every_shape_reads_its_students(self):
        for name, expected in roster_shapes.make_shapes(FOLDER).items():
            with self.subTest(shape=name):
                self.assert_students(FOLDER / name, expected)

    @unittest.skipIf(CONVERTED, "the converted shapes run apart")
    def test_set_aside_rows_are_named(self):
        roster_shapes.make_shapes(FOLDER)
        cases = {
            "totals.xlsx": {"10행": "total", "11행": "blank", "20행": "total", "21행": "blank",
                            "30행": "total", "31행": "blank", "32행": "total"},
            "hidden_leavers.xlsx": {"10행": "hidden", "27행": "hidden"},
        }
        for name, kinds in cases.items():
            with self.subTest(shape=name):
                read = probe(FOLDER / name)
                self.assertEqual({row["place"]: row["kind"] for row in read["set_aside"]}, kinds)
                self.assertTrue(read["warnings"])

    @unittest.skipIf(CONVERTED, "the converted shapes run apart")
    def test_header_and_split_are_told(self):
        roster_shapes.make_shapes(FOLDER)
        read = probe(FOLDER / "title_rows.xlsx")
        self.assertEqual(read["choices"]["header_row"], 4)
        self.assertEqual(read["choices"]["columns"]["이름"], 2)
        read = probe(FOLDER / "student_id.xlsx")
        self.assertEqual(read["id_samples"][0], "10101 → 1학년 1반 1번")
        read = probe(FOLDER / "sheet_per_class.xlsx")
        self.assertEqual(read["choices"]["sheets"], ["1반", "2반", "3반"])
        self.assertTrue(read["choices"]["class_from_sheet"])

    @unittest.skipIf(CONVERTED, "the converted shapes run apart")
    def test_faults_block_the_load_and_name_their_rows(self):
        def book(name, rows):
            wb = openpyxl.Workbook()
            for row in rows:
                wb.active.append(row)
            wb.save(FOLDER / name)
            return FOLDER / name

        FOLDER.mkdir(parents=True, exist_ok=True)
        header = roster_shapes.HEADER
        cases = [
            (book("duplicate.xlsx", [header, [1, 1, "가", "남", 80], [1, 1, "나", "여", 70]]),
             "같은 반·번호의 학생이 두 번 있습니다", ["3행"]),
            (book("blank_score.xlsx", [header, [1, 1, "가", "남", 80], [1, 2, "나", "여", None]]),
             "수식 결과가 저장되지 않았을 수 있습니다", ["3행"]),
            (book("gender.xlsx", [header, [1, 1, "가", "?", 80]]), "성별을 읽을 수 없습니다", ["2행"]),
            (book("no_class.xlsx", [["이름", "성별", "성적"], ["가", "남", 80]]),
             "반과 번호 열, 또는 학번 열이 없습니다", []),
            (book("bad_id.xlsx", [["학번", "이름", "성별", "성적"], [123456, "가", "남", 80]]),
             "학번을 학년·반·번호로 나눌 수 없습니다", ["2행"]),
        ]
        for path, message, places in cases:
            with self.subTest(file=path.name):
                errors = probe(path)["errors"]
                self.assertTrue(any(message in e["msg"] and e["places"] == places for e in errors), errors)

    @unittest.skipIf(CONVERTED, "the converted shapes run apart")
    def test_rank_column_becomes_a_score_that_keeps_the_order(self):
        FOLDER.mkdir(parents=True, exist_ok=True)
        wb = openpyxl.Workbook()
        for row in [["반", "번호", "이름", "성별", "석차"], [1, 1, "가", "남", 2], [1, 2, "나", "여", 1],
                    [1, 3, "다", "남", 3]]:
            wb.active.append(row)
        wb.save(FOLDER / "rank.xlsx")
        read = probe(FOLDER / "rank.xlsx")
        self.assertEqual([r["성적"] for r in read["records"]], [2, 3, 1])
        self.assertTrue(any("순위" in w["msg"] for w in read["warnings"]))

    @unittest.skipIf(CONVERTED, "the converted shapes run apart")
    def test_files_no_import_takes_are_refused_with_advice(self):
        FOLDER.mkdir(parents=True, exist_ok=True)
        (FOLDER / "web.xls").write_text("<html><body><table><tr><td>반</td></tr></table></body></html>")
        (FOLDER / "binary.xlsx").write_bytes(b"\x00\x01\x02garbage")
        self.assertIn("웹 페이지(HTML)", probe(FOLDER / "web.xls")["refused"])
        self.assertIn("파일이 아닙니다", probe(FOLDER / "binary.xlsx")["refused"])
        self.assertIn("찾을 수 없습니다", probe(FOLDER / "missing.xlsx")["refused"])

    @unittest.skipUnless(CONVERTED, "needs LibreOffice")
    def test_xls_and_ods_read_their_students(self):
        made = roster_shapes.make_shapes(FOLDER / "xlsx")
        for target in ("xls", "ods"):
            out = FOLDER / target
            out.mkdir(parents=True, exist_ok=True)
            sources = [str(FOLDER / "xlsx" / f"{shape}.xlsx") for shape in CONVERTED_SHAPES]
            subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{FOLDER}/profile",
                            "--convert-to", target, "--outdir", str(out), *sources],
                           check=True, capture_output=True, timeout=240)
            for shape in CONVERTED_SHAPES:
                with self.subTest(file=f"{shape}.{target}"):
                    self.assert_students(out / f"{shape}.{target}", made[f"{shape}.xlsx"])


if __name__ == "__main__":
    shutil.rmtree(FOLDER, ignore_errors=True)
    unittest.main(argv=[sys.argv[0], "-v"])

#!/usr/bin/python3
"""Reads the workbooks that write_example_workbooks writes with openpyxl, an
independent reader, and checks every sheet, style, width, height and value.

    check_written_workbooks.py WRITER OUTPUT_FOLDER
"""
import subprocess
import sys
import unittest

import openpyxl

WRITER, FOLDER = sys.argv[1], sys.argv[2]
CLASS_COLORS = ["E8956C", "80B5D8", "8FC495", "D4908F", "C4B56A", "A884C4", "6EC4C4", "C4A07A"]
RESULT_HEADERS = ["배정학급", "번호", "이름", "성별", "성적", "기존반"]
STATS_HEADERS = ["학급", "총원", "남", "여", "평균", "표준편차"]
LONG_NAME = "가" * 40


def rgb(color):
    return color.rgb[-6:]


def load(name):
    return openpyxl.load_workbook(f"{FOLDER}/{name}")


class ResultWorkbook(unittest.TestCase):
    def check_header_row(self, ws, headers, color):
        self.assertEqual([c.value for c in ws[1]], headers)
        for cell in ws[1]:
            self.assertEqual((cell.fill.patternType, rgb(cell.fill.fgColor)), ("solid", color))
            font = cell.font
            self.assertEqual((font.b, rgb(font.color), font.name, font.sz),
                             (True, "FFFFFF", "맑은 고딕", 11))
            self.assertEqual((cell.alignment.horizontal, cell.alignment.vertical),
                             ("center", "center"))
            for side in (cell.border.left, cell.border.right, cell.border.top, cell.border.bottom):
                self.assertEqual((side.style, rgb(side.color)), ("medium", "B8A898"))

    def check_data_rows(self, ws, name_column):
        for row in ws.iter_rows(min_row=2):
            for cell in row:
                fill = "FDF8F2" if cell.row % 2 == 0 else "F5EFE6"
                self.assertEqual((cell.fill.patternType, rgb(cell.fill.fgColor)), ("solid", fill))
                horizontal = "left" if cell.column == name_column else "center"
                self.assertEqual((cell.alignment.horizontal, cell.alignment.vertical),
                                 (horizontal, "center"))
                self.assertFalse(cell.font.b)
                for side in (cell.border.left, cell.border.right, cell.border.top,
                             cell.border.bottom):
                    self.assertEqual((side.style, rgb(side.color)), ("thin", "D4C5B0"))

    def check_sizes(self, ws, widths):
        self.assertEqual({k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
                         widths)
        heights = {r: d.height for r, d in ws.row_dimensions.items() if d.height is not None}
        self.assertEqual(heights, {1: 24, **{r: 20 for r in range(2, ws.max_row + 1)}})

    def test_sheets_in_order_with_tab_colours(self):
        book = load("result_4.xlsx")
        self.assertEqual(book.sheetnames, ["전체편성", "1반", "2반", "3반", "4반", "편성통계"])
        self.assertEqual(book.active.title, "전체편성")
        self.assertEqual([rgb(ws.sheet_properties.tabColor) for ws in book],
                         ["C4704A", *CLASS_COLORS[:4], "6B8F71"])
        book = load("result_empty_10.xlsx")
        self.assertEqual(book.sheetnames,
                         ["전체편성", *[f"{i}반" for i in range(1, 11)], "편성통계"])
        self.assertEqual([rgb(ws.sheet_properties.tabColor) for ws in book][9:11],
                         CLASS_COLORS[:2])
        self.assertEqual(load("result_0.xlsx").sheetnames, ["전체편성", "편성통계"])

    def test_student_sheets(self):
        book = load("result_4.xlsx")
        expected = {
            "전체편성": (5, {"A": 8, "B": 6, "C": 30, "D": 6, "E": 9, "F": 7}),
            "1반": (3, {"A": 8, "B": 6, "C": 7, "D": 6, "E": 9, "F": 7}),
            "2반": (1, {"A": 8, "B": 6, "C": 7, "D": 6, "E": 6, "F": 7}),
            "3반": (0, {"A": 8, "B": 6, "C": 6, "D": 6, "E": 6, "F": 7}),
            "4반": (1, {"A": 8, "B": 6, "C": 30, "D": 6, "E": 8, "F": 7}),
        }
        for index, (name, (rows, widths)) in enumerate(expected.items()):
            with self.subTest(sheet=name):
                ws = book[name]
                color = "C4704A" if index == 0 else CLASS_COLORS[index - 1]
                self.check_header_row(ws, RESULT_HEADERS, color)
                self.assertEqual(ws.max_row, rows + 1)
                self.check_data_rows(ws, name_column=3)
                self.check_sizes(ws, widths)
        first = [c.value for c in book["전체편성"][2]]
        self.assertEqual(first, ["1반", 1, "김철수", "남", 100, "1"])
        self.assertEqual([type(v) for v in first], [str, int, str, str, int, str])
        self.assertEqual(book["4반"]["C2"].value, LONG_NAME)
        self.assertEqual(book["2반"]["E2"].value, 0)

    def test_statistics_sheet(self):
        ws = load("result_4.xlsx")["편성통계"]
        self.check_header_row(ws, STATS_HEADERS, "6B8F71")
        self.check_data_rows(ws, name_column=None)
        self.assertEqual([[c.value for c in r] for r in ws.iter_rows(min_row=2)],
                         [["1반", 3, 2, 1, 94.5, 6], ["2반", 1, 0, 1, 0, 0],
                          ["3반", 0, 0, 0, 0, 0], ["4반", 1, 1, 0, 70.5, 0]])
        self.check_sizes(ws, {"A": 6, "B": 6, "C": 5, "D": 5, "E": 8, "F": 8})

    def test_every_sheet_prints_on_a4_one_page_wide_under_its_name_and_header_row(self):
        for name in ("result_4.xlsx", "result_empty_10.xlsx", "result_0.xlsx"):
            for ws in load(name):
                with self.subTest(book=name, sheet=ws.title):
                    setup = ws.page_setup
                    # An absent fitToWidth is 1 in the file format.
                    fit_width = 1 if setup.fitToWidth is None else setup.fitToWidth
                    self.assertEqual((setup.paperSize, setup.orientation, fit_width,
                                      setup.fitToHeight), (9, "portrait", 1, 0))
                    self.assertTrue(ws.sheet_properties.pageSetUpPr.fitToPage)
                    self.assertEqual((ws.print_title_rows, ws.print_title_cols), ("$1:$1", None))
                    header = ws.oddHeader
                    self.assertEqual((header.left.text, header.center.text, header.right.text),
                                     (None, "&A", None))

    def test_empty_result(self):
        book = load("result_empty_10.xlsx")
        for ws in book.worksheets[:-1]:
            self.assertEqual([[c.value for c in r] for r in ws.iter_rows()], [RESULT_HEADERS])
            self.check_sizes(ws, {"A": 8, "B": 6, "C": 6, "D": 6, "E": 6, "F": 7})
        stats = book["편성통계"]
        self.assertEqual(list(stats.iter_rows()), [])
        self.check_sizes(stats, {})


class RosterTemplate(unittest.TestCase):
    def test_generated_template(self):
        book = load("template.xlsx")
        self.assertEqual(book.sheetnames, ["성적기초자료"])
        ws = book.active
        self.assertEqual([[c.value for c in r] for r in ws.iter_rows()],
                         [["반", "번호", "이름", "성별", "성적"], [1, 1, "김철수", "남", 90.5],
                          [1, 2, "이영희", "여", 95], [1, 3, "박민수", "남", 88]])
        self.assertEqual([type(c.value) for c in ws[2]], [int, int, str, str, float])
        for row in ws.iter_rows():
            for cell in row:
                self.assertEqual((cell.alignment.horizontal, cell.alignment.vertical),
                                 ("center", "center"))
                for side in (cell.border.left, cell.border.right, cell.border.top,
                             cell.border.bottom):
                    self.assertEqual((side.style, rgb(side.color)), ("thin", "CBD5E1"))
                if cell.row == 1:
                    self.assertEqual((cell.fill.patternType, rgb(cell.fill.fgColor)),
                                     ("solid", "1E293B"))
                    self.assertEqual((cell.font.b, rgb(cell.font.color), cell.font.name,
                                      cell.font.sz), (True, "FFFFFF", "맑은 고딕", 11))
                else:
                    self.assertIsNone(cell.fill.patternType)
                    self.assertFalse(cell.font.b)
        self.assertEqual({k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
                         {"A": 10, "B": 10, "C": 15, "D": 10, "E": 12})
        self.assertEqual({r: d.height for r, d in ws.row_dimensions.items()
                          if d.height is not None}, {})


if __name__ == "__main__":
    subprocess.run([WRITER, FOLDER], check=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)

#!/usr/bin/python3
"""Writes resources/학생기초자료.xlsx: a fictional roster of four former classes
of 25 students, the sample a teacher receives as the roster template.

The roster is the same on every run (fixed seed, fixed document dates).
Run with Debian's python3, which has python3-xlsxwriter:
    /usr/bin/python3 tools/make_sample_roster.py [output path]
"""
import datetime
import pathlib
import random
import sys

import xlsxwriter

CLASSES = 4
STUDENTS_PER_CLASS = 25
SURNAMES = "김이박최정강조윤장임한오서신권황안송류홍"
MALE_GIVEN = ["민준", "서준", "도윤", "예준", "시우", "하준", "주원", "지호", "지후", "준우",
              "준서", "건우", "도현", "현우", "지훈", "우진", "선우", "서진", "민재", "현준"]
FEMALE_GIVEN = ["서연", "서윤", "지우", "서현", "민서", "하은", "하윤", "윤서", "지유", "지민",
                "채원", "수아", "지아", "다은", "예은", "수빈", "소율", "예린", "지원", "유나"]
# Students who share a name with a student of another former class.
SHARED_NAMES = [("김민준", "남"), ("이서연", "여"), ("박지호", "남")]


def roster(rng):
    students = []
    for ban in range(1, CLASSES + 1):
        names = set()
        shared = SHARED_NAMES[ban - 1] if ban <= len(SHARED_NAMES) else None
        shared_too = SHARED_NAMES[ban - 2] if 2 <= ban <= len(SHARED_NAMES) + 1 else None
        rows = [s for s in (shared, shared_too) if s]
        names.update(name for name, _ in rows)
        while len(rows) < STUDENTS_PER_CLASS:
            gender = "남" if len(rows) % 2 == 0 else "여"
            given = MALE_GIVEN if gender == "남" else FEMALE_GIVEN
            name = rng.choice(SURNAMES) + rng.choice(given)
            if name not in names:
                names.add(name)
                rows.append((name, gender))
        rows.sort()
        for number, (name, gender) in enumerate(rows, start=1):
            score = round(min(100.0, max(40.0, rng.gauss(78, 11))), 1)
            students.append((ban, number, name, gender, score))
    return students


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = sys.argv[1] if len(sys.argv) > 1 else str(root / "resources" / "학생기초자료.xlsx")
    book = xlsxwriter.Workbook(out)
    fixed = datetime.datetime(2026, 3, 2, 9, 0, 0)
    book.set_properties({"title": "학생기초자료", "created": fixed})
    sheet = book.add_worksheet("성적기초자료")
    border = {"border": 1, "border_color": "#CBD5E1", "align": "center", "valign": "vcenter"}
    header = book.add_format({**border, "bold": True, "font_color": "#FFFFFF",
                              "font_name": "맑은 고딕", "font_size": 11,
                              "pattern": 1, "fg_color": "#1E293B"})
    cell = book.add_format(border)
    for column, (title, width) in enumerate(
            [("반", 10), ("번호", 10), ("이름", 15), ("성별", 10), ("성적", 12)]):
        sheet.write_string(0, column, title, header)
        sheet.set_column(column, column, width)
    for row, (ban, number, name, gender, score) in enumerate(roster(random.Random(2026)), 1):
        sheet.write_number(row, 0, ban, cell)
        sheet.write_number(row, 1, number, cell)
        sheet.write_string(row, 2, name, cell)
        sheet.write_string(row, 3, gender, cell)
        sheet.write_number(row, 4, score, cell)
    book.close()


if __name__ == "__main__":
    main()

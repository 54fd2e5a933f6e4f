#!/usr/bin/python3
"""Writes the two roster workbooks the program ships in resources/:

- 학생기초자료.xlsx, the blank form a teacher saves and fills in: the header
  row and three example students;
- 체험용_학생명단.xlsx, the trial roster a teacher loads to try the program: a
  fictional grade of four former classes of 25 students.

Both are the same on every run (fixed seed, fixed document dates).
Run with Debian's python3, which has python3-xlsxwriter:
    /usr/bin/python3 tools/make_sample_roster.py [output folder]
"""
import datetime
import pathlib
import random
import sys

from roster_workbook import write_roster_workbook

CLASSES = 4
STUDENTS_PER_CLASS = 25
SURNAMES = "김이박최정강조윤장임한오서신권황안송류홍"
MALE_GIVEN = ["민준", "서준", "도윤", "예준", "시우", "하준", "주원", "지호", "지후", "준우",
              "준서", "건우", "도현", "현우", "지훈", "우진", "선우", "서진", "민재", "현준"]
FEMALE_GIVEN = ["서연", "서윤", "지우", "서현", "민서", "하은", "하윤", "윤서", "지유", "지민",
                "채원", "수아", "지아", "다은", "예은", "수빈", "소율", "예린", "지원", "유나"]
FORM_EXAMPLES = [(1, 1, "김철수", "남", 90.5), (1, 2, "이영희", "여", 95.0),
                 (1, 3, "박민수", "남", 88.0)]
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


BORDER = {"border": 1, "border_color": "#CBD5E1", "align": "center", "valign": "vcenter"}
HEADER = {**BORDER, "bold": True, "font_color": "#FFFFFF", "font_name": "맑은 고딕",
          "font_size": 11, "pattern": 1, "fg_color": "#1E293B"}
WIDTHS = (10, 10, 15, 10, 12)


def write_roster(path, title, students):
    """The styled roster form, with the document's title and a fixed date."""
    write_roster_workbook(path, students, properties={
        "title": title, "created": datetime.datetime(2026, 3, 2, 9, 0, 0)},
        header_format=HEADER, cell_format=BORDER, widths=WIDTHS)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "resources"
    write_roster(folder / "학생기초자료.xlsx", "학생기초자료 양식", FORM_EXAMPLES)
    write_roster(folder / "체험용_학생명단.xlsx", "체험용 학생명단", roster(random.Random(2026)))


if __name__ == "__main__":
    main()

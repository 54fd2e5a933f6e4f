"""Writes a roster workbook (sheet "성적기초자료") for the browser tests.

usage: make_roster.py OUT.xlsx COUNT [OPTIONS.json]

Students are spread over ten former classes. Two of them share the name
"김민준" (1반 3번 and 2반 5번), so adding that name to a group needs a choice.
OPTIONS.json, a JSON object, may hold:
  "names": a list of texts, the names of the first students instead;
  "cells": a list of [student index, column, value] written over the students;
  "sheet": the sheet's name instead of "성적기초자료";
  "header": the texts of the first row instead of 반, 번호, 이름, 성별, 성적.
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))

from roster_workbook import ROSTER_HEADERS, ROSTER_SHEET, write_roster_workbook  # noqa: E402

COLUMNS = list(ROSTER_HEADERS)
FAMILY = "김이박최정강조윤장임한오서신권황안송류홍"
GIVEN = ["민준", "서연", "지호", "예은", "하준", "수아", "도윤", "지유", "시우", "하은",
         "주원", "서윤", "지민", "유진", "태윤", "다인", "현우", "채원", "건우", "소율"]


def students(count):
    for i in range(count):
        ban, bun = i % 10 + 1, i // 10 + 1
        if (ban, bun) == (1, 3) or (ban, bun) == (2, 5):
            name = "김민준"
        else:
            name = FAMILY[(i * 7) % len(FAMILY)] + GIVEN[(i * 3 + i // 20 + 1) % len(GIVEN)] + (str(i) if i >= 380 else "")
        gender = "남" if i % 2 == 0 else "여"
        score = 55 + (i * 37) % 45 + (0.5 if i % 4 == 1 else 0)
        yield [ban, bun, name, gender, score]


def main(out, count, options):
    rows = list(students(count))
    for index, name in enumerate(options.get("names", [])):
        rows[index][COLUMNS.index("이름")] = name
    for index, column, value in options.get("cells", []):
        rows[index][COLUMNS.index(column)] = value
    write_roster_workbook(out, rows, options.get("header", COLUMNS),
                          options.get("sheet", ROSTER_SHEET))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), json.loads(sys.argv[3]) if len(sys.argv) > 3 else {})

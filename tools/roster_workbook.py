"""The one writer of roster workbooks, for the sample files, the tests and the
benchmarks: the sheet "성적기초자료" with a header row and one row per student.

Rows are sequences in header order; None leaves a cell empty. Written with
xlsxwriter (Debian's python3-xlsxwriter), which takes 10,000 rows in well under
a second.
"""
import random

import xlsxwriter

ROSTER_SHEET = "성적기초자료"
ROSTER_HEADERS = ("반", "번호", "이름", "성별", "성적")
FAMILY_NAMES = "김이박최정강조윤장임한오서신권황안송류홍"
GIVEN_SYLLABLES = "민서준도현지우하은수영예윤채시아연호진성"


def write_roster_workbook(path, rows, headers=ROSTER_HEADERS, sheet=ROSTER_SHEET, *,
                          properties=None, header_format=None, cell_format=None, widths=None):
    """Writes the workbook and returns its path as text. `properties` are the
    document's (title, created, ...); the formats are xlsxwriter format
    dictionaries for the header row and the student rows; `widths` the column
    widths in characters."""
    book = xlsxwriter.Workbook(str(path))
    if properties:
        book.set_properties(properties)
    header_style = book.add_format(header_format) if header_format else None
    cell_style = book.add_format(cell_format) if cell_format else None
    worksheet = book.add_worksheet(sheet)
    for column, width in enumerate(widths or ()):
        worksheet.set_column(column, column, width)
    worksheet.write_row(0, 0, list(headers), header_style)
    for number, row in enumerate(rows, start=1):
        worksheet.write_row(number, 0, list(row), cell_style)
    book.close()
    return str(path)


def random_roster(students, seed=2026, former_class_size=30):
    """`students` rows [반, 번호, 이름, 성별, 성적] in former classes of
    `former_class_size`, with random three-syllable names, random genders and
    whole scores from 40 to 100; the same for the same seed."""
    rng = random.Random(seed)
    rows = []
    for i in range(students):
        name = (rng.choice(FAMILY_NAMES) + rng.choice(GIVEN_SYLLABLES)
                + rng.choice(GIVEN_SYLLABLES))
        rows.append([i // former_class_size + 1, i % former_class_size + 1, name,
                     rng.choice("남여"), rng.randint(40, 100)])
    return rows

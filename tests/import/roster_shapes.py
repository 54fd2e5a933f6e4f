"""Roster files in the shapes Korean schools keep them, each holding the same
24 students (3 classes of 8), for the import's tests and benchmark.

make_shapes(folder) writes every shape and returns {file name: students}, the
students being (반, 번호, 이름, 성별, 성적) tuples the import must read.
"""
import csv
import pathlib

import openpyxl
from openpyxl.styles import Font

FAMILY = "김이박최정강조윤장임한오"
GIVEN = ["민준", "서연", "도윤", "하은", "시우", "지민", "주원", "수아", "예준", "지우", "하준", "서윤"]


def students(count=24, per_class=8):
    """(반, 번호, 이름, 성별, 성적) of `count` students, `per_class` to a class."""
    rows = []
    for i in range(count):
        name = FAMILY[i % len(FAMILY)] + GIVEN[(i * 5) % len(GIVEN)] + ("" if i < 12 else "아")
        if i >= 144:
            name += str(i)
        rows.append((i // per_class + 1, i % per_class + 1, name, "남" if i % 2 == 0 else "여",
                     50 + (i * 37) % 50))
    return rows


STUDENTS = students()
HEADER = ["반", "번호", "이름", "성별", "성적"]


def sheet(workbook, title, rows, first=None):
    ws = workbook.create_sheet(title) if first is None else first
    ws.title = title
    for row in rows:
        ws.append(list(row))
    return ws


def save(workbook, path):
    workbook.save(path)
    return path


def new_book():
    workbook = openpyxl.Workbook()
    return workbook, workbook.active


def template(path):
    wb, ws = new_book()
    sheet(wb, "성적기초자료", [HEADER, *STUDENTS], ws)
    return save(wb, path)


def title_rows(path):
    wb, ws = new_book()
    rows = [["2025학년도 1학년 학생 명렬표"], ["작성일: 2025. 3. 2."], [],
            ["반", "번호", "성명", "성별", "성적", "비고"]]
    rows += [[*s, ""] for s in STUDENTS]
    sheet(wb, "명렬표", rows, ws)
    ws["A1"].font = Font(bold=True, size=16)
    return save(wb, path)


def renamed_header(name_word, start_column=0, start_row=0, cover=False):
    def make(path):
        wb, ws = new_book()
        if cover:
            sheet(wb, "표지", [["학생 명단"], ["1학년부"]], ws)
            ws = wb.create_sheet("명단")
        pad = [None] * start_column
        for _ in range(start_row):
            ws.append([])
        ws.append(pad + ["반", "번호", name_word, "성별", "성적"])
        for s in STUDENTS:
            ws.append(pad + list(s))
        return save(wb, path)
    return make


def gender_words(male, female, score_word, score_of=lambda s: s[4]):
    def make(path):
        wb, ws = new_book()
        ws.append(["반", "번호", "이름", "성별", score_word])
        for s in STUDENTS:
            ws.append([s[0], s[1], s[2], male if s[3] == "남" else female, score_of(s)])
        return save(wb, path)
    return make


def student_id(path):
    wb, ws = new_book()
    ws.append(["학번", "이름", "성별", "성적"])
    for s in STUDENTS:
        ws.append([10000 + s[0] * 100 + s[1], s[2], s[3], s[4]])
    return save(wb, path)


def subjects(s):
    """국어, 영어, 수학 and their mean, the student's 성적."""
    return [s[4] + 6, s[4] - 3, s[4] - 3, s[4]]


def two_row_header(path):
    wb, ws = new_book()
    ws.append(["반", "번호", "이름", "성별", "성적", None, None, None])
    ws.append([None, None, None, None, "국어", "영어", "수학", "평균"])
    for column in "ABCD":
        ws.merge_cells(f"{column}1:{column}2")
    ws.merge_cells("E1:H1")
    for s in STUDENTS:
        ws.append([*s[:4], *subjects(s)])
    return save(wb, path)


def totals(path):
    wb, ws = new_book()
    ws.append(HEADER)
    for c in range(1, 4):
        for s in STUDENTS[(c - 1) * 8:c * 8]:
            ws.append(list(s))
        ws.append([f"{c}반 소계", None, None, None, sum(s[4] for s in STUDENTS[(c - 1) * 8:c * 8])])
        ws.append([])
    ws.append([None, None, "평균", None, sum(s[4] for s in STUDENTS) / len(STUDENTS)])
    return save(wb, path)


def hidden_leavers(path):
    wb, ws = new_book()
    ws.append([*HEADER, "비고"])
    for s in STUDENTS[:8]:
        ws.append([*s, ""])
    ws.append([1, 9, "전출생", "남", 70, "3.15 전출"])
    ws.row_dimensions[ws.max_row].hidden = True
    for s in STUDENTS[8:]:
        ws.append([*s, ""])
    ws.append([3, 9, "자퇴생", "여", 80, "자퇴"])
    ws.row_dimensions[ws.max_row].hidden = True
    return save(wb, path)


def merged_class(path):
    wb, ws = new_book()
    ws.append(HEADER)
    for i, s in enumerate(STUDENTS):
        ws.append([s[0] if i % 8 == 0 else None, *s[1:]])
    for c in range(3):
        ws.merge_cells(f"A{2 + c * 8}:A{9 + c * 8}")
    return save(wb, path)


def sheet_per_class(path):
    wb, ws = new_book()
    for c in range(1, 4):
        target = ws if c == 1 else None
        sheet(wb, f"{c}반", [["번호", "이름", "성별", "성적"],
                             *[s[1:] for s in STUDENTS if s[0] == c]], target)
    return save(wb, path)


def title_rows_student_id(path):
    """Title rows above a header of 학번 and 성명, with both 총점 and 평균."""
    wb, ws = new_book()
    ws.append(["2025학년도 1학년 학생 명렬표"])
    ws.append(["작성일: 2025. 3. 2."])
    ws.append([])
    ws.append(["학번", "성명", "성별", "총점", "평균", "비고"])
    for s in STUDENTS:
        ws.append([10000 + s[0] * 100 + s[1], s[2], "남자" if s[3] == "남" else "여자", s[4] * 3, s[4], ""])
    return save(wb, path)


def with_faults(path):
    """A roster the import refuses: the same 반·번호 twice, a 성별 it cannot
    read, a blank score, and a 합계 row it sets aside."""
    wb, ws = new_book()
    ws.append(["학생 명단"])
    ws.append(HEADER)
    rows = [list(s) for s in STUDENTS[:10]]
    rows[3][1] = rows[2][1]
    rows[5][3] = "?"
    rows[7][4] = None
    for row in rows:
        ws.append(row)
    ws.append(["합계", None, None, None, sum(s[4] for s in STUDENTS[:10])])
    return save(wb, path)


def score_list(path):
    """A score list as the school's score system gives it, for the template's
    students: title rows, 학번, 성명 and 총점 (100 and more, unlike any score
    of the roster); the fifth student's name written otherwise, the last
    student missing, and a student the roster does not have."""
    wb, ws = new_book()
    ws.append(["2025학년도 2학기 성적 일람표"])
    ws.append([])
    ws.append(["학번", "성명", "국어", "총점"])
    for i, s in enumerate(STUDENTS[:-1]):
        name = s[2] + "희" if i == 4 else s[2]
        ws.append([10000 + s[0] * 100 + s[1], name, 50, 100 + i])
    ws.append([10309, "전학생", 50, 200])
    return save(wb, path)


def csv_file(encoding, separator=","):
    def make(path):
        with open(path, "w", encoding=encoding, newline="") as f:
            writer = csv.writer(f, delimiter=separator)
            writer.writerow(["반", "번호", "성명", "성별", "총점"])
            writer.writerows(STUDENTS)
        return path
    return make


SHAPES = {
    "template.xlsx": template,
    "title_rows.xlsx": title_rows,
    "seongmyeong.xlsx": renamed_header("성명"),
    "spaced_name.xlsx": renamed_header("이  름"),
    "from_b2.xlsx": renamed_header("이름", start_column=1, start_row=1),
    "cover_sheet.xlsx": renamed_header("학생명", cover=True),
    "gender_words.xlsx": gender_words("남자", "여자", "총점"),
    "gender_letters.xlsx": gender_words("M", "F", "평균"),
    "student_id.xlsx": student_id,
    "title_rows_student_id.xlsx": title_rows_student_id,
    "two_row_header.xlsx": two_row_header,
    "totals.xlsx": totals,
    "hidden_leavers.xlsx": hidden_leavers,
    "merged_class.xlsx": merged_class,
    "sheet_per_class.xlsx": sheet_per_class,
    "utf8_bom.csv": csv_file("utf-8-sig"),
    "cp949.csv": csv_file("cp949"),
    "utf8.csv": csv_file("utf-8"),
    "tabs.txt": csv_file("utf-8", "\t"),
}


def make_shape(make, path):
    """Writes one shape, by its function's name ("with_faults"), to `path`."""
    globals()[make](pathlib.Path(path))


def make_shapes(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SHAPES.items():
        make(folder / name)
    # 총점 is chosen over 평균 where a file has both.
    tripled = [(*s[:4], s[4] * 3) for s in STUDENTS]
    return {name: tripled if name == "title_rows_student_id.xlsx" else STUDENTS for name in SHAPES}


if __name__ == "__main__":
    import sys
    make_shape(sys.argv[1], sys.argv[2])

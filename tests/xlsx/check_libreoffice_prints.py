#!/usr/bin/python3
"""Proves the written workbooks are valid and print as a teacher expects:
LibreOffice opens each one and prints it to PDF, and every printed page of a
result workbook carries its sheet's name as the page header and the sheet's
header row above its students.

    check_libreoffice_prints.py WRITER OUTPUT_FOLDER
"""
import pathlib
import subprocess
import sys

WRITER, FOLDER = sys.argv[1], pathlib.Path(sys.argv[2])
RESULT_HEADER = "배정학급 번호 이름 성별 성적 기존반"
STATS_HEADER = "학급 총원 남 여 평균 표준편차"


def printed_pages(pdf):
    """The words of each page, one line of text per printed line."""
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], check=True,
                          capture_output=True, text=True).stdout
    pages = text.split("\f")[:-1]  # every page ends in a form feed
    return [[" ".join(line.split()) for line in page.splitlines() if line.strip()]
            for page in pages]


def page_heads(pdf):
    """For each printed page, its first two lines: the page header and the row below it."""
    return [tuple(lines[:2]) for lines in printed_pages(pdf)]


subprocess.run([WRITER, str(FOLDER)], check=True)
books = [FOLDER / "result_4.xlsx", FOLDER / "template.xlsx", FOLDER / "result_80.xlsx"]
for pdf in FOLDER.glob("*.pdf"):
    pdf.unlink()
subprocess.run(["soffice", f"-env:UserInstallation=file://{FOLDER.resolve()}/profile",
                "--headless", "--convert-to", "pdf", "--outdir", str(FOLDER), *map(str, books)],
               check=True, timeout=200)
failures = []
for book in books:
    pdf = book.with_suffix(".pdf")
    if not pdf.exists() or not pdf.read_bytes().startswith(b"%PDF"):
        sys.exit(f"LibreOffice could not open {book.name}")

# 80 students: the whole list and the class sheet run over several pages each.
heads = page_heads(FOLDER / "result_80.pdf")
pages = len(heads) - 1
expected = ([("전체편성", RESULT_HEADER)] * (pages // 2) + [("1반", RESULT_HEADER)] * (pages // 2) +
            [("편성통계", STATS_HEADER)])
if pages < 4 or heads != expected:
    failures.append(f"result_80.pdf pages begin with {heads}")
heads = page_heads(FOLDER / "result_4.pdf")
expected = ([("전체편성", RESULT_HEADER)] +
            [(f"{i}반", RESULT_HEADER) for i in range(1, 5)] + [("편성통계", STATS_HEADER)])
if heads != expected:
    failures.append(f"result_4.pdf pages begin with {heads}, expected {expected}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(books)} printed, every result page under its sheet name and header row")

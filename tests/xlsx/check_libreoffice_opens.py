#!/usr/bin/python3
"""Proves the written workbooks are valid: LibreOffice opens each one and
converts it to PDF.

    check_libreoffice_opens.py WRITER OUTPUT_FOLDER
"""
import pathlib
import subprocess
import sys

WRITER, FOLDER = sys.argv[1], pathlib.Path(sys.argv[2])
subprocess.run([WRITER, str(FOLDER)], check=True)
books = [FOLDER / "result_4.xlsx", FOLDER / "template.xlsx"]
for pdf in FOLDER.glob("*.pdf"):
    pdf.unlink()
subprocess.run(["soffice", f"-env:UserInstallation=file://{FOLDER.resolve()}/profile",
                "--headless", "--convert-to", "pdf", "--outdir", str(FOLDER), *map(str, books)],
               check=True, timeout=200)
for book in books:
    pdf = book.with_suffix(".pdf")
    if not pdf.exists() or not pdf.read_bytes().startswith(b"%PDF"):
        sys.exit(f"LibreOffice could not open {book.name}")
print(f"{len(books)} passed, 0 failed")

"""Prints a saved workbook as JSON: {sheet name: [row values, ...]}.

usage: read_workbook.py PATH.xlsx
"""

import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = {sheet.title: [list(row) for row in sheet.iter_rows(values_only=True)] for sheet in book.worksheets}
    print(json.dumps(sheets, ensure_ascii=False, default=str))


if __name__ == "__main__":
    main(sys.argv[1])

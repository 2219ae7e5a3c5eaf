#!/usr/bin/python3
"""Reads a spreadsheet the report wrote back with openpyxl and compares each
cell, its type and its value, with what the CSV of the same records holds,
less its guard: xlsx_read_back.py FOLDER REPORT [WRAPPER...]. Names a
spreadsheet would take for numbers, dates, booleans or formulas must stay
text, exactly."""
import csv
import datetime
import io
import os
import shutil
import subprocess
import sys

import openpyxl

folder, report, *wrapper = sys.argv[1:]
fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
work = os.path.join(folder, "xlsx-read-back")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

NAMES = ["007", "1/2", "TRUE", "50%", "王小明", "=SUM(A1)", "-7", "Zoë Čapek", "Ann"]
block = open(os.path.join(fixtures, "class_records.txt"), encoding="utf-8",
             errors="surrogateescape").read().split("-------- quorvil")[1]
with open(os.path.join(work, "records.txt"), "w", encoding="utf-8") as records:
    for name in NAMES:
        lines = ("-------- quorvil" + block).splitlines(True)
        lines[1] = "Test results for %s:\n" % name
        records.write("".join(lines))
shutil.copy(os.path.join(fixtures, "answers.txt"), os.path.join(work, "answers.txt"))


def run(*arguments):
    done = subprocess.run(wrapper + [report, *arguments], cwd=work, capture_output=True,
                          env=dict(os.environ, TZ="UTC0"))
    assert done.returncode == 0, (arguments, done.stderr)
    return done.stdout.decode("utf-8")


def unguarded(text):
    return text[1:] if text[:1] == "'" and text[1:2] in ("=", "+", "-", "@", "\t", "\r") else text


NUMBERS = {"elapsed_seconds", "factor_bound", "right", "problems", "percent", "score", "number", "answer",
           "given", "seconds", "asked", "wrong", "sign_slips", "median_seconds"}
TIMES = {"start", "end"}


def expected(column, text, sheet):
    if text == "":
        return None
    if column in TIMES:
        return datetime.datetime.fromisoformat(text)
    if column == "right" and sheet == "Answers":
        return text == "true"
    if column in NUMBERS:
        return float(text)
    return unguarded(text)


failures = []
run("--format", "xlsx", "-o", "class.xlsx")
book = openpyxl.load_workbook(os.path.join(work, "class.xlsx"))
assert book.sheetnames == ["Class", "Tests", "Answers", "Facts", "Class facts"], book.sheetnames
for sheet, rows in (("Tests", "tests"), ("Answers", "answers"), ("Facts", "facts")):
    table = list(csv.reader(io.StringIO(run("--format", "csv", "--rows", rows), newline="")))
    cells = list(book[sheet].iter_rows(values_only=True))
    if book[sheet].freeze_panes != "A2" or not book[sheet].auto_filter.ref:
        failures.append("%s: header not frozen with a filter" % sheet)
    # Headed in words, the columns are the CSV's, in its order.
    if len(cells) != len(table) or len(cells[0]) < len(table[0]):
        failures.append("%s: %d rows against %d, header %s" % (sheet, len(cells), len(table), cells[0]))
        continue
    for row_cells, row_texts in zip(cells[1:], table[1:]):
        for column, cell, text in zip(table[0], row_cells, row_texts):
            want = expected(column, text, sheet)
            kind = float if isinstance(want, float) else type(want)
            got = float(cell) if isinstance(cell, int) and not isinstance(cell, bool) else cell
            if type(got) is not kind or got != want:
                failures.append("%s %s: %r (%s) where the CSV has %r" % (sheet, column, cell, type(cell).__name__,
                                                                        text))
# Written into a folder named outside any code page, down a path longer than
# 260 characters, the book is the same.
folder_far = os.path.join("\u674e\u73ed", "a" * 100, "b" * 100, "c" * 60)
os.makedirs(os.path.join(work, folder_far))
run("--format", "xlsx", "-o", folder_far.replace(os.sep, "/") + "/class.xlsx")
far = openpyxl.load_workbook(os.path.join(work, folder_far, "class.xlsx"))
for sheet in book.sheetnames:
    if list(far[sheet].iter_rows(values_only=True)) != list(book[sheet].iter_rows(values_only=True)):
        failures.append("%s: not the same in %s" % (sheet, folder_far))
if sorted(os.listdir(os.path.join(work, folder_far))) != ["class.xlsx"]:
    failures.append("left beside the book: %s" % os.listdir(os.path.join(work, folder_far)))
FORMATS = {("Tests", "Percent"): '0"%"', ("Class", "Mean percent"): '0.0"%"', ("Answers", "Seconds"): "0.0",
           ("Facts", "Median seconds"): "0.00"}
for (sheet, heading), shown in FORMATS.items():
    column = [cell.value for cell in book[sheet][1]].index(heading)
    if book[sheet].cell(row=2, column=column + 1).number_format != shown:
        failures.append("%s %s: shown as %s" % (sheet, heading, book[sheet].cell(row=2, column=column + 1).number_format))
for sheet in book.worksheets:
    setup = sheet.page_setup
    if (setup.orientation != "landscape" or str(setup.fitToWidth or 1) != "1" or str(setup.fitToHeight) != "0"
            or sheet.print_title_rows != "$1:$1" or sheet.print_title_cols != "$A:$A"):
        failures.append("%s: not printed landscape, one page wide, header and names on every page" % sheet.title)
# The class's facts: each fact once, those most students have to practise first.
class_facts = list(book["Class facts"].iter_rows(min_row=2, values_only=True))
facts_of_students = {row[1] for row in book["Facts"].iter_rows(min_row=2, values_only=True)}
practising = [row[1] for row in class_facts]
if {row[0] for row in class_facts} != facts_of_students or len(class_facts) != len(facts_of_students) \
        or practising != sorted(practising, reverse=True):
    failures.append("Class facts: %r" % class_facts[:5])
states = {row[6] for row in book["Facts"].iter_rows(min_row=2, values_only=True)}
if not states or not states <= {"missed", "slow", "fluent"}:
    failures.append("Facts: states %r" % states)
# With a roster, every child of it is there, and who is not on it is marked.
with open(os.path.join(work, "roster.txt"), "w", encoding="utf-8") as roster:
    roster.write("Ann\nNobody Yet\n")
run("--format", "xlsx", "--roster", "roster.txt", "-o", "roster.xlsx")
class_sheet = openpyxl.load_workbook(os.path.join(work, "roster.xlsx"))["Class"]
notes = {row[0]: row[10:12] for row in class_sheet.iter_rows(min_row=2, values_only=True)}
if (class_sheet.cell(row=1, column=12).value != "Needs attention" or notes.get("Ann", ("",))[0] is not None
        or notes.get("Nobody Yet") != ("no tests", "no test yet") or notes.get("007", ("",))[0] != "not on the roster"):
    failures.append("Class with a roster: %r" % notes)
names = [row[0] for row in book["Tests"].iter_rows(min_row=2, values_only=True)]
if names != NAMES:
    failures.append("names %r" % names)
for row in book["Class"].iter_rows(min_row=2, values_only=True):
    if not isinstance(row[0], str) or not isinstance(row[1], int) or not isinstance(row[2], datetime.datetime):
        failures.append("Class row %r" % (row,))
for sheet in book.worksheets:
    if sheet.column_dimensions["A"].width is None or sheet.column_dimensions["A"].width < len("Student"):
        failures.append("%s: columns not sized" % sheet.title)
print("\n".join(failures) or "%d sheets read back as the CSV has them" % len(book.sheetnames))
sys.exit(1 if failures else 0)

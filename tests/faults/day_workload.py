"""The working day that the scenario benchmark times and the fault tests
disturb: a generated roster workbook, separation and join entries that name
its students, and a day of hand adjustment (moves, reorders, undos).

Everything is drawn from a seeded random generator, so a run repeats."""

import random

import xlsxwriter

ROSTER_SHEET = "성적기초자료"
ROSTER_HEADERS = ["반", "번호", "이름", "성별", "성적"]
FORMER_CLASS_SIZE = 30
FAMILY_NAMES = "김이박최정강조윤장임한오서신권황안송류홍"
GIVEN_SYLLABLES = "민서준도현지우하은수영예윤채시아연호진성"


def roster_rows(students, seed=2026):
    """`students` roster rows [반, 번호, 이름, 성별, 성적] in sheet order."""
    rng = random.Random(seed)
    rows = []
    for i in range(students):
        name = rng.choice(FAMILY_NAMES) + rng.choice(GIVEN_SYLLABLES) + rng.choice(GIVEN_SYLLABLES)
        rows.append([i // FORMER_CLASS_SIZE + 1, i % FORMER_CLASS_SIZE + 1, name,
                     rng.choice("남여"), rng.randint(40, 100)])
    return rows


def write_roster(path, rows):
    book = xlsxwriter.Workbook(str(path))
    sheet = book.add_worksheet(ROSTER_SHEET)
    sheet.write_row(0, 0, ROSTER_HEADERS)
    for i, row in enumerate(rows):
        sheet.write_row(i + 1, 0, row)
    book.close()


def group_entries(rows, count, group_size, seed):
    """`count` group entries for distinct students of `rows`, `group_size`
    to a group, numbered from 1, shaped as the page sends them."""
    chosen = random.Random(seed).sample(rows, count)
    return [{"그룹": i // group_size + 1, "반": row[0], "번호": row[1], "이름": row[2]}
            for i, row in enumerate(chosen)]


def separation_and_join_entries(rows, count):
    """`count` separation and `count` join entries over disjoint students."""
    chosen = random.Random(7).sample(rows, 2 * count)
    return (group_entries(chosen[:count], count, 5, 11),
            group_entries(chosen[count:], count, 5, 13))


def day_actions(moves, reorders, undos, seed=3):
    """The kinds of the day's changes in a shuffled order."""
    actions = ["move"] * moves + ["reorder"] * reorders + ["undo"] * undos
    random.Random(seed).shuffle(actions)
    return actions


def move_body(rng, result):
    """A move of a student who stands in its class in `result` (the last
    assignment result) to another class."""
    classes = result["classes"]
    source = rng.choice([i for i, names in enumerate(classes) if names])
    target = rng.choice([i for i in range(len(classes)) if i != source])
    return {"name": rng.choice(classes[source]), "from": source + 1, "to": target + 1}


def reorder_body(rng, result):
    """A reorder that moves one class into another gap."""
    count = len(result["classes"])
    src = rng.randrange(count)
    tgt = rng.choice([g for g in range(count + 1) if g not in (src, src + 1)])
    return {"src": src, "tgt": tgt}

"""The working day that the scenario benchmark times and the fault tests
disturb: a generated roster workbook (`random_roster`, `write_roster_workbook`), separation and join entries that name
its students, and a day of hand adjustment (moves, reorders, undos).

Everything is drawn from a seeded random generator, so a run repeats."""

import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from roster_workbook import random_roster, write_roster_workbook  # noqa: E402,F401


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

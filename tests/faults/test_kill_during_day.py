"""SIGKILL at random moments of a working day: after every restart each state
file parses and the working state is one that existed before the kill."""

import http.client
import json
import os
import random
import shutil
import signal
import sys
import tempfile
import threading
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))

import day_workload as day  # noqa: E402
from harness import Server, make_zenity_stub  # noqa: E402

STUDENTS = 200
CLASSES = 8
ENTRIES = 40
KILLS = 20
MAX_REQUESTS_PER_ROUND = 2000
STATE_FILES = ("sep_config.json", "join_config.json", "student_cache.json",
               "assign_result_cache.json")


class Model:
    """What the server confirmed, and the one request that was in flight when
    it died (None when it died between requests)."""

    def __init__(self):
        self.loaded = False
        self.lists = {"sep_data": 0, "join_data": 0}  # entries confirmed per list
        self.assigned = False
        self.history = 0
        self.seen = {}  # history length -> class names, as last confirmed
        self.in_flight = None

    def adopt(self, restored):
        """Continues from the state the restarted server restored."""
        self.loaded = bool(restored["student_list"])
        for name in self.lists:
            self.lists[name] = len(restored[name])
        self.assigned = restored["result"] is not None
        if self.assigned:
            self.confirm_classes(restored["result"], len(restored["_history"]))
        self.in_flight = None

    def confirm_classes(self, result, history):
        self.history = history
        self.seen[history] = result["classes"]


class KillDuringDayTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp(prefix="hakgeup-kill-"))
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.rows = day.random_roster(STUDENTS)
        roster = self.scratch / "명단.xlsx"
        day.write_roster_workbook(roster, self.rows)
        self.separation, self.join = day.separation_and_join_entries(self.rows, ENTRIES)
        stub = make_zenity_stub(self.scratch / "bin", str(roster))
        self.server = Server(path_prefix=stub)
        self.addCleanup(self.server.cleanup)
        self.rng = random.Random(20)

    # -- the day ---------------------------------------------------------------

    def next_request(self, model, last_result):
        if not model.loaded:
            return "load", ("/api/load_excel", {})
        for name, entries in (("sep_data", self.separation), ("join_data", self.join)):
            if model.lists[name] < ENTRIES:
                return name, (f"/api/{name}/add", entries[model.lists[name]])
        if not model.assigned:
            return "assign", ("/api/assign", {"num_classes": CLASSES})
        kind = self.rng.choices(["move", "reorder", "undo"], weights=[6, 1, 2])[0]
        if kind == "move":
            return kind, ("/api/move_student", day.move_body(self.rng, last_result))
        if kind == "reorder":
            return kind, ("/api/reorder_classes", day.reorder_body(self.rng, last_result))
        return kind, ("/api/undo", {})

    def run_until_killed(self, model, restored):
        """Sends the day's requests until the server dies under them."""
        last_result = restored["result"]
        for _ in range(MAX_REQUESTS_PER_ROUND):
            kind, (path, body) = self.next_request(model, last_result)
            model.in_flight = kind
            try:
                reply = self.server.post(path, body)
            except (OSError, http.client.HTTPException):
                return
            self.assertEqual(reply.status, 200, reply.body[:300])
            self.assertTrue(reply.json["ok"], reply.body[:300])
            model.in_flight = None
            if kind == "load":
                model.loaded = True
            elif kind in model.lists:
                model.lists[kind] += 1
            else:
                last_result = reply.json["result"]
                model.assigned = True
                history = {"assign": 0, "move": model.history + 1, "reorder": model.history + 1,
                           "undo": max(model.history - 1, 0)}[kind]
                model.confirm_classes(last_result, history)
        self.fail("the server was not killed")

    # -- checks after a restart ---------------------------------------------------

    def restored_state(self):
        for name in STATE_FILES:
            raw = self.server.read_file(name)
            if raw is not None:
                json.loads(raw.decode("utf-8"))  # NaN and Infinity are allowed here
        reply = self.server.get("/api/init")
        self.assertEqual(reply.status, 200, reply.body[:300])
        restored = reply.json
        cache = self.server.read_file("assign_result_cache.json")
        restored["_history"] = json.loads(cache)["history"] if cache else []
        return restored

    def assert_existed_before_kill(self, model, restored):
        in_flight = model.in_flight
        self.assertIn(len(restored["student_list"]),
                      {STUDENTS} if model.loaded else {0, STUDENTS} if in_flight == "load" else {0})
        for name, entries in (("sep_data", self.separation), ("join_data", self.join)):
            count = len(restored[name])
            allowed = {model.lists[name]} | ({model.lists[name] + 1} if in_flight == name else set())
            self.assertIn(count, allowed, name)
            self.assertEqual(restored[name], entries[:count], name)

        result = restored["result"]
        history = restored["_history"]
        if result is None:
            self.assertFalse(model.assigned)
            return
        self.assertTrue(model.assigned or in_flight == "assign")
        placed = sorted(n for names in result["classes"] for n in names)
        self.assertEqual(placed, sorted(row[2] for row in self.rows))
        if in_flight == "assign":
            self.assertEqual(history, [])
            return
        names_of = [[[s["이름"] for s in class_list] for class_list in snapshot]
                    for snapshot in history]
        if len(history) == model.history + 1:  # a move or reorder went through
            self.assertIn(in_flight, {"move", "reorder"})
            self.assertEqual(names_of[-1], model.seen[model.history])
        elif len(history) == model.history - 1:  # an undo went through
            self.assertEqual(in_flight, "undo")
            self.assertEqual(result["classes"], model.seen[len(history)])
        else:
            self.assertEqual(len(history), model.history)
            self.assertEqual(result["classes"], model.seen[model.history])

    # -- the test -----------------------------------------------------------------

    def test_every_restart_finds_a_state_from_before_the_kill(self):
        model = Model()
        self.server.start()
        restored = self.restored_state()
        for round_number in range(KILLS):
            with self.subTest(kill=round_number):
                pid = self.server.process.pid
                killer = threading.Timer(self.rng.uniform(0.02, 0.4), os.kill,
                                         (pid, signal.SIGKILL))
                killer.start()
                try:
                    self.run_until_killed(model, restored)
                finally:
                    killer.join()
                self.server.process.wait()
                self.server.stop()
                self.server.start()
                restored = self.restored_state()
                self.assert_existed_before_kill(model, restored)
                model.adopt(restored)
        self.assertTrue(model.assigned, "the kills never reached the hand adjustment")


if __name__ == "__main__":
    unittest.main()

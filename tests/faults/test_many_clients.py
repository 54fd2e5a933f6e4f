"""Twenty clients at once adding group entries, moving students and asking for
the initial state: no entry is lost, nothing deadlocks or crashes, and every
reply is well-formed."""

import json
import random
import sys
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))

import day_workload as day  # noqa: E402
from endpoint_fixtures import ROSTER_HEADERS, write_roster_cache  # noqa: E402
from harness import ServerTestCase  # noqa: E402

CLIENTS = 20
ENTRIES_PER_CLIENT = 8  # half separation, half join
REQUESTS_PER_CLIENT = 40
RUN_SECONDS = 45
STUDENTS = 300
CLASSES = 10


class Client(threading.Thread):
    """Sends a bounded, seeded mix of adds, moves and init requests and keeps
    every reply."""

    def __init__(self, server, number, entries, first_result):
        super().__init__(daemon=True)
        self.server = server
        self.rng = random.Random(number)
        self.pending = list(entries)  # (list name, entry) in sending order
        self.result = first_result
        self.replies = []  # (kind, request body, Reply)
        self.failure = None

    def run(self):
        deadline = time.monotonic() + RUN_SECONDS
        try:
            for _ in range(REQUESTS_PER_CLIENT):
                if time.monotonic() > deadline:
                    break
                self.send_one()
        except Exception as failure:  # reported by the test
            self.failure = failure

    def send_one(self):
        kind = self.rng.choices(["add", "move", "init"], weights=[3 if self.pending else 0, 2, 1])[0]
        if kind == "add":
            list_name, entry = self.pending.pop(0)
            reply = self.server.post(f"/api/{list_name}/add", entry)
            self.replies.append((list_name, entry, reply))
        elif kind == "move":
            body = day.move_body(self.rng, self.result)
            reply = self.server.post("/api/move_student", body)
            self.replies.append(("move", body, reply))
            if reply.json:
                self.result = reply.json["result"]
        else:
            reply = self.server.get("/api/init")
            self.replies.append(("init", None, reply))
            if reply.json:
                self.result = reply.json["result"]


class ManyClientsTest(ServerTestCase):
    def prepare_workdir(self, workdir):
        self.rows = day.random_roster(STUDENTS, seed=99)
        write_roster_cache(workdir, [dict(zip(ROSTER_HEADERS, row)) for row in self.rows])

    def entries_of(self, number):
        rows = self.rows[number * ENTRIES_PER_CLIENT:(number + 1) * ENTRIES_PER_CLIENT]
        return [("sep_data" if i % 2 == 0 else "join_data",
                 {"그룹": number + 1, "반": row[0], "번호": row[1], "이름": row[2]})
                for i, row in enumerate(rows)]

    def assert_well_formed(self, kind, reply):
        self.assertEqual(reply.status, 200, reply.body[:300])
        self.assertEqual(reply.headers["Content-Type"], "application/json")
        self.assertTrue(reply.body.endswith(b"\n"))
        self.assertTrue(reply.body.isascii())
        self.assertIsNotNone(reply.json, reply.body[:300])
        if kind != "init":
            self.assertIs(reply.json["ok"], True, reply.body[:300])

    def test_no_entry_is_lost_and_every_reply_is_well_formed(self):
        first = self.server.post("/api/assign", {"num_classes": CLASSES}).json["result"]
        clients = [Client(self.server, n, self.entries_of(n), first) for n in range(CLIENTS)]
        for client in clients:
            client.start()
        for client in clients:
            client.join(timeout=RUN_SECONDS + 120)
        self.assertFalse(any(c.is_alive() for c in clients), "a client is still waiting")
        for client in clients:
            self.assertIsNone(client.failure)
        self.assertIsNone(self.server.process.poll(), "the server died")

        final = self.server.get("/api/init").json
        added = {"sep_data": [], "join_data": []}
        moves = 0
        for client in clients:
            for kind, body, reply in client.replies:
                self.assert_well_formed(kind, reply)
                if kind in added:
                    added[kind].append(body)
                    self.assertEqual(reply.json[kind][-1], body)
                elif kind == "move":
                    moves += 1
                else:
                    for name in added:
                        self.assertEqual(reply.json[name], final[name][:len(reply.json[name])])
        for name, bodies in added.items():
            self.assertEqual(len(final[name]), len(bodies), name)
            key = lambda e: (e["반"], e["번호"])  # noqa: E731
            self.assertEqual(sorted(final[name], key=key), sorted(bodies, key=key), name)
            for client_entries in (bodies_of(c, name) for c in clients):
                positions = [final[name].index(e) for e in client_entries]
                self.assertEqual(positions, sorted(positions), name)

        cache = json.loads(self.server.read_file("assign_result_cache.json"))
        self.assertEqual(len(cache["history"]), moves)
        placed = sorted(n for names in final["result"]["classes"] for n in names)
        self.assertEqual(placed, sorted(row[2] for row in self.rows))
        self.assertGreater(moves, 0)
        self.assertGreater(len(added["sep_data"]), 0)


def bodies_of(client, list_name):
    return [body for kind, body, _ in client.replies if kind == list_name]


if __name__ == "__main__":
    unittest.main()

"""Shared by the service tests: the wire form of replies and the text form of
state files, each rebuilt independently with Python's json module, and a
roster put in place through the student cache."""

import json
from collections import OrderedDict

from endpoint_fixtures import write_roster_cache

STATE_FILES = ("sep_config.json", "join_config.json", "student_cache.json",
               "assign_result_cache.json")


def wire_text(value):
    """Sorted keys, no white space, ASCII with \\uXXXX escapes, one line feed."""
    return (json.dumps(value, sort_keys=True, separators=(",", ":"), ensure_ascii=True)
            + "\n").encode("ascii")


def state_text(value):
    """Two-space indentation, ": " after names, member order kept, UTF-8."""
    return json.dumps(value, indent=2, ensure_ascii=False).encode("utf-8")


def load_ordered(raw):
    return json.loads(raw.decode("utf-8"), object_pairs_hook=OrderedDict)


def assert_wire_form(test, reply):
    test.assertEqual(reply.headers["Content-Type"], "application/json")
    test.assertEqual(reply.body, wire_text(reply.json))


def assert_state_file_form(test, raw):
    """The file is exactly the state-file text of what it holds."""
    test.assertEqual(raw, state_text(load_ordered(raw)))


def use_roster(server, students, file_path=None):
    """Writes the student cache and lets the running server read it (init)."""
    write_roster_cache(server.workdir, students, file_path=file_path)
    return server.get("/api/init")

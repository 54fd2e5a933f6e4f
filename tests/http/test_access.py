"""The per-start token: only the user who started the service, through the
window (cookie) or a program that reads the token file (Authorization), gets
past the door of /api/; everyone else gets 403 and changes nothing."""

import json
import os
import re
import shutil
import subprocess
import sys
import unittest

from endpoint_fixtures import student, workdir_files
from harness import HOST, ON_WINDOWS, PORT, REPO, TOKEN_FILE, ServerTestCase
from service_support import use_roster

ROUTES_SOURCE = REPO / "src" / "app" / "endpoints" / "routes.cpp"
COOKIE = "hakgeup_token"
ENTRY = {"그룹": 1, "반": 1, "번호": 1, "이름": "학생1"}


def route_requests():
    """(method, path) of every route of the route table, each method it takes."""
    rows = re.findall(r'\{"(/api/[^"]+)", \{([^}]*)\}', ROUTES_SOURCE.read_text(encoding="utf-8"))
    return [(method, path) for path, methods in rows for method in re.findall(r'"(\w+)"', methods)]


def body_for(method, path):
    """A body that would change the state if the request were served."""
    if method != "POST":
        return None
    return [] if path in ("/api/sep_data", "/api/join_data") else {"num_classes": 2}


class AccessTestCase(ServerTestCase):
    """A server with a roster, a separation group and an assignment, so that
    any request that got through would change something."""

    def setUp(self):
        super().setUp()
        use_roster(self.server, [student(1, n, f"학생{n}") for n in range(1, 7)])
        self.assertTrue(self.server.post("/api/sep_data/add", ENTRY).json["ok"])
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])

    def working_state(self):
        """What the server holds, read without reloading the state files."""
        return [self.server.get(path).body
                for path in ("/api/sep_data", "/api/join_data", "/api/undo_count")]

    def assert_nothing_changed(self, files, state):
        self.assertIsNone(self.server.process.poll(), "the service has ended")
        self.assertEqual(workdir_files(self.server), files)
        self.assertEqual(self.working_state(), state)


class TokenFileTest(ServerTestCase):
    def test_each_start_writes_a_new_private_token_and_prints_its_address(self):
        tokens = []
        for _ in range(2):
            token = self.server.read_file(TOKEN_FILE).decode("ascii")
            self.assertRegex(token, r"^[0-9a-f]{64}$")
            if not ON_WINDOWS:  # on Windows the user's own folder keeps it private
                self.assertEqual(os.stat(self.server.file(TOKEN_FILE)).st_mode & 0o777, 0o600)
            tokens.append(token)
            self.server.restart()
        self.assertNotEqual(tokens[0], tokens[1])
        self.assertEqual(self.server.page_addresses()[:2],
                         [f"http://{HOST}:{PORT}/?token={token}" for token in tokens])
        self.assertEqual(self.server.get("/api/init", headers={
            "Authorization": f"Bearer {tokens[0]}"}).status, 403)


class RefusalTest(AccessTestCase):
    def test_every_route_refuses_a_request_without_the_token(self):
        token = self.server.token
        wrong = token[:-1] + ("0" if token[-1] != "0" else "1")
        without_token = {
            "no token": {},
            "a wrong token": {"Authorization": f"Bearer {wrong}"},
            "a longer token": {"Authorization": f"Bearer {token}0"},
            "the token under another scheme": {"Authorization": f"Basic {token}"},
            "a wrong cookie": {"Cookie": f"{COOKIE}={wrong}"},
            "the token in another cookie": {"Cookie": f"other={token}"},
            "an empty cookie": {"Cookie": f"{COOKIE}="},
        }
        files, state = workdir_files(self.server), self.working_state()
        for method, path in route_requests():
            for name, headers in without_token.items():
                with self.subTest(f"{method} {path}", without=name):
                    reply = self.server.request(method, path, body_for(method, path),
                                                headers=headers, authorized=False)
                    self.assertEqual(reply.status, 403)
                    self.assertIn("학급편성 프로그램의 창에서만", reply.body.decode())
        # Nor does a token in the address of an /api/ request count.
        reply = self.server.post(f"/api/clear_all?token={token}", {}, authorized=False)
        self.assertEqual(reply.status, 403)
        self.assert_nothing_changed(files, state)

    def test_the_cookie_or_the_bearer_token_opens_the_door(self):
        token = self.server.token
        for headers in ({"Cookie": f"theme=dark; {COOKIE}={token}"},
                        {"Authorization": f"Bearer {token}"}):
            reply = self.server.get("/api/sep_data", headers=headers, authorized=False)
            self.assertEqual((reply.status, reply.json), (200, [ENTRY]), headers)

    def test_requests_from_other_sites_are_refused_even_with_the_token(self):
        files, state = workdir_files(self.server), self.working_state()
        for method, path in (("GET", "/api/init"), ("GET", "/api/sep_data"),
                             ("POST", "/api/clear_all")):
            for headers in ({"Sec-Fetch-Site": "cross-site"}, {"Sec-Fetch-Site": "same-site"},
                            {"Origin": "http://evil.example"},
                            {"Origin": "http://127.0.0.1:8080"}):
                with self.subTest(f"{method} {path}", headers=headers):
                    reply = self.server.request(method, path, body_for(method, path),
                                                headers=headers)
                    self.assertEqual(reply.status, 403)
        self.assert_nothing_changed(files, state)


class WindowEntryTest(ServerTestCase):
    def test_the_window_address_gives_the_cookie_and_leads_to_the_bare_page(self):
        token = self.server.token
        for query, gives_cookie in ((f"token={token}", True), ("token=wrong", False),
                                    ("token=", False), (f"token={token}0", False)):
            with self.subTest(query):
                reply = self.server.get(f"/?{query}", authorized=False)
                self.assertEqual((reply.status, reply.headers["Location"]), (303, "/"))
                cookie = reply.headers["Set-Cookie"]
                if gives_cookie:
                    self.assertEqual(cookie,
                                     f"{COOKIE}={token}; Path=/; HttpOnly; SameSite=Strict")
                else:
                    self.assertIsNone(cookie)

    def test_the_page_and_its_files_need_no_token(self):
        for path in ("/", "/static/index.html", "/static/js/app.js"):
            reply = self.server.get(path, authorized=False)
            self.assertEqual(reply.status, 200, path)
            self.assertIsNone(reply.headers["Set-Cookie"], path)


# Run as another user: cannot read the token file, then tries every route
# without it. Prints {"token_file": "...", "statuses": [...]}.
OTHER_USER_CLIENT = """
import http.client, json, sys
token_file, requests = sys.argv[1], json.loads(sys.argv[2])
try:
    open(token_file).read()
    seen = "read"
except OSError as error:
    seen = type(error).__name__
statuses = []
for method, path, body in requests:
    connection = http.client.HTTPConnection("127.0.0.1", 7297, timeout=30)
    data = None if body is None else json.dumps(body).encode()
    connection.request(method, path, body=data, headers={"Content-Type": "application/json"})
    statuses.append(connection.getresponse().status)
    connection.close()
print(json.dumps({"token_file": seen, "statuses": statuses}))
"""


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"),
                     "needs root to run a client as another user")
class OtherUserTest(AccessTestCase):
    def test_another_account_gets_403_on_every_route_and_changes_nothing(self):
        files, state = workdir_files(self.server), self.working_state()
        requests = [(method, path, body_for(method, path)) for method, path in route_requests()]
        done = subprocess.run(
            ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", sys.executable, "-c",
             OTHER_USER_CLIENT, str(self.server.file(TOKEN_FILE)), json.dumps(requests)],
            capture_output=True, text=True, timeout=120, cwd="/")
        self.assertEqual(done.returncode, 0, done.stderr)
        seen = json.loads(done.stdout)
        self.assertEqual(seen["token_file"], "PermissionError")
        self.assertEqual(seen["statuses"], [403] * len(requests))
        self.assert_nothing_changed(files, state)
        # The owner's window goes on working.
        reply = self.server.get("/api/sep_data", headers={"Cookie": f"{COOKIE}={self.server.token}"},
                                authorized=False)
        self.assertEqual((reply.status, reply.json), (200, [ENTRY]))


if __name__ == "__main__":
    unittest.main()

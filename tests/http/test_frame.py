"""The HTTP frame: wire form, statuses, the page and static folder, refusals
of requests from other sites, one thread per connection."""

import socket
import threading
import time
import unittest

from endpoint_fixtures import student, workdir_files, write_assignment_cache, write_state_file
from harness import HOST, PORT, REPO, ServerTestCase, zenity_only
from service_support import assert_wire_form, use_roster

STATIC = REPO / "static"
PAGE_HEADERS = {"Origin": "http://127.0.0.1:7297", "Sec-Fetch-Site": "same-origin"}


class WireFormTest(ServerTestCase):
    def test_init_in_an_empty_folder_is_the_exact_compact_sorted_text(self):
        reply = self.server.get("/api/init")
        self.assertEqual(reply.status, 200)
        self.assertEqual(reply.headers["Content-Type"], "application/json")
        self.assertEqual(reply.body, b'{"filename":"","join_data":[],"num_classes":0,'
                                     b'"result":null,"sep_data":[],"student_list":[]}\n')

    def test_korean_text_travels_escaped_and_a_refusal_has_status_200(self):
        reply = self.server.post("/api/assign", {"num_classes": 3})
        self.assertEqual(reply.status, 200)
        self.assertEqual(reply.body, b'{"msg":"\\uc5d1\\uc140 \\ud30c\\uc77c\\uc744 \\uba3c\\uc800 '
                                     b'\\ub85c\\ub4dc\\ud558\\uc138\\uc694.","ok":false}\n')

    def test_records_travel_with_sorted_keys_and_number_kinds(self):
        students = [student(1, 1, "김\"철\\수", score=95.0), student(1, 2, "이\n영희", score=95),
                    student(2, 1, "😀", score=1e16)]
        use_roster(self.server, students)
        reply = self.server.get("/api/init")
        assert_wire_form(self, reply)
        self.assertIn(b'"\\uc131\\uc801":95.0', reply.body)
        self.assertIn(b'"\\uc131\\uc801":95,', reply.body)
        self.assertIn(b'1e+16', reply.body)
        self.assertIn(b'"\\ud83d\\ude00"', reply.body)
        self.assertIn(b'\\"', reply.body)
        self.assertIn(b'\\n', reply.body)
        self.assertTrue(all(b < 0x80 for b in reply.body))


class StatusTest(ServerTestCase):
    def test_unknown_paths_are_404(self):
        for path in ("/api/init/", "/api/nothing", "/nothing", "/api", "/static/missing.js",
                     "/static/", "/static/js"):
            reply = self.server.get(path)
            self.assertEqual(reply.status, 404, path)
            self.assertTrue(reply.headers["Content-Type"].startswith("text/html"), path)

    def test_a_method_the_route_does_not_take_is_405_with_allow(self):
        for method, path, allow in (("GET", "/api/assign", "POST"),
                                    ("DELETE", "/api/assign", "POST"),
                                    ("PUT", "/api/sep_data", "GET, POST, DELETE"),
                                    ("GET", "/api/window/get_bounds", "POST"),
                                    ("POST", "/api/init", "GET"),
                                    ("HEAD", "/api/assign", "POST"),
                                    ("OPTIONS", "/api/assign", "POST"),
                                    ("POST", "/", "GET")):
            reply = self.server.request(method, path, headers=PAGE_HEADERS)
            self.assertEqual(reply.status, 405, f"{method} {path}")
            self.assertEqual(reply.headers["Allow"], allow, f"{method} {path}")

    def test_a_body_without_json_content_type_is_415_and_changes_nothing(self):
        use_roster(self.server, [student(1, 1, "가"), student(1, 2, "나")])
        self.assertTrue(self.server.post("/api/assign", {"num_classes": 2}).json["ok"])
        before = self.server.read_file("assign_result_cache.json")
        reply = self.server.post("/api/move_student", '{"name": "가", "from": 1, "to": 2}',
                                 content_type="text/plain")
        self.assertEqual(reply.status, 415)
        self.assertEqual(self.server.read_file("assign_result_cache.json"), before)

    def test_a_body_that_is_not_json_is_400(self):
        for body in (b"{", b"", b"\xef\xbb\xbf[]", b"[1] [2]"):
            reply = self.server.post("/api/sep_data", body, content_type="application/json")
            self.assertEqual(reply.status, 400, body)
        self.assertEqual(self.server.get("/api/sep_data").json, [])

    def test_a_body_over_16_megabytes_is_413(self):
        try:
            reply = self.server.post("/api/sep_data", b"[" + b" " * (17 * 1024 * 1024) + b"]",
                                     content_type="application/json")
            self.assertEqual(reply.status, 413)
        except ConnectionError:
            pass  # refused before the whole body was sent
        self.assertEqual(self.server.get("/api/sep_data").json, [])

    def test_an_uncaught_failure_is_500_with_its_trace_and_the_service_goes_on(self):
        # A group entry whose 반 reads as infinity cannot be checked.
        write_state_file(self.server.workdir, "sep_config.json",
                         [{"그룹": 1, "반": "inf", "번호": 1, "이름": "가"}])
        write_assignment_cache(self.server.workdir, [[student(1, 1, "가")]])
        self.assertEqual(self.server.get("/api/init").status, 200)
        reply = self.server.get("/api/verify")
        self.assertEqual(reply.status, 500)
        self.assertTrue(reply.headers["Content-Type"].startswith("text/html"))
        self.assertIn("GET /api/verify", self.server.stderr())
        self.assertEqual(self.server.get("/api/sep_data").status, 200)  # the lock was released

    def test_a_teachers_error_escaping_an_endpoint_of_this_project_is_a_refusal(self):
        # A roster 반 that reads as infinity stops matching group entries. (The
        # first endpoints keep their 500: the test above.)
        use_roster(self.server, [student("inf", 1, "가")])
        self.server.post("/api/sep_data", [{"그룹": 1, "반": "", "번호": "", "이름": "가"}])
        refused = self.server.get("/api/group_status")
        assert_wire_form(self, refused)
        self.assertEqual((refused.status, refused.json), (200, {
            "ok": False, "code": "user_error", "msg": "반/번호 값을 정수로 바꿀 수 없습니다: 'inf'"}))
        self.assertIn("GET /api/group_status", self.server.stderr())


class StaticFolderTest(ServerTestCase):
    def test_root_and_static_files_are_served_with_their_types(self):
        index = (STATIC / "index.html").read_bytes()
        for path in ("/", "/static/index.html"):
            reply = self.server.get(path)
            self.assertEqual((reply.status, reply.body), (200, index), path)
            self.assertEqual(reply.headers["Content-Type"], "text/html; charset=utf-8")
        for folder, content_type in (("js", "text/javascript"), ("css", "text/css")):
            for file in sorted((STATIC / folder).iterdir())[:2]:
                reply = self.server.get(f"/static/{folder}/{file.name}")
                self.assertEqual(reply.body, file.read_bytes())
                self.assertTrue(reply.headers["Content-Type"].startswith(content_type))

    def test_the_page_runs_only_its_own_files(self):
        for path in ("/", "/static/index.html", "/static/js/api.js", "/static/css/app.css"):
            reply = self.server.get(path)
            self.assertEqual(reply.headers["Content-Security-Policy"],
                             "default-src 'self'; img-src 'self' data:", path)
            self.assertEqual(reply.headers["X-Content-Type-Options"], "nosniff", path)

    def test_replies_go_out_uncompressed_whatever_the_client_accepts(self):
        # A browser accepts brotli; compressing large replies would delay every one.
        accepts = {"Accept-Encoding": "br, gzip, deflate"}
        for path in ("/", "/api/init"):
            reply = self.server.get(path, headers=accepts)
            self.assertEqual(reply.status, 200, path)
            self.assertNotIn("Content-Encoding", reply.headers, path)
        self.assertEqual(self.server.get("/", headers=accepts).body,
                         (STATIC / "index.html").read_bytes())

    def test_head_is_answered_like_get_without_a_body_and_changes_nothing(self):
        entries = [{"그룹": 1, "반": 1, "번호": 1, "이름": "가"}]
        for path in ("sep_data", "join_data"):
            self.assertTrue(self.server.post(f"/api/{path}", entries).json["ok"])
        before = workdir_files(self.server)
        for path in ("/", "/api/init", "/api/sep_data", "/api/join_data"):
            reply = self.server.request("HEAD", path)
            self.assertEqual((reply.status, reply.body), (200, b""), path)
        self.assertEqual(workdir_files(self.server), before)
        self.assertEqual(self.server.get("/api/sep_data").json, entries)

    def test_no_path_leads_out_of_the_static_folder(self):
        for path in ("/static/../CMakeLists.txt", "/static/%2e%2e/CMakeLists.txt",
                     "/static/..%2fCMakeLists.txt", "/static//etc/passwd",
                     "/static/js/../../CMakeLists.txt", "/static/%2fetc%2fpasswd"):
            self.assertEqual(self.server.get(path).status, 404, path)


class ForeignRequestTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        use_roster(self.server, [student(1, 1, "가"), student(1, 2, "나")])

    def test_the_page_of_this_service_is_served(self):
        for headers in (PAGE_HEADERS, {}):
            reply = self.server.post("/api/assign", {"num_classes": 2}, headers=headers)
            self.assertEqual(reply.status, 200, headers)
            self.assertTrue(reply.json["ok"], headers)

    def test_other_sites_are_refused_before_anything_changes(self):
        for method, path, headers in (
                ("GET", "/api/init", {"Host": "evil.example:7297"}),
                ("GET", "/api/init", {"Host": "127.0.0.1"}),
                ("POST", "/api/assign", {"Origin": "http://evil.example"}),
                ("POST", "/api/assign", {"Origin": "null"}),
                ("POST", "/api/assign", {"Sec-Fetch-Site": "cross-site"}),
                ("POST", "/api/assign", {"Origin": "http://127.0.0.1:7297",
                                         "Sec-Fetch-Site": "same-site"})):
            body = {"num_classes": 2} if method == "POST" else None
            reply = self.server.request(method, path, body, headers=headers)
            self.assertEqual(reply.status, 403, f"{method} {path} {headers}")
        self.assertIsNone(self.server.read_file("assign_result_cache.json"))

    def test_the_page_itself_may_be_read_under_any_name(self):
        self.assertEqual(self.server.get("/", headers={"Host": "evil.example:7297"}).status, 200)


def raw_status(head):
    """The status of the reply to `head`, request line and header lines sent
    as they are, with an empty JSON list as body."""
    with socket.create_connection((HOST, PORT), timeout=30) as connection:
        connection.sendall(head.encode("latin-1") + b"Content-Length: 2\r\n\r\n[]")
        reply = b""
        while b"\r\n" not in reply:
            data = connection.recv(4096)
            if not data:
                break
            reply += data
    return int(reply.split()[1])


class HeaderGapsTest(ServerTestCase):
    def test_values_the_library_would_cut_and_second_hosts_or_origins_are_refused(self):
        entries = [{"그룹": 1, "반": 1, "번호": 1, "이름": "가"}]
        self.assertTrue(self.server.post("/api/sep_data", entries).json["ok"])
        own_host = f"Host: {HOST}:{PORT}\r\n"
        token = f"Authorization: {self.server.authorization}\r\nContent-Type: application/json\r\n"
        own_origin = f"Origin: http://{HOST}:{PORT}\r\n"
        for fields, status in (
                (f"Host: {HOST}:{PORT}\0.evil.example\r\n" + token, 400),
                (f"Host: {HOST}%3a{PORT}%00.evil.example\r\n" + token, 400),
                (own_host + token + "X-Note: a\x01b\r\n", 400),
                (own_host + token + f"Origin: http://{HOST}:{PORT}\x7f\r\n", 400),
                (own_host + own_host + token, 400),
                (own_host + "Host: evil.example\r\n" + token, 400),
                (own_host + "Host:\r\n" + token, 400),
                (own_host + token + own_origin + own_origin, 400),
                (own_host + token + own_origin + "Origin: http://evil.example\r\n", 400),
                (own_host + token + "Origin:\r\n", 403),
                (own_host + token + "Origin: \r\n", 403),
                (f"Host: localhost:{PORT}\r\n" + token, 403)):
            with self.subTest(fields):
                self.assertEqual(raw_status("POST /api/sep_data HTTP/1.1\r\n" + fields), status)
        self.assertEqual(self.server.get("/api/sep_data").json, entries)
        # Tabs are blanks, not control characters; one own Origin is the page's.
        self.assertEqual(raw_status("POST /api/sep_data HTTP/1.1\r\n" + own_host + token
                                    + own_origin + "X-Note: a\tb\r\n"), 200)
        self.assertEqual(self.server.get("/api/sep_data").json, [])


class ThreadPerConnectionTest(ServerTestCase):
    @zenity_only
    def test_a_window_request_is_served_while_a_state_handler_waits_for_a_dialog(self):
        opened, released = self.bin_dir / "opened", self.bin_dir / "released"
        zenity = self.bin_dir / "zenity"
        zenity.write_text(f"#!/bin/sh\ntouch '{opened}'\n"
                          f"while [ ! -e '{released}' ]; do sleep 0.05; done\nexit 1\n")
        zenity.chmod(0o755)
        load = threading.Thread(target=self.server.post, args=("/api/load_excel", {}))
        load.start()
        try:
            while load.is_alive() and not opened.exists():
                time.sleep(0.02)
            self.assertTrue(opened.exists())
            reply = self.server.post("/api/window/get_bounds", {})
            self.assertEqual(reply.body, b'{"h":800,"w":1270,"x":0,"y":0}\n')
            self.assertEqual(self.server.get("/api/window/min_size").body,
                             b'{"h":800,"w":1270}\n')
            # The page's word that it has painted gets through too.
            self.assertEqual(self.server.post("/api/window/page_shown", {"painted_at": 1.5}).body,
                             b'{"ok":true}\n')
            self.assertEqual(self.server.get("/api/window/page_shown").body,
                             b'{"painted_at":1.5}\n')
            self.assertTrue(load.is_alive())  # the dialog is still open
        finally:
            released.touch()
            load.join()


if __name__ == "__main__":
    unittest.main()

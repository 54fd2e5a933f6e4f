"""A quarter of the service's connections is kept for the page and the
window's own requests: while requests whose bodies are still coming hold every
work slot, another request for the work is refused with 503 and a Korean
message, the page and the window's requests are answered, and a slot given
back serves the next request."""

import socket
import time
import unittest

from harness import HOST, ON_WINDOWS, PORT, Server

OPEN_FILES = 64  # 32 connections
WORK_SLOTS = 24  # all of them but a quarter
BODY = b"[]" + b" " * 98
WAIT = 10.0


@unittest.skipIf(ON_WINDOWS, "the Windows program's connections do not follow an open-file limit")
class WorkSlotsTest(unittest.TestCase):
    def setUp(self):
        self.server = Server(open_files=OPEN_FILES)
        self.addCleanup(self.server.cleanup)
        self.server.start()

    def open_request(self):
        """A connection that has sent a request for the work and the first
        byte of its body."""
        connection = socket.create_connection((HOST, PORT), timeout=WAIT)
        self.addCleanup(connection.close)
        connection.sendall(f"POST /api/sep_data HTTP/1.1\r\nHost: {HOST}:{PORT}\r\n"
                           f"Authorization: {self.server.authorization}\r\n"
                           "Content-Type: application/json\r\n"
                           f"Content-Length: {len(BODY)}\r\n\r\n".encode() + BODY[:1])
        return connection

    def wait_for_status(self, path, status):
        deadline = time.monotonic() + WAIT
        while (reply := self.server.get(path)).status != status:
            if time.monotonic() > deadline:
                self.fail(f"GET {path} stays {reply.status}")
            time.sleep(0.05)
        return reply

    def test_a_full_house_of_work_leaves_the_page_and_the_window_answering(self):
        holders = [self.open_request() for _ in range(WORK_SLOTS)]
        refused = self.wait_for_status("/api/sep_data", 503)
        self.assertIn("요청이 너무 많아", refused.body.decode())
        self.assertEqual(refused.headers["Connection"], "close")
        self.assertEqual(self.server.post("/api/assign", {"num_classes": 2}).status, 503)
        self.assertEqual(self.server.get("/").status, 200)
        self.assertEqual(self.server.get("/static/js/app.js").status, 200)
        self.assertEqual(self.server.post("/api/window/get_bounds", {}).status, 200)

        holders[0].sendall(BODY[1:])
        self.assertTrue(holders[0].recv(65536).startswith(b"HTTP/1.1 200 "))
        self.assertEqual(self.wait_for_status("/api/sep_data", 200).json, [])


if __name__ == "__main__":
    unittest.main()

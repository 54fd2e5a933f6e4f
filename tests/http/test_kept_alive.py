"""Kept-alive connections, spoken to over raw sockets: requests one after the
other on one connection, and the rule that keeps them apart: a request whose
body the service has not read to its last byte gets a reply that ends the
connection, so that no part of that body is ever taken for a request."""

import json
import socket
import unittest

from harness import HOST, PORT, ServerTestCase

OWN_HOST = f"{HOST}:{PORT}"
ENTRY = {"그룹": 1, "반": 1, "번호": 1, "이름": "가"}
WAIT = 10.0  # for a reply or the end of the connection; the service needs far less


def request_bytes(method, path, token, headers=(), body=b"", host=OWN_HOST, line=None):
    """The bytes of one request that carries `token`; Content-Length is added
    for a body unless `headers` set framing of their own."""
    head = [line or f"{method} {path} HTTP/1.1", f"Host: {host}", f"Authorization: Bearer {token}",
            *headers]
    if body and not any(h.lower().startswith(("content-length:", "transfer-encoding:"))
                        for h in headers):
        head.append(f"Content-Length: {len(body)}")
    return ("\r\n".join(head) + "\r\n\r\n").encode() + body


def smuggled_request(padding, token):
    """A complete request that would replace the separation list: what an
    attacker puts into the body of a request that is refused. `padding`
    bytes of extra headers give it different lengths."""
    body = json.dumps([ENTRY]).encode()
    pads = [f"X-Pad-{i}: " + "p" * 1000 for i in range(padding // 1000)]
    return request_bytes("POST", "/api/sep_data", token, ["Content-Type: application/json", *pads],
                         body)


def chunked(data):
    return b"%x\r\n%s\r\n0\r\n\r\n" % (len(data), data)


# Requests whose body the service leaves unread:
# (name, status, make(body, token) -> bytes).
UNREAD_BODIES = [
    ("a wrong token", 403, lambda body, token: request_bytes(
        "POST", "/api/sep_data", token[::-1], ["Content-Type: application/json"], body)),
    ("foreign origin", 403, lambda body, token: request_bytes(
        "POST", "/api/undo", token, ["Origin: http://evil.example", "Content-Type: text/plain"],
        body)),
    ("foreign host", 403, lambda body, token: request_bytes(
        "POST", "/api/sep_data", token, ["Content-Type: text/plain"], body,
        host="evil.example:7297")),
    ("unknown path", 404, lambda body, token: request_bytes(
        "POST", "/api/nothing", token, [], body)),
    ("method not taken", 405, lambda body, token: request_bytes(
        "PUT", "/api/sep_data", token, [], body)),
    ("over the body limit", 413, lambda body, token: request_bytes(
        "POST", "/api/sep_data", token, ["Content-Length: 17000000"], body)),
    ("form data", 415, lambda body, token: request_bytes(
        "POST", "/api/undo", token, ["Content-Type: multipart/form-data; boundary=x"], body)),
    ("compressed", 415, lambda body, token: request_bytes(
        "POST", "/api/sep_data", token,
        ["Content-Type: application/json", "Content-Encoding: gzip"], body)),
    ("unknown method", 400, lambda body, token: request_bytes(
        "BREW", "/api/sep_data", token, [], body)),
    ("request line too long", 414, lambda body, token: request_bytes(
        "POST", "/api/sep_data?" + "q" * 9000, token, [], body)),
    ("a body on a GET", 200, lambda body, token: request_bytes(
        "GET", "/api/init", token, [], body)),
    ("a chunked DELETE", 200, lambda body, token: request_bytes(
        "DELETE", "/api/join_data", token, ["Transfer-Encoding: chunked"], chunked(body))),
]
PADDINGS = (0, 5000, 20000)  # across the service's read buffer


class RawConnection:
    """One client connection that sends bytes as given and reads replies."""

    def __init__(self):
        self.sock = socket.create_connection((HOST, PORT), timeout=WAIT)
        self.pending = b""

    def close(self):
        self.sock.close()

    def send(self, data):
        self.sock.sendall(data)

    def read_reply(self):
        """(status, headers with lower-case names, body) of the next reply;
        None when the service has ended the connection instead."""
        while b"\r\n\r\n" not in self.pending:
            if not self._receive():
                if self.pending:
                    raise AssertionError(f"connection ended inside a reply: {self.pending[:200]!r}")
                return None
        head, self.pending = self.pending.split(b"\r\n\r\n", 1)
        status_line, *lines = head.decode("latin-1").split("\r\n")
        headers = {}
        for line in lines:
            name, value = line.split(":", 1)
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0"))
        while len(self.pending) < length:
            if not self._receive():
                raise AssertionError("connection ended inside a reply body")
        body, self.pending = self.pending[:length], self.pending[length:]
        return int(status_line.split()[1]), headers, body

    def ended(self):
        """Whether the service ends the connection with nothing more to say."""
        return self.read_reply() is None

    def _receive(self):
        try:
            data = self.sock.recv(65536)
        except ConnectionResetError:
            return False
        self.pending += data
        return bool(data)


class UnreadBodyTest(ServerTestCase):
    def separation_list(self):
        return self.server.get("/api/sep_data").json

    def test_an_unread_body_is_never_taken_for_a_request(self):
        for name, status, make in UNREAD_BODIES:
            for padding in PADDINGS:
                token = self.server.token
                whole = make(smuggled_request(padding, token), token)
                end_of_head = whole.index(b"\r\n\r\n") + 4
                for later in (False, True):
                    with self.subTest(name, padding=padding, body_in_a_later_write=later):
                        connection = RawConnection()
                        try:
                            if later:
                                connection.send(whole[:end_of_head])
                                reply = connection.read_reply()
                                connection.send(whole[end_of_head:])
                            else:
                                connection.send(whole)
                                reply = connection.read_reply()
                            self.assertEqual(reply[0], status)
                            self.assertEqual(reply[1].get("connection"), "close")
                            self.assertTrue(connection.ended())
                        finally:
                            connection.close()
                        self.assertEqual(self.separation_list(), [])

    def test_headers_that_never_end_are_refused(self):
        connection = RawConnection()
        try:
            pads = [f"X-Pad-{i}: " + "p" * 1000 for i in range(100)]
            connection.send(request_bytes("GET", "/api/init", self.server.token, pads))
            self.assertEqual(connection.read_reply()[0], 400)
            self.assertTrue(connection.ended())
        finally:
            connection.close()


class KeptAliveTest(ServerTestCase):
    def test_requests_follow_each_other_on_one_connection(self):
        add = json.dumps(ENTRY).encode()
        token = self.server.token
        connection = RawConnection()
        try:
            # One request at a time, then two sent in one write.
            connection.send(request_bytes("GET", "/api/sep_data", token))
            self.assertEqual(connection.read_reply()[2], b"[]\n")
            connection.send(request_bytes("POST", "/api/sep_data", token,
                                          ["Content-Type: application/json"], b"[]"))
            self.assertEqual(connection.read_reply()[0], 200)
            connection.send(request_bytes("POST", "/api/window/get_bounds", token,
                                          ["Content-Type: application/json"], add)
                            + request_bytes("GET", "/api/sep_data", token))
            bounds = connection.read_reply()
            self.assertEqual(bounds[2], b'{"h":800,"w":1270,"x":0,"y":0}\n')
            self.assertIn("keep-alive", bounds[1])
            self.assertEqual(connection.read_reply()[2], b"[]\n")
            # The fifth request on a connection is its last.
            connection.send(request_bytes("GET", "/api/sep_data", token))
            self.assertEqual(connection.read_reply()[1].get("connection"), "close")
            self.assertTrue(connection.ended())
        finally:
            connection.close()

    def test_form_and_compressed_bodies_are_refused_with_415_on_every_route(self):
        # The HTTP library would take these apart itself, before any handler.
        for path, content_type, body, encoding in (
                ("/api/sep_data", "multipart/form-data; boundary=x", b"--x\r\nbroken", None),
                ("/api/undo", "Multipart/Form-Data; boundary=x", b"", None),
                ("/api/undo", "multipart/form-data", b"no boundary", None),
                ("/api/sep_data/add", "application/x-www-form-urlencoded", b"a=" * 9000, None),
                ("/api/sep_data", "application/json", b"\x1f\x8b\x08\x00", "gzip")):
            headers = {"Content-Encoding": encoding} if encoding else {}
            reply = self.server.post(path, body, headers=headers, content_type=content_type)
            self.assertEqual(reply.status, 415, (path, content_type))
            self.assertIn("요청 내용", reply.body.decode())
        self.assertEqual(self.server.get("/api/sep_data").json, [])


if __name__ == "__main__":
    unittest.main()

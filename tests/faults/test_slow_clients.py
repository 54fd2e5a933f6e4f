"""Clients that hold connections without finishing a request: 1,100 of them
trickling header bytes under a desktop's usual limit of 1,024 open files;
2,048 trickling bodies, headers or nothing at all, also when the service may
hold only 64 open files; a body slower than the service takes, and a large
one just fast enough; connections that come while no thread can be started. The page and the window's own
requests are still answered, and the service lives on."""

import http.client
import json
import resource
import socket
import subprocess
import sys
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))

from harness import HOST, PORT, REQUEST_TIMEOUT, Server  # noqa: E402

SLOW_CLIENTS = 1100
DESKTOP_OPEN_FILES = 1024
TRICKLE_PAUSE = 0.2  # between two bytes of one client
PAGE_WAIT = 4.0  # "within a few seconds": a trickler's headers get 5
END_WAIT = 60.0
# A request line and headers that take far longer to trickle than the service
# waits for them.
SLOW_REQUEST = b"GET /api/init HTTP/1.1\r\nHost: 127.0.0.1:7297\r\nX-Slow: " + b"s" * 1000


def open_files_limits(pid):
    """(soft, hard) limit of open files of process `pid`."""
    for line in Path(f"/proc/{pid}/limits").read_text().splitlines():
        if line.startswith("Max open files"):
            soft, hard = line.split()[3:5]
            return int(soft), int(hard)
    raise RuntimeError("no open-file limit")


class Trickler(threading.Thread):
    """Sends one more byte on every connection each pause and notes the
    connections the service has ended."""

    def __init__(self, sockets):
        super().__init__(daemon=True)
        self.sockets = sockets
        self.ended = set()
        self.stop = threading.Event()

    def run(self):
        position = 0
        while not self.stop.is_set() and len(self.ended) < len(self.sockets):
            for number, sock in enumerate(self.sockets):
                if number in self.ended:
                    continue
                try:
                    sock.send(SLOW_REQUEST[position:position + 1])
                    if self._closed_by_service(sock):
                        self.ended.add(number)
                except OSError:
                    self.ended.add(number)
            position = min(position + 1, len(SLOW_REQUEST) - 1)
            self.stop.wait(TRICKLE_PAUSE)

    @staticmethod
    def _closed_by_service(sock):
        try:
            while True:
                data = sock.recv(65536, socket.MSG_DONTWAIT)
                if not data:
                    return True
        except BlockingIOError:
            return False


class SlowClientsTest(unittest.TestCase):
    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard < 4 * SLOW_CLIENTS:
            try:
                resource.setrlimit(resource.RLIMIT_NOFILE, (soft, 4 * SLOW_CLIENTS))
            except (ValueError, OSError):
                self.skipTest(f"the open-file limit {hard} leaves no room for {SLOW_CLIENTS} clients")
        self.addCleanup(resource.setrlimit, resource.RLIMIT_NOFILE, (soft, hard))
        self.server = Server()
        self.addCleanup(self.server.cleanup)
        self.sockets = []
        self.addCleanup(lambda: [s.close() for s in self.sockets])

    def start_with_desktop_limit(self):
        """Starts the server with the usual soft limit of a desktop session
        (it inherits this process's limits), then takes room for the clients."""
        _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (DESKTOP_OPEN_FILES, hard))
        try:
            self.server.start()
        finally:
            resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        return hard

    def test_trickling_clients_neither_starve_the_page_nor_stay(self):
        hard = self.start_with_desktop_limit()
        self.assertEqual(open_files_limits(self.server.process.pid), (hard, hard))
        for _ in range(SLOW_CLIENTS):
            self.sockets.append(socket.create_connection((HOST, PORT), timeout=10))
        trickler = Trickler(list(self.sockets))
        trickler.start()
        self.addCleanup(trickler.stop.set)
        time.sleep(1.0)  # every client has begun its request

        page = socket.create_connection((HOST, PORT), timeout=PAGE_WAIT)
        self.sockets.append(page)
        page.sendall(b"GET /api/sep_data HTTP/1.1\r\nHost: 127.0.0.1:7297\r\n"
                     b"Authorization: %s\r\n\r\n" % self.server.authorization.encode())
        self.assertTrue(page.recv(65536).startswith(b"HTTP/1.1 200 "))
        self.assertEqual(len(trickler.ended), 0, "a client was cut off before its time")

        trickler.join(END_WAIT)
        self.assertEqual(len(trickler.ended), SLOW_CLIENTS, "trickling clients stay")
        self.assertIsNone(self.server.process.poll(), "the server died")

    def test_a_thread_that_cannot_start_only_closes_its_connection(self):
        self.server.start()
        pid = self.server.process.pid
        # Room in the address space for a few more threads' stacks only.
        size = int(next(line for line in Path(f"/proc/{pid}/status").read_text().splitlines()
                        if line.startswith("VmSize:")).split()[1]) * 1024
        _, hard = resource.prlimit(pid, resource.RLIMIT_AS)
        resource.prlimit(pid, resource.RLIMIT_AS, (size + 48 * 2**20, hard))
        for _ in range(40):
            self.sockets.append(socket.create_connection((HOST, PORT), timeout=10))
            time.sleep(0.02)
        wait_until(lambda: "스레드를 시작할 수 없어" in self.server.stderr(), 20,
                   "a thread that could not start")
        for sock in self.sockets:
            sock.close()
        self.sockets.clear()
        resource.prlimit(pid, resource.RLIMIT_AS, (hard, hard))

        self.assertIsNone(self.server.process.poll(), "the server died")
        self.assertEqual(self.server.get("/api/sep_data").status, 200)


# 2,048 clients that hold a body open, as a program with the token could, and
# beside them strangers without the token, slow headers and silent connections.
TRICKLING_CLIENTS = {"body": 2048, "stranger": 512, "head": 256, "silent": 256}
SMALL_OPEN_FILES = 64
ANSWER_WAIT = 2.0  # for the page and the window's own requests
SETTLE = 3.0  # for the clients to take what the service has to give
PROBES = 6
PROBE_PAUSE = 0.5
PROBE_TIMEOUT = 10.0  # long enough to measure how late an answer comes


def timed_request(method, path, headers, body=None):
    """(seconds, status) of one request on a new connection; status None when
    no answer came within PROBE_TIMEOUT."""
    start = time.monotonic()
    connection = http.client.HTTPConnection(HOST, PORT, timeout=PROBE_TIMEOUT)
    try:
        connection.request(method, path, body=body, headers=headers)
        status = connection.getresponse().status
    except (OSError, http.client.HTTPException):
        status = None
    finally:
        connection.close()
    return time.monotonic() - start, status


def report(title, times):
    """The figures of one run, on the standard error stream."""
    print(f"\n{title}:", file=sys.stderr)
    for request, results in times.items():
        seconds = sorted(elapsed for elapsed, _ in results)
        unanswered = sum(status is None for _, status in results)
        print(f"  {request}: {len(seconds)} requests, {unanswered} unanswered, median "
              f"{seconds[len(seconds) // 2]:.3f} s, slowest {seconds[-1]:.3f} s", file=sys.stderr)


class TricklingClientsTest(unittest.TestCase):
    """The page and the window's own requests answer within two seconds while
    the clients trickle; the figures go to the standard error stream."""

    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        wanted = 2 * sum(TRICKLING_CLIENTS.values()) + 1024
        if hard < wanted:
            self.skipTest(f"the open-file limit {hard} leaves no room for the clients")
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_NOFILE, (soft, hard))

    def start_clients(self, server):
        clients = subprocess.Popen(
            [sys.executable, str(Path(__file__).with_name("trickling_clients.py")), server.token,
             *(f"{kind}={count}" for kind, count in TRICKLING_CLIENTS.items())],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(stop_process, clients)
        self.assertEqual(clients.stdout.readline(), "ready\n")
        time.sleep(SETTLE)
        return clients

    def answers_while_clients_trickle(self, open_files):
        server = Server(open_files=open_files)
        self.addCleanup(server.cleanup)
        server.start()
        clients = self.start_clients(server)
        window = {"Authorization": server.authorization, "Content-Type": "application/json"}
        times = {"GET /": [], "POST /api/window/get_bounds": []}
        for _ in range(PROBES):
            times["GET /"].append(timed_request("GET", "/", {}))
            times["POST /api/window/get_bounds"].append(
                timed_request("POST", "/api/window/get_bounds", window, b"{}"))
            time.sleep(PROBE_PAUSE)
        times["POST /api/window/close"] = [
            timed_request("POST", "/api/window/close", window, b"{}")]
        clients.stdin.close()
        ended = json.loads(clients.stdout.readline())["ended"]
        report(f"{open_files or 'raised'} open files, {ended} client connections ended", times)
        for request, results in times.items():
            for elapsed, status in results:
                with self.subTest(request):
                    self.assertEqual(status, 200)
                    self.assertLess(elapsed, ANSWER_WAIT)
        server.process.wait(REQUEST_TIMEOUT)
        self.assertIsNone(server.read_file("sep_config.json"), "a trickled body was taken")

    def test_the_page_and_the_window_answer_while_clients_trickle(self):
        self.answers_while_clients_trickle(open_files=None)

    def test_the_same_with_only_64_open_files(self):
        self.answers_while_clients_trickle(open_files=SMALL_OPEN_FILES)


# A request may take 30 s, or as long as its size takes at 64 KB a second.
REQUEST_TIME = 30.0
LARGE_BODY = 3 * 2**20  # 48 s at that rate
LARGE_BODY_PARTS = 30
LARGE_BODY_PAUSE = 1.2  # the whole body in 36 s


class RequestTimeTest(unittest.TestCase):
    def setUp(self):
        self.server = Server()
        self.addCleanup(self.server.cleanup)
        self.server.start()

    def open_request(self, length):
        """A connection that has sent the headers of a body of `length` bytes."""
        connection = socket.create_connection((HOST, PORT), timeout=2 * REQUEST_TIME)
        self.addCleanup(connection.close)
        connection.sendall(f"POST /api/sep_data HTTP/1.1\r\nHost: {HOST}:{PORT}\r\n"
                           f"Authorization: {self.server.authorization}\r\n"
                           "Content-Type: application/json\r\n"
                           f"Content-Length: {length}\r\n\r\n".encode())
        return connection

    def trickle_until_ended(self, connection, outcome):
        """Sends a byte a second until the service ends the connection; notes
        when, and the status line of its reply."""
        start = time.monotonic()
        connection.settimeout(1.0)
        connection.sendall(b"[")
        reply = b""
        while True:
            try:
                data = connection.recv(65536)
                if not data:
                    break
                reply += data
            except TimeoutError:
                connection.sendall(b" ")
            except OSError:
                break
        outcome["seconds"] = time.monotonic() - start
        outcome["reply"] = reply.split(b"\r\n", 1)[0]

    def test_a_request_has_time_by_its_size_and_no_more(self):
        trickled = self.open_request(1000)
        outcome = {}
        trickler = threading.Thread(target=self.trickle_until_ended, args=(trickled, outcome))
        trickler.start()
        # Slower than 64 KB a second, but in time for a body of its size.
        large = self.open_request(LARGE_BODY)
        body = b"[]" + b" " * (LARGE_BODY - 2)
        part = LARGE_BODY // LARGE_BODY_PARTS + 1
        for offset in range(0, LARGE_BODY, part):
            large.sendall(body[offset:offset + part])
            time.sleep(LARGE_BODY_PAUSE)
        self.assertTrue(large.recv(65536).startswith(b"HTTP/1.1 200 "))
        trickler.join(2 * REQUEST_TIME)
        self.assertGreater(outcome["seconds"], REQUEST_TIME - 1)
        self.assertLess(outcome["seconds"], REQUEST_TIME + 5)
        self.assertEqual(outcome["reply"], b"HTTP/1.1 400 Bad Request")
        self.assertIsNone(self.server.process.poll(), "the server died")


def stop_process(process):
    process.kill()
    process.wait()
    for stream in (process.stdin, process.stdout):
        stream.close()


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


if __name__ == "__main__":
    unittest.main()

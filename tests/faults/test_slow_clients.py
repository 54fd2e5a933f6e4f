"""Clients that hold connections without finishing a request: 1,100 of them
trickling header bytes under a desktop's usual limit of 1,024 open files, and
connections that come while no thread can be started. The page is still
answered, and the service lives on."""

import resource
import socket
import sys
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))

from harness import HOST, PORT, Server  # noqa: E402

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


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


if __name__ == "__main__":
    unittest.main()

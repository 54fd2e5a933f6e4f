"""Many clients that hold connections to the service and send as little as
they can, each of one kind:

  body       a request with the token and "Content-Length: 1000000", whose
             body then comes one byte at a time
  stranger   the same without the token
  head       a request line, then its headers one byte at a time
  silent     a connection that sends nothing

Every open connection gets its next byte every INTERVAL seconds; a connection
the service ends is opened again a second later, so that the number of
connections stays. Run as a program:

    trickling_clients.py TOKEN KIND=COUNT [KIND=COUNT ...]

It prints "ready" once every connection has been opened and, when its
standard input closes, one line of JSON: {"ended": how many connections the
service ended} and exits.
"""

import json
import selectors
import socket
import sys
import threading
import time

HOST, PORT = "127.0.0.1", 7297
INTERVAL = 3.0
REOPEN_AFTER = 1.0
BODY_LENGTH = 1_000_000


def first_bytes(kind, token):
    """What a connection of `kind` sends at once."""
    if kind == "silent":
        return b""
    if kind == "head":
        return b"GET / HTTP/1.1\r\n"
    authorization = f"Authorization: Bearer {token}\r\n" if kind == "body" else ""
    return (f"POST /api/sep_data HTTP/1.1\r\nHost: {HOST}:{PORT}\r\n{authorization}"
            f"Content-Type: application/json\r\nContent-Length: {BODY_LENGTH}\r\n\r\n").encode()


def trickled_byte(kind):
    return {"body": b" ", "stranger": b" ", "head": b"X"}.get(kind, b"")


class Clients:
    def __init__(self, token, counts):
        self.token = token
        self.selector = selectors.DefaultSelector()
        self.open = {}  # socket -> kind
        self.reopen = []  # (time, kind)
        self.ended = 0
        for kind, count in counts.items():
            for _ in range(count):
                self.connect(kind)

    def connect(self, kind):
        sock = socket.socket()
        sock.setblocking(False)
        try:
            sock.connect_ex((HOST, PORT))
        except OSError:
            sock.close()
            self.reopen.append((time.monotonic() + REOPEN_AFTER, kind))
            return
        self.open[sock] = kind
        self.selector.register(sock, selectors.EVENT_WRITE, "connecting")

    def drop(self, sock):
        kind = self.open.pop(sock)
        self.selector.unregister(sock)
        sock.close()
        self.ended += 1
        self.reopen.append((time.monotonic() + REOPEN_AFTER, kind))

    def send(self, sock, data):
        try:
            sock.send(data)
        except OSError:
            self.drop(sock)

    def on_event(self, sock, what):
        if what == "connecting":
            self.selector.modify(sock, selectors.EVENT_READ, "open")
            if sock.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR):
                return self.drop(sock)
            data = first_bytes(self.open[sock], self.token)
            if data:
                self.send(sock, data)
            return
        try:
            data = sock.recv(65536)
        except OSError:
            data = b""
        if not data:
            self.drop(sock)

    def trickle(self):
        for sock, kind in list(self.open.items()):
            if trickled_byte(kind) and sock in self.open:
                self.send(sock, trickled_byte(kind))

    def reopen_due(self):
        now = time.monotonic()
        due = [kind for at, kind in self.reopen if at <= now]
        self.reopen = [(at, kind) for at, kind in self.reopen if at > now]
        for kind in due:
            self.connect(kind)

    def run(self, stop):
        next_trickle = time.monotonic() + INTERVAL
        while not stop.is_set():
            for key, _ in self.selector.select(timeout=0.2):
                if key.fileobj in self.open:
                    self.on_event(key.fileobj, key.data)
            if time.monotonic() >= next_trickle:
                self.trickle()
                next_trickle += INTERVAL
            self.reopen_due()


def main():
    token = sys.argv[1]
    counts = {kind: int(count) for kind, count in (arg.split("=") for arg in sys.argv[2:])}
    clients = Clients(token, counts)
    print("ready", flush=True)
    stop = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    clients.run(stop)
    print(json.dumps({"ended": clients.ended}), flush=True)


if __name__ == "__main__":
    main()

"""Starts the installed `hakgeup` inside a Debian chroot, on a virtual display,
with a private XDG_DATA_HOME, and talks to it over HTTP from outside the chroot
(the same network namespace: run this through tools/in-private-network).
Prints "hakgeup ended with <status>" once the close request has ended it.

    python3 run_in_chroot.py CHROOT
"""

import http.client
import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(sys.argv[1])
XDG = "/tmp/hakgeup-xdg"
WORK = ROOT / XDG.lstrip("/") / "hakgeup"
# Mounts that a desktop program needs, made in a mount namespace of the
# chroot's own, so that nothing stays mounted when it ends.
START = f"""
set -e
for place in proc dev tmp/.X11-unix; do mkdir -p "{ROOT}/$place"; done
mount --bind /proc "{ROOT}/proc"
mount --rbind /dev "{ROOT}/dev"
mount --bind /tmp/.X11-unix "{ROOT}/tmp/.X11-unix"
exec chroot "{ROOT}" /usr/bin/env -i HOME=/root XDG_DATA_HOME={XDG} DISPLAY="$1" \
  PATH=/usr/bin:/bin /usr/bin/hakgeup
"""


def request(method, path, body=None):
    headers = {"Content-Type": "application/json"} if body is not None else {}
    token = WORK / "hakgeup-token"
    if token.exists():
        headers["Authorization"] = "Bearer " + token.read_text().strip()
    connection = http.client.HTTPConnection("127.0.0.1", 7297, timeout=30)
    try:
        connection.request(method, path, json.dumps(body) if body is not None else None, headers)
        reply = connection.getresponse()
        return reply.status, reply.read()
    finally:
        connection.close()


def wait_for_page(program):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise SystemExit(f"hakgeup ended with {program.returncode} before it served")
        try:
            return request("GET", "/")
        except OSError:
            time.sleep(0.2)
    raise SystemExit("hakgeup did not serve its page within a minute")


def start_display():
    """Xvfb on a display number nobody uses, once it accepts clients: its
    number and its process."""
    read_end, write_end = os.pipe()
    display = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                "1366x768x24", "-nolisten", "tcp"],
                               pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise SystemExit(f"Xvfb ended with {display.wait()} before it told its display")
    return f":{number}", display


def main():
    shutil.rmtree(ROOT / XDG.lstrip("/"), ignore_errors=True)
    number, display = start_display()
    try:
        program = subprocess.Popen(["unshare", "--mount", "sh", "-c", START, "start", number])
        status, page = wait_for_page(program)
        installed_page = (ROOT / "usr/share/hakgeup/static/index.html").read_bytes()
        assert (status, page) == (200, installed_page), (status, page[:200])
        status, reply = request("POST", "/api/clear_all", {})
        assert status == 200 and json.loads(reply)["ok"], reply
        for state_file in ("sep_config.json", "join_config.json"):
            assert (WORK / state_file).exists(), sorted(WORK.parent.rglob("*"))
        request("POST", "/api/window/close", {})
        print(f"hakgeup ended with {program.wait(timeout=30)}")
    finally:
        display.terminate()
        display.wait()


main()

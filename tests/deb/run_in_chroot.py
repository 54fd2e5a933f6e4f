"""Starts the installed `hakgeup` inside a Debian chroot, on a virtual display,
with a private XDG_DATA_HOME, and talks to it over HTTP from outside the chroot
(the same network namespace: run this through tools/in-private-network).
Prints "hakgeup ended with <status>" once the close request has ended it.

    python3 run_in_chroot.py CHROOT
"""

import http.client
import json
import shutil
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(sys.argv[1])
DISPLAY = ":97"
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
exec chroot "{ROOT}" /usr/bin/env -i HOME=/root XDG_DATA_HOME={XDG} DISPLAY={DISPLAY} \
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


def main():
    shutil.rmtree(ROOT / XDG.lstrip("/"), ignore_errors=True)
    display = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        program = subprocess.Popen(["unshare", "--mount", "sh", "-c", START])
        status, page = wait_for_page(program)
        installed_page = (ROOT / "usr/share/hakgeup/static/index.html").read_bytes()
        assert (status, page) == (200, installed_page), (status, page[:200])
        entry = {"그룹": 1, "반": 1, "번호": 1, "이름": "김철수"}
        status, reply = request("POST", "/api/sep_data/add", entry)
        assert status == 200 and json.loads(reply)["ok"], reply
        assert (WORK / "sep_config.json").exists(), sorted(WORK.parent.rglob("*"))
        request("POST", "/api/window/close", {})
        print(f"hakgeup ended with {program.wait(timeout=30)}")
    finally:
        display.terminate()
        display.wait()


main()

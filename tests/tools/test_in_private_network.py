"""tools/in-private-network: the command it runs has port 7297 to itself, with
its arguments, exit status and user id unchanged; where namespaces are refused
it still runs the command, in the caller's network."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

WRAPPER = Path(__file__).resolve().parents[2] / "tools" / "in-private-network"
PYTHON = "/usr/bin/python3"  # one every user may run
ALLOWED = subprocess.run([WRAPPER, "--check"]).returncode == 0

# Listens on 127.0.0.1:7297, then prints its network namespace and runs the
# rest of its arguments (if any) while it still listens.
HOLD_PORT = """
import socket, subprocess, sys, os
listener = socket.socket()
listener.bind(("127.0.0.1", 7297))
listener.listen()
print(os.readlink("/proc/self/ns/net"), flush=True)
sys.exit(subprocess.run(sys.argv[1:]).returncode if sys.argv[1:] else 0)
"""


def run(*args, **kwargs):
    return subprocess.run([str(WRAPPER), *args], capture_output=True, text=True, timeout=60,
                          **kwargs)


class InPrivateNetworkTest(unittest.TestCase):
    def test_arguments_and_exit_status_pass_through(self):
        done = run("sh", "-c", 'printf "%s|" "$@"; exit 7', "sh", "a b", "", "*")
        self.assertEqual((done.returncode, done.stdout), (7, "a b||*|"))

    @unittest.skipUnless(ALLOWED, "network namespaces are not allowed here")
    def test_two_commands_hold_the_port_at_once(self):
        hold = [PYTHON, "-c", HOLD_PORT]
        done = run(*hold, str(WRAPPER), *hold)
        self.assertEqual(done.returncode, 0, done.stderr)
        outer, inner = done.stdout.split()
        self.assertNotEqual(outer, inner)
        self.assertNotEqual(outer, os.readlink("/proc/self/ns/net"))

    @unittest.skipUnless(ALLOWED and os.geteuid() == 0 and shutil.which("setpriv"),
                         "needs root to become another user, and namespaces")
    def test_another_user_keeps_its_ids_and_gets_loopback(self):
        # The checkout may sit in a folder only its owner can enter, so the
        # other user runs a copy of the wrapper from a folder anyone can read.
        with tempfile.TemporaryDirectory(dir="/tmp") as shared:
            Path(shared).chmod(0o755)
            wrapper = Path(shutil.copy(WRAPPER, shared))
            wrapper.chmod(0o755)
            done = subprocess.run(
                ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", str(wrapper),
                 PYTHON, "-c", HOLD_PORT, "id", "-u"],
                capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.split()[1], "65534")

    def test_where_namespaces_are_refused_the_command_runs_in_the_callers_network(self):
        with tempfile.TemporaryDirectory() as stubs:
            refusing = Path(stubs) / "unshare"
            refusing.write_text("#!/bin/sh\necho 'unshare: Operation not permitted' >&2\nexit 1\n")
            refusing.chmod(0o755)
            env = dict(os.environ, PATH=f"{stubs}{os.pathsep}{os.environ['PATH']}")
            self.assertEqual(run("--check", env=env).returncode, 1)
            done = run("readlink", "/proc/self/ns/net", env=env)
        self.assertEqual((done.returncode, done.stdout.strip()),
                         (0, os.readlink("/proc/self/ns/net")))


if __name__ == "__main__":
    unittest.main()

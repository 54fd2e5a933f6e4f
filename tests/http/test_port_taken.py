"""The service's port already held by another program: the server says so in
Korean, with what to do, and ends with a failure status."""

import fcntl
import shutil
import socket
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import HOST, ON_WINDOWS, PORT, PORT_LOCK, PORT_TAKEN, server_command


class PortTakenTest(unittest.TestCase):
    def test_the_server_says_what_to_do_and_fails(self):
        workdir = Path(tempfile.mkdtemp(prefix="hakgeup-work-"))
        self.addCleanup(shutil.rmtree, workdir, True)
        with open(PORT_LOCK, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            with socket.create_server((HOST, PORT)):
                done = subprocess.run(server_command(), cwd=workdir, capture_output=True,
                                      stdin=subprocess.DEVNULL, timeout=20)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr.decode(),
                         f"학급편성 프로그램을 시작할 수 없습니다. {PORT_TAKEN}. 학급편성 프로그램이 "
                         f"이미 열려 있으면 그 창을 쓰고, 아니면 포트 {PORT}을 쓰는 프로그램을 닫은 "
                         "뒤 다시 실행해 주세요." + ("\r\n" if ON_WINDOWS else "\n"))
        self.assertEqual(list(workdir.iterdir()), [])


if __name__ == "__main__":
    unittest.main()

"""The stand-alone file dialog inherits none of the service's sockets, so a
dialog left running can hold neither the port nor a client's connection."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "http"))

from harness import ServerTestCase  # noqa: E402


class DialogDescriptorTest(ServerTestCase):
    def test_the_dialog_program_inherits_no_socket(self):
        descriptors = self.bin_dir / "descriptors"
        zenity = self.bin_dir / "zenity"
        zenity.write_text("#!/bin/sh\n"
                          f"for fd in /proc/$$/fd/*; do readlink \"$fd\"; done > '{descriptors}'\n"
                          "exit 1\n")
        zenity.chmod(0o755)
        self.assertEqual(self.server.post("/api/load_excel", {}).status, 200)
        inherited = descriptors.read_text().split()
        self.assertTrue(inherited)
        self.assertFalse([d for d in inherited if d.startswith("socket:")], inherited)


if __name__ == "__main__":
    unittest.main()

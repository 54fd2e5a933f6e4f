"""The Windows installer under wine: a silent install for the current user,
the two shortcuts 학급편성 with their target and working folder, the entry in
the list of installed programs, and an uninstall that removes all of it and
leaves the teacher's state files."""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

WINE = os.environ["WINE"]
SETUP = Path(os.environ["HAKGEUP_DIST"]) / "hakgeup-setup.exe"
USER = Path(os.environ["WINEPREFIX"]) / "drive_c" / "users" / os.environ.get("USER", "root")
LOCAL = USER / "AppData" / "Local"
INSTALLED = LOCAL / "Programs" / "hakgeup"
WORK_FOLDER = LOCAL / "hakgeup"
SHORTCUTS = (USER / "Desktop" / "학급편성.lnk",
             USER / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
             / "학급편성.lnk")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\hakgeup"


def shell_link(path):
    """The target path and working folder a Windows shortcut (.lnk) holds."""
    data = path.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    has_id_list, has_link_info, has_name, has_relative_path, has_working_dir, unicode = (
        flags & 1, flags & 2, flags & 4, flags & 8, flags & 16, flags & 128)
    offset = 0x4C
    if has_id_list:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = None
    if has_link_info:
        size, header_size = struct.unpack_from("<II", data, offset)
        base_path = struct.unpack_from("<I", data, offset + 16)[0]
        if header_size >= 0x24:
            unicode_base = struct.unpack_from("<I", data, offset + 28)[0]
            end = data.index(b"\0\0", offset + unicode_base)
            end += (end - offset - unicode_base) % 2  # a whole UTF-16 unit
            target = data[offset + unicode_base:end].decode("utf-16-le")
        else:
            end = data.index(b"\0", offset + base_path)
            target = data[offset + base_path:end].decode("latin-1")
        offset += size
    strings = {}
    for present, key in ((has_name, "name"), (has_relative_path, "relative"),
                         (has_working_dir, "working_dir")):
        if present:
            count = struct.unpack_from("<H", data, offset)[0]
            width = 2 if unicode else 1
            raw = data[offset + 2:offset + 2 + count * width]
            # Wine counts a closing NUL that Windows leaves out.
            strings[key] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            offset += 2 + count * width
    return target, strings.get("working_dir")


def wine(*args, **kwargs):
    return subprocess.run([WINE, *args], capture_output=True, timeout=300, **kwargs)


def exported_key(key):
    """The text of a registry key as `reg export` writes it (UTF-16): the
    console's output would hold its Korean in the console's code page."""
    with tempfile.TemporaryDirectory() as folder:
        exported = Path(folder) / "key.reg"
        done = wine("reg", "export", key, str(exported), "/y")
        if done.returncode != 0:
            return ""
        return exported.read_bytes().decode("utf-16")


def windows_path(path):
    """The Windows form of a path inside the prefix's drive C."""
    relative = path.relative_to(Path(os.environ["WINEPREFIX"]) / "drive_c")
    return "C:\\" + "\\".join(relative.parts)


class InstallerTest(unittest.TestCase):
    def setUp(self):
        if not SETUP.exists():
            self.fail(f"{SETUP} is missing: `make windows` makes it")
        # Shortcuts, the desktop and the menus stay inside the prefix.
        home = Path(tempfile.mkdtemp(prefix="hakgeup-home-"))
        self.addCleanup(shutil.rmtree, home, True)
        os.environ["HOME"] = str(home)

    def test_silent_install_and_uninstall(self):
        done = wine(str(SETUP), "/S")
        self.assertEqual(done.returncode, 0, done.stderr)
        for program in ("hakgeup.exe", "hakgeup-server.exe", "static/index.html",
                        "학생기초자료.xlsx", "체험용_학생명단.xlsx", "uninstall.exe"):
            self.assertTrue((INSTALLED / program).is_file(), program)
        self.assertTrue(WORK_FOLDER.is_dir())
        for shortcut in SHORTCUTS:
            target, working_dir = shell_link(shortcut)
            self.assertEqual(target.lower(), windows_path(INSTALLED / "hakgeup.exe").lower())
            self.assertEqual(working_dir.lower(), windows_path(WORK_FOLDER).lower())
        self.assertIn('"DisplayName"="학급편성"', exported_key(UNINSTALL_KEY))

        (WORK_FOLDER / "sep_config.json").write_text("[]")
        # The uninstaller runs on from a copy of itself and returns at once.
        done = wine(str(INSTALLED / "uninstall.exe"), "/S")
        self.assertEqual(done.returncode, 0, done.stderr)
        deadline = time.monotonic() + 120
        while INSTALLED.exists() and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertFalse(INSTALLED.exists(), sorted(INSTALLED.rglob("*")))
        for shortcut in SHORTCUTS:
            self.assertFalse(shortcut.exists(), shortcut)
        self.assertNotEqual(wine("reg", "query", UNINSTALL_KEY).returncode, 0)
        self.assertEqual((WORK_FOLDER / "sep_config.json").read_text(), "[]")


if __name__ == "__main__":
    unittest.main()

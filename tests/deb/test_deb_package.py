"""The .deb of `make deb`: lintian finds no error in it, and in a clean
Debian 12 (debootstrap, kept in the build tree with the package's
dependencies) it installs with apt, and `hakgeup` starts there on a virtual
display, serves the page from /usr/share/hakgeup, keeps its state files in
$XDG_DATA_HOME/hakgeup and ends with status 0 when its window is closed.
Run by `make test-packages`, in the machine's own network: the first run takes
the package's dependencies from the machine's own package cache, or else
fetches them from the Debian archive."""

import glob
import os
import subprocess
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
DIST = Path(os.environ.get("HAKGEUP_DIST", REPO / "dist"))
CHROOT = Path(os.environ["HAKGEUP_CHROOT"])
RUN_IN_CHROOT = Path(__file__).with_name("run_in_chroot.py")
# The packages this machine downloaded for itself: debootstrap and the
# chroot's apt take one from here where its version and checksum match.
HOST_ARCHIVES = Path("/var/cache/apt/archives")


def package():
    found = sorted(glob.glob(str(DIST / "hakgeup_*_amd64.deb")))
    if not found:
        raise AssertionError(f"no hakgeup_*_amd64.deb in {DIST}: `make deb` makes it")
    return Path(found[-1])


def debian_mirror():
    """The Debian archive this machine installs from."""
    for sources in ("/etc/apt/sources.list.d/debian.sources", "/etc/apt/sources.list"):
        if not os.path.exists(sources):
            continue
        for line in Path(sources).read_text().splitlines():
            words = line.split()
            if words[:1] == ["URIs:"] and "security" not in words[1]:
                return words[1]
            if words[:1] == ["deb"] and "security" not in words[-3]:
                return words[-3]
    return "http://deb.debian.org/debian"


def run(*command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, timeout=1500, **kwargs)
    if done.returncode != 0:
        raise AssertionError(f"{command} ended with {done.returncode}:\n{done.stdout}\n{done.stderr}")
    return done


def ensure_chroot():
    """A minimal Debian 12, made once; each run installs the package anew."""
    if (CHROOT / ".made").exists():
        return
    run("rm", "-rf", str(CHROOT))
    run("debootstrap", "--variant=minbase", f"--cache-dir={HOST_ARCHIVES}", "bookworm",
        str(CHROOT), debian_mirror())
    (CHROOT / ".made").touch()


def share_host_archives():
    """Links the machine's downloaded packages into the chroot's package
    cache; on another file system apt downloads them instead."""
    cache = CHROOT / "var" / "cache" / "apt" / "archives"
    for deb in HOST_ARCHIVES.glob("*.deb"):
        try:
            os.link(deb, cache / deb.name)
        except FileExistsError:
            pass
        except OSError:
            return


class DebPackageTest(unittest.TestCase):
    def test_lintian_finds_no_error(self):
        done = subprocess.run(["lintian", "--tag-display-limit", "0", str(package())],
                              capture_output=True, text=True, timeout=600)
        errors = [line for line in done.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], done.stdout)

    def test_installs_in_a_clean_debian_and_starts(self):
        ensure_chroot()
        share_host_archives()
        deb = package()
        run("cp", str(deb), str(CHROOT / "tmp" / "hakgeup.deb"))
        # The dependencies come from the machine's cache or the archive, once;
        # later runs find them installed.
        run("chroot", str(CHROOT), "sh", "-c",
            "apt-get update -qq && DEBIAN_FRONTEND=noninteractive "
            "apt-get install -y -qq --no-install-recommends /tmp/hakgeup.deb",
            env={**os.environ, "LC_ALL": "C"})
        done = run(str(REPO / "tools" / "in-private-network"), "/usr/bin/python3",
                   str(RUN_IN_CHROOT), str(CHROOT))
        self.assertIn("hakgeup ended with 0", done.stdout)


if __name__ == "__main__":
    unittest.main()

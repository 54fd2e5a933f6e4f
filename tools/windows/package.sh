#!/usr/bin/env bash
# Packs the cross-built Windows programs with the page and the shipped rosters:
#   DIST/hakgeup-windows.zip  the folder hakgeup/, to unpack and run anywhere
#   DIST/hakgeup-setup.exe    the per-user installer (NSIS)
# Every library is inside the programs, so no DLL goes with them.
#
#   tools/windows/package.sh TREE DIST VERSION
set -euo pipefail

TREE=$(realpath "${1:?usage: package.sh TREE DIST VERSION}")
DIST=$(realpath -m "${2:?}")
VERSION=${3:?}
REPO=$(cd "$(dirname "$0")/../.." && pwd)
STAGE="$TREE/package/hakgeup"

rm -rf "$TREE/package" && mkdir -p "$STAGE" "$DIST"
for program in hakgeup.exe hakgeup-server.exe; do
  x86_64-w64-mingw32-strip -o "$STAGE/$program" "$TREE/$program"
done
cp -r "$REPO/static" "$STAGE/static"
cp "$REPO/resources/학생기초자료.xlsx" "$REPO/resources/체험용_학생명단.xlsx" "$STAGE/"

# The zip keeps UTF-8 names (its language flag is set for them), which
# Windows' own unpacking reads.
rm -f "$DIST/hakgeup-windows.zip"
(cd "$TREE/package" && python3 - "$DIST/hakgeup-windows.zip" <<'EOF'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for folder, folders, files in os.walk("hakgeup"):
        folders.sort()
        for name in sorted(files):
            archive.write(os.path.join(folder, name))
EOF
)

# What the uninstaller removes: each staged file, then each staged folder,
# the deepest first.
REMOVE_FILES="$TREE/package/remove-files.nsh"
(cd "$STAGE" && {
  find . -type f | sort | sed 's#^\./##; s#/#\\#g; s#.*#Delete "$INSTDIR\\&"#'
  find . -mindepth 1 -type d | sort -r | sed 's#^\./##; s#/#\\#g; s#.*#RMDir "$INSTDIR\\&"#'
}) >"$REMOVE_FILES"

makensis -V2 -INPUTCHARSET UTF8 -DSOURCE="$STAGE" -DOUT_FILE="$DIST/hakgeup-setup.exe" \
  -DVERSION="$VERSION" -DICON="$REPO/resources/hakgeup.ico" -DREMOVE_FILES="$REMOVE_FILES" \
  "$REPO/tools/windows/installer.nsi"
ls -l "$DIST/hakgeup-windows.zip" "$DIST/hakgeup-setup.exe"

#!/usr/bin/env bash
# Builds DIST/hakgeup_<version>_amd64.deb from the programs of a release tree:
#   /usr/bin/hakgeup              starts the program in $XDG_DATA_HOME/hakgeup
#   /usr/lib/hakgeup/             the programs, beside links to their resources
#   /usr/share/hakgeup/           the page and the shipped rosters
#   /usr/share/applications/      the desktop entry 학급편성, category Education
#   /usr/share/icons/hicolor/     its icon
# The libraries it needs are declared as dpkg-shlibdeps finds them.
#
#   tools/deb/package.sh BUILD DIST VERSION
set -euo pipefail

BUILD=$(realpath "${1:?usage: package.sh BUILD DIST VERSION}")
DIST=$(realpath -m "${2:?}")
VERSION=${3:?}
REPO=$(cd "$(dirname "$0")/../.." && pwd)
WORK="$BUILD/deb"
ROOT="$WORK/root"
# The maintainer is the author of the commit packed.
MAINTAINER=$(git -C "$REPO" log -1 --format='%an <%ae>')
PACKAGE="$DIST/hakgeup_${VERSION}_amd64.deb"

rm -rf "$WORK" && mkdir -p "$ROOT/DEBIAN" "$DIST"
install -d "$ROOT/usr/bin" "$ROOT/usr/lib/hakgeup" "$ROOT/usr/share/hakgeup" \
  "$ROOT/usr/share/applications" "$ROOT/usr/share/doc/hakgeup" \
  "$ROOT/usr/share/icons/hicolor/scalable/apps" "$ROOT/usr/share/icons/hicolor/256x256/apps"

install -m 755 "$REPO/tools/deb/hakgeup.sh" "$ROOT/usr/bin/hakgeup"
for program in hakgeup hakgeup-server; do
  install -m 755 --strip "$BUILD/$program" "$ROOT/usr/lib/hakgeup/$program"
done
cp -r "$REPO/static" "$ROOT/usr/share/hakgeup/static"
rosters=(학생기초자료.xlsx 체험용_학생명단.xlsx)
for roster in "${rosters[@]}"; do
  install -m 644 "$REPO/resources/$roster" "$ROOT/usr/share/hakgeup/$roster"
done
# The programs find their resource folder beside them.
for resource in static "${rosters[@]}"; do
  ln -s "../../share/hakgeup/$resource" "$ROOT/usr/lib/hakgeup/$resource"
done
sed 's#@CMAKE_INSTALL_FULL_BINDIR@#/usr/bin#' "$REPO/src/shell/hakgeup.desktop.in" \
  >"$ROOT/usr/share/applications/hakgeup.desktop"
install -m 644 "$REPO/resources/hakgeup.svg" "$ROOT/usr/share/icons/hicolor/scalable/apps/"
install -m 644 "$REPO/resources/hakgeup.png" "$ROOT/usr/share/icons/hicolor/256x256/apps/"
install -m 644 "$REPO/tools/deb/copyright" "$ROOT/usr/share/doc/hakgeup/copyright"
{
  echo "hakgeup ($VERSION) unstable; urgency=medium"
  echo
  echo "  * $(git -C "$REPO" log -1 --format=%s)"
  echo
  echo " -- $MAINTAINER  $(date -R -d "@$(git -C "$REPO" log -1 --format=%ct)")"
} | gzip -9n >"$ROOT/usr/share/doc/hakgeup/changelog.gz"
find "$ROOT" -type d -exec chmod 755 {} +
find "$ROOT/usr/share" -type f -exec chmod 644 {} +

# The libraries the programs link, as package dependencies.
mkdir -p "$WORK/debian"
printf 'Source: hakgeup\n\nPackage: hakgeup\nArchitecture: amd64\n' >"$WORK/debian/control"
depends=$(cd "$WORK" && dpkg-shlibdeps -O -e "$ROOT/usr/lib/hakgeup/hakgeup" \
  -e "$ROOT/usr/lib/hakgeup/hakgeup-server" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

cat >"$ROOT/DEBIAN/control" <<CONTROL
Package: hakgeup
Version: $VERSION
Architecture: amd64
Maintainer: $MAINTAINER
Installed-Size: $(du -sk --exclude=DEBIAN "$ROOT" | cut -f1)
Depends: $depends
Recommends: fonts-noto-cjk, zenity
Section: education
Priority: optional
Description: 학급편성 - distributes students over new classes
 A desktop tool with which a Korean school distributes the students of a
 roster workbook over new classes: separation and join groups, a fixed
 placement rule, moves by hand with undo, verification and a styled result
 workbook. Every text it shows is Korean.
CONTROL
(cd "$ROOT" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
chmod 644 "$ROOT/DEBIAN/control" "$ROOT/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$ROOT" "$PACKAGE" >/dev/null
ls -l "$PACKAGE"

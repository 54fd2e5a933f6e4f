#!/usr/bin/env bash
# Installs the Debian and npm packages that one kind of work needs; each kind
# includes the ones before it. Idempotent: installs only what is missing.
# Needs root for apt-get.
#
#   tools/install-deps.sh run       build the release tree and run the desktop program
#   tools/install-deps.sh packages  also cross-build the Windows programs and pack both packages
#   tools/install-deps.sh test      also run every test: browsers, LibreOffice, fuzzing, wine, chroot
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-test}
# The release tree with its unit tests and benchmarks, and the desktop program
# with its Korean fonts, stand-alone file dialog and virtual display.
run_packages=(
  build-essential cmake pkg-config ca-certificates
  nlohmann-json3-dev libgmp-dev libmpfr-dev libzip-dev libpugixml-dev libxlsxwriter-dev libfreexl-dev
  libcpp-httplib-dev libgtk-3-dev libwebkit2gtk-4.1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk zenity xvfb xauth
)
# The Windows programs (mingw-w64, libraries from Debian's source packages) and
# their installer; the .deb.
packaging_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev m4 dpkg-dev nsis python3
)
# What the tests and the sanitizer and fuzz trees run.
test_packages=(
  clang libclang-rt-14-dev clang-format python3-openpyxl python3-xlsxwriter
  libreoffice-calc-nogui poppler-utils xdotool x11-utils openbox imagemagick iproute2 util-linux
  chromium python3-gi gir1.2-gtk-3.0 gir1.2-webkit2-4.1
  wine wine64 xclip lintian debootstrap
)
case "$kind" in
  run) packages=("${run_packages[@]}") ;;
  packages) packages=("${run_packages[@]}" "${packaging_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${packaging_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "사용법: tools/install-deps.sh run|packages|test" >&2
    exit 2
    ;;
esac
# The page's unit tests run in the release tree: node is part of every kind.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
[ "$kind" != test ] || command -v npm >/dev/null 2>&1 || packages+=(npm)

# The Windows programs' libraries are built from Debian's source packages of
# the same archive: a deb-src entry beside each deb entry.
add_source_entries() {
  local sources=/etc/apt/sources.list.d/debian.sources
  if [ -f "$sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$sources" >/etc/apt/sources.list.d/hakgeup-deb-src.sources
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/hakgeup-deb-src.list
  fi
}
needs_source_entries() {
  [ "$kind" != run ] && ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})) || needs_source_entries; then
  if [ "$(id -u)" != 0 ]; then
    echo "필요한 패키지를 설치하려면 root 권한이 필요합니다: ${missing[*]:-deb-src}" >&2
    exit 1
  fi
  ! needs_source_entries || add_source_entries
  apt-get update
  if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi
fi

# Browser-test driver, pinned by package-lock.json.
if [ "$kind" = test ] && [ -f package-lock.json ] &&
  { [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; }; then
  npm ci --no-audit --no-fund
  touch node_modules
fi

#!/usr/bin/env bash
# Installs every Debian and npm package that building, running and testing need.
# Idempotent: installs only what is missing. Needs root for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  build-essential cmake pkg-config ca-certificates clang libclang-rt-14-dev clang-format
  # libraries
  nlohmann-json3-dev libgmp-dev libmpfr-dev libzip-dev libpugixml-dev libxlsxwriter-dev
  libcpp-httplib-dev libgtk-3-dev libwebkit2gtk-4.1-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3 python3-openpyxl
  python3-xlsxwriter libreoffice-calc-nogui poppler-utils xvfb xauth xdotool x11-utils openbox imagemagick iproute2 util-linux
  chromium fonts-noto-cjk python3-gi gir1.2-gtk-3.0 gir1.2-webkit2-4.1
  # the stand-alone file dialog
  zenity
  # the Windows programs, their installer and their tests; the .deb package
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev m4 dpkg-dev nsis
  wine wine64 lintian debootstrap
)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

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
has_source_entries() {
  grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})) || ! has_source_entries; then
  if [ "$(id -u)" != 0 ]; then
    echo "필요한 패키지를 설치하려면 root 권한이 필요합니다: ${missing[*]:-deb-src}" >&2
    exit 1
  fi
  has_source_entries || add_source_entries
  apt-get update
  if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  fi
fi

# Browser-test driver, pinned by package-lock.json.
if [ -f package-lock.json ] && { [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; }; then
  npm ci --no-audit --no-fund
  touch node_modules
fi

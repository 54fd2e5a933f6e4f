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
)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" != 0 ]; then
    echo "필요한 패키지를 설치하려면 root 권한이 필요합니다: ${missing[*]}" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# Browser-test driver, pinned by package-lock.json.
if [ -f package-lock.json ] && { [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; }; then
  npm ci --no-audit --no-fund
  touch node_modules
fi

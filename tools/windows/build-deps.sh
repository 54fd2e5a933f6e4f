#!/usr/bin/env bash
# Cross-builds the libraries of the Windows programs, statically, from Debian's
# own source packages (apt-get source) into one prefix:
#   GMP (with gmpxx), MPFR, libzip (Windows crypto, zlib only), pugixml,
#   libxlsxwriter (its bundled minizip), cpp-httplib's whole header,
#   GoogleTest (for the unit tests under wine), nlohmann json's headers.
# zlib is Debian's libz-mingw-w64-dev. Each library is built once: a stamp
# per library in the prefix keeps it until this script changes.
#
#   tools/windows/build-deps.sh PREFIX
set -euo pipefail

PREFIX=$(realpath -m "${1:?usage: build-deps.sh PREFIX}")
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCES="$PREFIX/../deps-src"
HOST=x86_64-w64-mingw32
TOOLCHAIN="$HERE/mingw-toolchain.cmake"
SCRIPT_SUM=$(cat "$0" "$TOOLCHAIN" | sha256sum | cut -c1-16)
JOBS=$(nproc)
export CC=$HOST-gcc-posix CXX=$HOST-g++-posix
export CFLAGS="-O2" CXXFLAGS="-O2"

mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$SOURCES"

built() { [ "$(cat "$PREFIX/.stamp-$1" 2>/dev/null)" = "$SCRIPT_SUM" ]; }
mark_built() { echo "$SCRIPT_SUM" >"$PREFIX/.stamp-$1"; }

# Unpacks Debian's source package $1 (patches applied) and prints its folder.
debian_source() {
  local dir="$SOURCES/$1"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    if ! (cd "$dir" && apt-get source -qq "$1" >/dev/null 2>"$dir/apt-source.log"); then
      cat "$dir/apt-source.log" >&2
      echo "Debian 소스 패키지 $1 을(를) 받지 못했습니다: deb-src 줄이 있는지 확인하세요 (tools/install-deps.sh)." >&2
      exit 1
    fi
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_build() { # source-dir build-name extra-cmake-args...
  local src=$1 build="$SOURCES/build-$2"
  shift 2
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DHAKGEUP_WINDOWS_DEPS="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$JOBS" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1
}

autotools_build() { # source-dir configure-args...
  local src=$1
  shift
  (cd "$src" && ./configure --build="$(gcc -dumpmachine)" --host=$HOST --prefix="$PREFIX" \
    --enable-static --disable-shared "$@" >configure.log 2>&1 &&
    make -j "$JOBS" >make.log 2>&1 && make install >install.log 2>&1) ||
    { tail -n 40 "$src"/*.log >&2; exit 1; }
}

if ! built gmp; then
  src=$(debian_source gmp)
  # Debian's GMP source leaves out doc/; the build must not ask for it.
  sed -i 's# doc/Makefile##; s#"doc/Makefile") CONFIG_FILES="$CONFIG_FILES doc/Makefile" ;;##' "$src/configure"
  sed -i 's#^\(SUBDIRS = .*\) doc$#\1#' "$src/Makefile.in"
  autotools_build "$src" --enable-cxx
  mark_built gmp
fi

if ! built mpfr; then
  autotools_build "$(debian_source mpfr4)" --with-gmp="$PREFIX"
  mark_built mpfr
fi

if ! built libzip; then
  cmake_build "$(debian_source libzip)" libzip \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_INCLUDE_DIR=/usr/$HOST/include -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a
  # A static link needs what its .pc keeps for one: the Windows crypto and zlib.
  sed -i 's#^Libs: \(.*\)#Libs: \1 -ladvapi32 -lbcrypt -L/usr/'$HOST'/lib -l:libz.a#; /^Libs.private:/d' \
    "$PREFIX/lib/pkgconfig/libzip.pc"
  mark_built libzip
fi

if ! built pugixml; then
  cmake_build "$(debian_source pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
  mark_built pugixml
fi

if ! built xlsxwriter; then
  cmake_build "$(debian_source libxlsxwriter)" xlsxwriter -DUSE_SYSTEM_MINIZIP=OFF \
    -DZLIB_INCLUDE_DIR=/usr/$HOST/include -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a
  # Its installed .pc names zlib only as a package; the static link needs it.
  cat >"$PREFIX/lib/pkgconfig/xlsxwriter.pc" <<EOF
prefix=$PREFIX
Name: xlsxwriter
Description: libxlsxwriter, static, with its bundled minizip
Version: 1.1.4
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lxlsxwriter -L/usr/$HOST/lib -l:libz.a
EOF
  mark_built xlsxwriter
fi

if ! built httplib; then
  # Debian's installed httplib.h only declares what libcpp-httplib.so
  # defines; the source package has the whole header.
  cp "$(debian_source cpp-httplib)/httplib.h" "$PREFIX/include/httplib.h"
  cat >"$PREFIX/lib/pkgconfig/cpp-httplib.pc" <<EOF
prefix=$PREFIX
Name: cpp-httplib
Description: cpp-httplib, header only
Version: 0.11.4
Cflags: -I\${prefix}/include
Libs: -lws2_32
EOF
  mark_built httplib
fi

if ! built googletest; then
  cmake_build /usr/src/googletest googletest -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
  mark_built googletest
fi

if ! built nlohmann; then
  # Header only: the headers and the CMake package that finds them, which
  # locates its headers relative to itself.
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  mkdir -p "$PREFIX/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  mark_built nlohmann
fi

# Cross-build for 64-bit Windows with Debian's mingw-w64, posix thread model
# (std::thread and std::mutex need it). Libraries are looked for only in the
# mingw-w64 system folder and in the prefix of cross-built dependencies,
# HAKGEUP_WINDOWS_DEPS, never among the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

if(NOT HAKGEUP_WINDOWS_DEPS)
  set(HAKGEUP_WINDOWS_DEPS $ENV{HAKGEUP_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${HAKGEUP_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the cross-built prefix's .pc files.
if(HAKGEUP_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${HAKGEUP_WINDOWS_DEPS}/lib/pkgconfig:${HAKGEUP_WINDOWS_DEPS}/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# GMP and MPFR are linked by name, without a package: their prefix is searched
# like a system folder.
if(HAKGEUP_WINDOWS_DEPS)
  set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${HAKGEUP_WINDOWS_DEPS}/include)
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${HAKGEUP_WINDOWS_DEPS}/include)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${HAKGEUP_WINDOWS_DEPS}/lib")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HAKGEUP_WINDOWS_DEPS)

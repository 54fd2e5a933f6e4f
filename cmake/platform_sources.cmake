# hakgeup_platform_sources(<var> <folder>)
# The .cpp files of <folder> that this platform builds. A file named *_posix.cpp
# is built everywhere but Windows, one named *_windows.cpp only on Windows; the
# same header declares what both give.
function(hakgeup_platform_sources out_var folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

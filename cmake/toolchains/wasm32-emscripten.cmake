# The web: WebAssembly with Debian 13's emscripten, against Qt for the web,
# which scripts/qt-for-web.sh builds from Debian's sources into the user's
# cache folder (once; a build that is there is found at once), unless
# QUILLMERE_QT_WEB_DIR names another. Qt's own toolchain file then loads
# emscripten's and finds Qt there; its code generators (moc, rcc) are the
# build machine's. Runs where scripts/web.sh runs its commands.
# The one scripts/qt-for-web.sh gives is asked for at each configure, not
# kept in the cache: a new one, of another key (emscripten or Qt updated),
# replaces the one before in the user's cache folder, and the package
# folders CMake kept of that one then name nothing, so it looks again.
if(QUILLMERE_QT_WEB_DIR)
  set(qt_web_dir ${QUILLMERE_QT_WEB_DIR})
elseif(DEFINED ENV{QUILLMERE_QT_WEB_DIR})
  set(qt_web_dir $ENV{QUILLMERE_QT_WEB_DIR})
else()
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/qt-for-web.sh
                  OUTPUT_VARIABLE qt_web_output RESULT_VARIABLE qt_web_status
                  ECHO_OUTPUT_VARIABLE)
  if(NOT qt_web_status EQUAL 0)
    message(FATAL_ERROR "Qt for the web could not be built (see the messages above).")
  endif()
  string(STRIP "${qt_web_output}" qt_web_output)
  string(REGEX REPLACE "^.*\n" "" qt_web_dir "${qt_web_output}")
endif()
# The checks CMake compiles in other processes load this file again.
set(ENV{QUILLMERE_QT_WEB_DIR} ${qt_web_dir})
set(ENV{EMSDK} /usr/share/emscripten)
include(${qt_web_dir}/lib/cmake/Qt6/qt.toolchain.cmake)

# Node runs the build's test programs.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node)

# Qt for Windows, for the MinGW-w64 build: the one scripts/qt-for-windows.sh
# builds from Debian's sources into the user's cache folder (once; a build
# that is there is found at once), unless Qt6_DIR names another. The program
# and its tests find it through the toolchain's search root, and its code
# generators (moc, rcc) are the build machine's own.
if(NOT Qt6_DIR)
  if(NOT QUILLMERE_QT_WINDOWS_DIR)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/qt-for-windows.sh
                    OUTPUT_VARIABLE qt_windows_output RESULT_VARIABLE qt_windows_status
                    ECHO_OUTPUT_VARIABLE)
    if(NOT qt_windows_status EQUAL 0)
      message(FATAL_ERROR "Qt for Windows could not be built (see the messages above).")
    endif()
    string(STRIP "${qt_windows_output}" qt_windows_output)
    string(REGEX REPLACE "^.*\n" "" qt_windows_dir "${qt_windows_output}")
  else()
    set(qt_windows_dir ${QUILLMERE_QT_WINDOWS_DIR})
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${qt_windows_dir})
  list(APPEND CMAKE_PREFIX_PATH ${qt_windows_dir})
  set(Qt6_DIR ${qt_windows_dir}/lib/cmake/Qt6)
else()
  get_filename_component(qt_windows_dir ${Qt6_DIR}/../../.. ABSOLUTE)
endif()
# Qt's plugins as targets, for the installer, which ships the windows
# platform plugin (cmake/WindowsInstaller.cmake): Qt 6.8 from Debian's
# sources leaves them out unless asked (QT_SKIP_AUTO_PLUGIN_INCLUSION is ON
# by default there).
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake)
if(NOT CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
                  OUTPUT_VARIABLE host_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)
endif()

# What a Windows program of this build needs beside it, besides Qt's DLLs:
# the MinGW-w64 run-time libraries of the compiler that built it (libssp for
# the stack canaries).
set(QUILLMERE_MINGW_RUNTIME)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll}")
    find_file(dll_${name} ${name} PATH_SUFFIXES lib bin NO_CACHE)
    set(dll ${dll_${name}})
  endif()
  if(NOT EXISTS "${dll}")
    message(FATAL_ERROR "The MinGW-w64 run-time library ${name} was not found.")
  endif()
  list(APPEND QUILLMERE_MINGW_RUNTIME ${dll})
endforeach()

# The build's programs under Wine find Qt's DLLs and the run-time ones where
# they are; Qt finds its plugins beside its own DLLs.
set(dll_folders ${qt_windows_dir}/bin)
foreach(dll IN LISTS QUILLMERE_MINGW_RUNTIME)
  get_filename_component(folder ${dll} DIRECTORY)
  list(APPEND dll_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES dll_folders)
foreach(folder IN LISTS dll_folders)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --dlls ${folder})
endforeach()
# The same for the real-window tests, which run natively and start this
# build's program under Wine (tests/CMakeLists.txt, QUILLMERE_WINDOWS_BUILD).
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " wine_command)
file(WRITE ${CMAKE_BINARY_DIR}/wine-command.txt "${wine_command}")

# Qt's offscreen platform, which the tests put their widgets on, reads the
# fonts of one folder on Windows (QT_QPA_FONTDIR) rather than the system's:
# the tests under Wine take the panel's Liberation Sans from the build
# machine's fonts-liberation2, through Wine's drive Z:, the machine's root:
# its own folder on Debian 12, fonts-liberation's on Debian 13, where
# fonts-liberation2 only depends on that.
find_file(liberation_sans LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH NO_CACHE REQUIRED)
get_filename_component(test_font_dir ${liberation_sans} DIRECTORY)
set(QUILLMERE_TEST_ENVIRONMENT QT_QPA_FONTDIR=Z:${test_font_dir})

# The program's icon is a Windows resource (data/CMakeLists.txt).
enable_language(RC)

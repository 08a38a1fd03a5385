# 64-bit Windows with Debian's MinGW-w64 compiler (its POSIX-threads variant,
# which C++ threads need); the build's programs, the tests among them, run
# under Wine (cmake/toolchains/wine-run.sh) in a prefix of the build's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
                                  ${CMAKE_BINARY_DIR}/wine-prefix)

# Libraries, headers and CMake packages of the target only (such as a Qt for
# Windows put under this root); programs the build runs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The core alone (QUILLMERE_CORE_ONLY) is linked statically, the C++ and
# threads run-time libraries among them, so that no MinGW DLL has to be found
# beside a program. With Qt, whose DLLs use the run-time DLLs, the program
# uses them too, and they go beside it (cmake/QtForWindows.cmake).
if(QUILLMERE_CORE_ONLY)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

# arm64 (aarch64) Linux with Debian's cross compiler and the arm64 libraries of
# a multiarch system (dpkg --add-architecture arm64; scripts/packages-arm64.txt).
# The build's programs, the tests among them, run under qemu-user, which finds
# the arm64 loader and libraries where multiarch puts them; Qt's code
# generators (moc, rcc) are the build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# qemu-user 8.0 or later: Qt's QProcess, which the tests start processes with,
# creates them with clone(CLONE_PIDFD), and qemu 7.2 (bookworm's) refuses it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)
execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --version
                OUTPUT_VARIABLE qemu_version_text ERROR_QUIET)
string(REGEX MATCH "version ([0-9.]+)" qemu_version_text "${qemu_version_text}")
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 VERSION_LESS 8.0)
  message(FATAL_ERROR "The arm64 build runs its tests under qemu-user 8.0 or later; "
                      "${CMAKE_CROSSCOMPILING_EMULATOR} is '${CMAKE_MATCH_1}'. "
                      "scripts/setup.sh scripts/packages-arm64.txt installs it from backports.")
endif()

# Libraries, headers and CMake packages of the target only; programs the build
# runs (pkg-config, gzip, Qt's tools) of the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /)
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

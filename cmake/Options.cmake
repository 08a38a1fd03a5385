# Every setting of the build, one line each; the presets of CMakePresets.json
# choose among them.

# What is built.
option(QUILLMERE_CORE_ONLY "Build only src/core and its tests, without Qt" OFF)
option(QUILLMERE_TESTS "Build the tests" ON)
option(QUILLMERE_DESKTOP_TESTS "Build the real-window and installation tests (Linux)" ON)
option(QUILLMERE_BENCH "Build the benchmarks" ON)
option(QUILLMERE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# How it is built.
option(QUILLMERE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUILLMERE_SOFT_EXTENDED "Compute the extended arithmetic in software on x86-64 too" OFF)

# How much the tests do and how long they may take.
set(QUILLMERE_SWEEP_STRIDE 1 CACHE STRING
    "Check one in this many arguments in the exactness tests' sweeps and random cases")
set(QUILLMERE_TIMEOUT_FACTOR 1 CACHE STRING
    "Factor for the tests' time limits, for tests run under an emulator")

# What the build takes from elsewhere.
set(QUILLMERE_GTEST_SOURCE_DIR "" CACHE PATH
    "GoogleTest's sources (/usr/src/googletest), built with the project; empty for an installed one")
set(QUILLMERE_QT_WINDOWS_DIR "" CACHE PATH
    "Qt for Windows; empty for the one scripts/qt-for-windows.sh builds into the cache")
set(QUILLMERE_WINDOWS_BUILD "" CACHE PATH
    "A Windows build whose program the real-window tests start under Wine")
set(QUILLMERE_WEB_BUILD "" CACHE PATH
    "The web build (build-wasm) whose page the browser tests open; empty for none")
set(QUILLMERE_HOMEPAGE "" CACHE STRING "The project's homepage for the AppStream metadata")

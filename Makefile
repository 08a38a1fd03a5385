# make run     installs missing packages, builds and starts the program
# make test    the same set-up, then every test, headless
# make package the Debian package, build/quillmere_<version>_<architecture>.deb
# make bench   the benchmarks, the redraw also with SoftExtended; make fuzz the
#              fuzzers for a bounded time
# make soak    many redraws in one process; fails when memory grows
# Each build is a preset of CMakePresets.json, which names its folder, so
# that `cmake --preset <name>` and `cmake --workflow --preset <name>` build
# just as make does.
export CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc)
export CTEST_PARALLEL_LEVEL ?= $(shell nproc)

.PHONY: setup configure build run test test-clang package bench soak fuzz clean

setup:
	scripts/setup.sh

configure: setup
	cmake --preset default

build: configure
	cmake --build --preset default

# Builds only what the program needs, then starts it.
run: configure
	cmake --build --preset run

# Every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the tests of the code built with clang.
test: setup
	cmake --workflow --preset default
	cmake --workflow --preset sanitize
	cmake --workflow --preset clang

# Every test but the real-window and installation ones, built with clang: a
# change that leans on one compiler's code generation shows at once.
test-clang: setup
	cmake --workflow --preset clang

package: build
	cmake --build --preset package

# Builds only the benchmarks and runs them; then the whole redraw built with
# SoftExtended (build-soft/) beside the native one, and their ratio.
bench: configure
	cmake --build --preset bench
	cmake --preset soft
	cmake --build --preset soft-bench
	bench/compare-redraw.sh build build-soft

# REDRAWS redraws through the panel's handlers, every outcome; fails when the
# resident memory grows by more than 1 MiB.
export REDRAWS ?= 1000000
soak: configure
	cmake --build --preset soak

# libFuzzer targets in their own clang build, each for a bounded time
# (FUZZ_SECONDS overrides it) on a scratch copy of its corpus in fuzz-out/.
fuzz:
	scripts/setup.sh scripts/packages.txt scripts/packages-fuzz.txt
	cmake --workflow --preset fuzz
	fuzz/run.sh

clean:
	rm -rf build build-* fuzz-out

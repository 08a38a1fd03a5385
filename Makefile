# make run     installs missing packages, builds and starts the program
# make test    the same set-up, then every test, headless
# make package the Debian package, build/quillmere_<version>_<architecture>.deb
# make bench the benchmarks; make fuzz the fuzzers for a bounded time
# make soak    many redraws in one process; fails when memory grows
# Each build is a preset of CMakePresets.json, so that `cmake --preset <name>`
# builds just as make does; the directories here are the presets' own.
BUILD := build
SANITIZE_BUILD := build-sanitize
CLANG_BUILD := build-clang
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-clang package bench soak fuzz clean

setup:
	scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	$(BUILD)/src/quillmere

# Every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the tests of the code built with clang.
test: build
	ctest --preset default -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)
	$(MAKE) --no-print-directory test-clang

# Every test but the real-window and installation ones, built with clang: a
# change that leans on one compiler's code generation shows at once.
test-clang: setup
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

package: build
	cmake --build --preset default --target package

BENCH_FLAGS ?= --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

bench: build
	$(BUILD)/bench/surface_bench $(BENCH_FLAGS)
	$(BUILD)/bench/redraw_bench $(BENCH_FLAGS)
	$(BUILD)/bench/line_raster_bench

# REDRAWS redraws through the panel's handlers, every outcome; fails when the
# resident memory grows by more than 1 MiB.
REDRAWS ?= 1000000
soak: build
	$(BUILD)/bench/soak $(REDRAWS)

# libFuzzer targets in their own clang build, each for a bounded time
# (FUZZ_SECONDS overrides it) on a scratch copy of its corpus in fuzz-out/.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?=
fuzz:
	scripts/setup.sh scripts/packages.txt scripts/packages-fuzz.txt
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ_BUILD) fuzz-out

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD)

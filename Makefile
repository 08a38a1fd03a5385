# make run     installs missing packages, builds and starts the program
# make test    the same set-up, then every test, headless
# make package the Debian package, build/quillmere_<version>_<architecture>.deb
# make bench the benchmarks; make fuzz the fuzzers for a bounded time
# Each build is a preset of CMakePresets.json, so that `cmake --preset <name>`
# builds just as make does; the directories here are the presets' own.
BUILD := build
SANITIZE_BUILD := build-sanitize
JOBS ?= $(shell nproc)

.PHONY: setup build run test package bench fuzz clean

setup:
	scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	$(BUILD)/src/quillmere

# Every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build
	ctest --preset default -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

package: build
	cmake --build --preset default --target package

BENCH_FLAGS ?= --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

bench: build
	$(BUILD)/bench/surface_bench $(BENCH_FLAGS)
	$(BUILD)/bench/redraw_bench $(BENCH_FLAGS)
	$(BUILD)/bench/line_raster_bench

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
	rm -rf $(BUILD) $(SANITIZE_BUILD)

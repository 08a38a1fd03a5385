# make run   installs missing packages, builds and starts the program
# make test  the same set-up, then every test, headless
# make bench the benchmarks; make fuzz the fuzzers for a bounded time
# make soak  many redraws in one process; fails when memory grows
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-clang bench soak fuzz clean

setup:
	scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/quillmere

# Every test, then every test again built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZE_BUILD) -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-clang

# Every test but the real-window ones, built with clang: a change that leans on
# one compiler's code generation shows at once.
CLANG_BUILD ?= build-clang
test-clang: setup
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE= \
	  -DQUILLMERE_BENCH=OFF
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE real-window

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
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?=
fuzz:
	scripts/setup.sh scripts/packages.txt scripts/packages-fuzz.txt
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE= \
	  -DQUILLMERE_FUZZ=ON -DQUILLMERE_TESTS=OFF -DQUILLMERE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_decimal fuzz_spin_text fuzz_redraw
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ_BUILD) fuzz-out

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD)

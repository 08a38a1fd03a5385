# make run   installs missing packages, builds and starts the program
# make test  the same set-up, then every test, headless
# make bench the benchmarks; make fuzz the fuzzers for a bounded time
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench fuzz clean

setup:
	scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/quillmere

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/surface_bench
	$(BUILD)/bench/redraw_bench

clean:
	rm -rf $(BUILD)

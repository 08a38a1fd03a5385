# make run     installs missing packages, builds and starts the program
# make test    the same set-up, then every test, headless, natively, for arm64
#              under qemu-user, for Windows under Wine and for the web in
#              headless Chromium
# make package the Debian package, build/quillmere_<version>_<architecture>.deb
# make test-arm64, make test-windows, make package-arm64: the cross builds alone
# make web     the page, build-wasm/page/, a folder of static files;
#              make serve-web serves it on http://127.0.0.1:8080/, make test-web
#              tests it in headless Chromium, make bench-web measures it
# make bench   the benchmarks, the redraw also with SoftExtended; make fuzz the
#              fuzzers for a bounded time
# make soak    many redraws in one process; fails when memory grows
# make prune-cache  removes what the checkout no longer asks for from the cache
# Each build is a preset of CMakePresets.json, which names its folder, so
# that `cmake --preset <name>` and `cmake --workflow --preset <name>` build
# just as make does. make runs a workflow through scripts/workflow.cmake,
# which fails where a step was killed (cmake --workflow goes on).
export CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc)
export CTEST_PARALLEL_LEVEL ?= $(shell nproc)
WORKFLOW = cmake -P scripts/workflow.cmake

.PHONY: setup setup-arm64 setup-windows setup-web configure build run test test-clang \
        test-arm64 test-windows web serve-web test-web bench-web package package-arm64 bench soak fuzz \
        clean prune-cache

setup:
	scripts/setup.sh

setup-arm64:
	scripts/setup.sh scripts/packages.txt scripts/packages-arm64.txt

setup-windows:
	scripts/setup.sh scripts/packages-windows.txt

# What the page's tests need here; what its build needs is installed where it
# is built (scripts/web.sh): here on Debian 13, in a trixie system on 12.
setup-web:
	scripts/setup.sh scripts/packages-web-test.txt

configure: setup
	cmake --preset default

build: configure
	cmake --build --preset default

# Builds only what the program needs, then starts it.
run: configure
	cmake --build --preset run

# Every test; then, built with AddressSanitizer and UndefinedBehaviorSanitizer
# on the software arithmetic, every test but the real-window and installation
# ones; then the same tests built with clang; then the arm64 build and its
# tests under qemu-user, and the Windows build and its tests under Wine (Qt
# for Windows built once into the user's cache, scripts/qt-for-windows.sh),
# then its program in real windows and its installer; then the page for the
# web (Qt for the web built once into the user's cache, scripts/qt-for-web.sh)
# and its core's tests under node, and the page in headless Chromium.
test: setup setup-arm64 setup-windows setup-web
	$(WORKFLOW) default
	$(WORKFLOW) sanitize
	$(WORKFLOW) clang
	$(WORKFLOW) arm64
	$(WORKFLOW) windows
	$(WORKFLOW) windows-real-window
	$(WORKFLOW) web

# Every test but the real-window and installation ones built with clang: a
# change that leans on one compiler's code generation shows at once.
test-clang: setup
	$(WORKFLOW) clang

# Every test but the clean-system install, built for arm64 and run under
# qemu-user: the program under test and its windows on Xvfb too.
test-arm64: setup-arm64
	$(WORKFLOW) arm64

# The program and its tests built with MinGW-w64 against Qt for Windows, run
# under Wine; then the real-window tests and the installer's, native, with
# the Windows program under Wine.
test-windows: setup setup-windows
	$(WORKFLOW) windows
	$(WORKFLOW) windows-real-window

# The page: Qt for the web built once into the user's cache
# (scripts/qt-for-web.sh), then the program with emscripten, where Debian 13's
# emscripten is (scripts/web.sh).
web: setup-web
	scripts/web.sh sh -c 'cmake --preset wasm && cmake --build --preset wasm'

serve-web: web
	scripts/serve-page.mjs build-wasm/page 8080

# The page built, its core's tests under node, and the page in headless
# Chromium beside this machine's program.
test-web: setup setup-web
	$(WORKFLOW) web

# The page in headless Chromium: the time to its first picture, what it
# downloads, a drag's redraws and a press of Start (bench/web-page.mjs).
bench-web: web
	bench/web-page.mjs build-wasm/page

package: build
	cmake --build --preset package

# build-arm64/quillmere_<version>_arm64.deb, its Depends from the arm64 libraries.
package-arm64: setup-arm64
	cmake --preset arm64
	cmake --build --preset package-arm64

# Builds only the benchmarks and runs them; then the whole redraw built with
# SoftExtended (build-soft/) beside the native one, and their ratio, and the
# rate of redraws while dragging with each.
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
	$(WORKFLOW) fuzz
	fuzz/run.sh

clean:
	rm -rf build build-* fuzz-out

# Removes from ~/.cache/quillmere the clean systems and Qt for Windows builds
# this checkout no longer asks for, and older downloaded packages; a new
# entry removes those of its own kind when it is made.
prune-cache:
	scripts/prune-cache.sh

# Thin wrapper around CMake. `make run` starts the program, `make test` runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build run test test-unit test-asan test-tsan bench bench-process golden pictures fuzz install package clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and what it is made of: the tests and benchmarks wait
# for make test.
run: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target quillfin
	@./$(BUILD)/src/app/quillfin

$(ASAN_BUILD)/Makefile: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_SANITIZE=ON $(CMAKE_FLAGS)

test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L 'unit|e2e'

$(TSAN_BUILD)/Makefile: | deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFIN_THREAD_SANITIZE=ON $(CMAKE_FLAGS)

# The tests of the engine and of the terminal's pictures, their threads
# among them, under ThreadSanitizer: only those and what they test are built.
test-tsan: deps $(TSAN_BUILD)/Makefile
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_astro test_pictures
	TSAN_OPTIONS=halt_on_error=1 ./$(TSAN_BUILD)/tests/test_astro
	TSAN_OPTIONS=halt_on_error=1 ./$(TSAN_BUILD)/tests/test_pictures

# Every test of the normal build (unit and end-to-end), then the unit and
# end-to-end tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the engine's under ThreadSanitizer.
test: test-unit test-asan test-tsan

bench: build
	./scripts/run-bench.sh $(BUILD)

# The chart's cost as a process alone, ARGS picking a subset:
# make bench-process ARGS="--protocol kitty --size 300x100 --cells 10x20"
bench-process: build
	./$(BUILD)/bench/bench_terminal_process $(ARGS)

# The libFuzzer targets, built with clang and both sanitizers in a build of
# their own, each run for FUZZ_SECONDS (default 60).
$(FUZZ_BUILD)/Makefile: | deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFIN_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)

fuzz: deps $(FUZZ_BUILD)/Makefile
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzz.sh $(FUZZ_BUILD)

# Makes the README's pictures (docs/main-menu.png, docs/chart.png) again
# with the program itself; make test checks that they are current.
pictures: build
	./$(BUILD)/docs/readme_pictures $(BUILD)/src/app/quillfin-report docs

# Regenerates the checked-in golden files on purpose.
golden: build
	./scripts/regen-golden.sh $(BUILD)

# Both programs, their manual pages, the completion file, README and licence
# under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same, under /usr, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

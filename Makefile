# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
SANITIZE  ?=
JOBS      ?= $(shell nproc)
# Seconds each fuzz target runs in `make fuzz` (four targets: under a minute in all).
FUZZ_SECONDS ?= 12

# The programs, without the test programs: what `make run` and the README's steps use.
PROGRAMS  = quorin quorin-cli os2ini quorin-demo-install

.PHONY: all deps configure build programs test run package fuzz bench-real bench-real-offline format \
        check-format clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILDTYPE) -DQUORIN_SANITIZE=$(SANITIZE)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

test: deps
	$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen \
	    TSAN_OPTIONS=suppressions=$(CURDIR)/tests/tsan.supp:ignore_noninstrumented_modules=1 \
	    ctest --output-on-failure -j $(JOBS)

run: deps
	$(MAKE) programs
	tools/run-quorin.sh $(BUILD)

# A Debian package of the programs, help file, desktop entry and manual pages (build/*.deb).
package: deps
	$(MAKE) build
	cd $(BUILD) && cpack

# The libFuzzer targets, built with clang in their own folder, each run FUZZ_SECONDS seconds.
fuzz:
	@tools/install-deps.sh fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DQUORIN_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# Quorin's cycle on real installers (Debian packages, npm; downloads cached in
# ~/.cache/quorin-bench-real), and the same cycle on a generated tree without a network.
bench-real: programs
	BIN=$(abspath $(BUILD))/bin bench/real/run.sh

bench-real-offline: programs
	BIN=$(abspath $(BUILD))/bin bench/real/offline.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD)

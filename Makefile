# Two entry points: `make run` and `make test`. Both install what is missing, configure and build.
BUILD ?= build
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz windows windows-test clean

deps:
	@bash scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

# libFuzzer targets with AddressSanitizer and UBSan: `make fuzz` builds them in build-fuzz/.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCUBRIK_FUZZ=ON -DCUBRIK_GUI=OFF -DCUBRIK_TESTS=OFF -DCUBRIK_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	@echo "Run one, e.g.: build-fuzz/fuzz/fuzz_document -dict=fuzz/document.dict CORPUS_DIR"

# The core, cubrik-cli.exe and the core's tests for 64-bit Windows, cross-built with MinGW-w64 in
# build-windows/, linked statically. `make windows-test` runs the tests under Wine and compares
# the exports with those of a Linux cubrik-cli (built in build-core/). Not part of `make test`.
# -O2 as the Linux build has it (GCC 12's -O3 warns falsely of overlapping copies in std::string).
WINDOWS_BUILD ?= build-windows
CORE_BUILD ?= build-core

windows:
	@bash scripts/deps-windows.sh
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCUBRIK_GTEST_SOURCE=/usr/src/googletest \
	  -DCUBRIK_GUI=OFF -DCUBRIK_BENCH=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

windows-test: windows
	cmake -S . -B $(CORE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) \
	  -DCUBRIK_GUI=OFF -DCUBRIK_TESTS=OFF -DCUBRIK_BENCH=OFF
	cmake --build $(CORE_BUILD) -j $(JOBS) --target cubrik-cli
	@bash scripts/windows-test.sh $(WINDOWS_BUILD) $(CORE_BUILD)/cli/cubrik-cli

clean:
	rm -rf $(BUILD) build-fuzz $(WINDOWS_BUILD) $(CORE_BUILD)

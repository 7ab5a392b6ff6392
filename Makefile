# Two entry points: `make run` and `make test`. Both install what is missing, configure and build.
BUILD ?= build
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz clean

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

clean:
	rm -rf $(BUILD) build-fuzz

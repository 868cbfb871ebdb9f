# Two commands set everything up: `make run` and `make test`.
BUILD_DIR ?= build
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_RUNS ?= 0

.PHONY: all deps configure build run test bench install package format clean fuzz sanitize

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset default -B $(BUILD_DIR)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@./scripts/run-tavo.sh $(BUILD_DIR)/src/tavo $(ARGS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@QT_QPA_PLATFORM=offscreen ./scripts/run-benchmarks.sh $(BUILD_DIR)

install: build
	@cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX))

package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# Every test built with AddressSanitizer and UndefinedBehaviorSanitizer (own build folder);
# -O1 and line tables only: quick enough to build, and reports still name file and line.
sanitize: deps
	@test -f build-sanitize/build.ninja || cmake --preset default -B build-sanitize -DTAVO_SANITIZE=ON \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ../scripts/sanitizer-env.sh ctest --output-on-failure -j $(JOBS)

# Each fuzz target run for FUZZ_SECONDS under libFuzzer with both sanitizers (clang).
fuzz: deps
	@test -f build-fuzz/build.ninja || CXX=clang++ cmake --preset default -B build-fuzz -DTAVO_FUZZ=ON
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_RUNS=$(FUZZ_RUNS) ./scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)

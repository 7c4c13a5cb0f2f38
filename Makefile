BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean test-sanitize test-corpus fuzz fuzz-smoke

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/korvinta

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/korvinta-bench

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz

# Every test built with AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of its own.
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVINTA_SANITIZE=ON -DKORVINTA_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# korvinta-cli on every real design in ../shared (skipped when there is none).
test-corpus: build
	ctest --test-dir $(BUILD) --output-on-failure -L corpus

# The libFuzzer targets (clang), FUZZ_SECONDS each; fuzz-smoke runs each for about a minute.
FUZZ_SECONDS ?= 300
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKORVINTA_FUZZ=ON -DKORVINTA_GUI=OFF -DKORVINTA_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_process_run fuzz_settings_document \
		fuzz_table_finishing
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=60

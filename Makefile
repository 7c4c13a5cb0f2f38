BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build run test test-windows test-sanitize test-corpus fuzz fuzz-smoke bench install package clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the window program, not the tests and benchmarks.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target korvinta
	$(BUILD)/app/korvinta

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The engine and korvinta-cli built for Windows and tested under wine; compared with the build of
# this system on the real designs when that build is there (after make test).
test-windows:
	BUILD_WINDOWS=$(BUILD)-windows REFERENCE_CLI=$(BUILD)/cli/korvinta-cli JOBS=$(JOBS) \
	    bash scripts/test-windows.sh

bench: build
	$(BUILD)/bench/korvinta-bench

install: configure
	cmake --build $(BUILD) -j $(JOBS) --target korvinta korvinta-cli
	cmake --install $(BUILD) --prefix $(PREFIX)

package: configure
	cmake --build $(BUILD) -j $(JOBS) --target korvinta korvinta-cli
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-windows build-sanitize build-fuzz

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
FUZZ_MAX_LEN ?= 4096
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKORVINTA_FUZZ=ON -DKORVINTA_GUI=OFF -DKORVINTA_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_process_run fuzz_settings_document \
		fuzz_table_finishing fuzz_modern_schematic fuzz_workbook fuzz_ranges_and_order \
		fuzz_project_file fuzz_title_block fuzz_perechen
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_MAX_LEN)

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=60 FUZZ_MAX_LEN=2048

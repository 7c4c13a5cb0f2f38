BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-windows bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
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

clean:
	rm -rf $(BUILD) $(BUILD)-windows

BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build run test test-windows bench install package clean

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
	rm -rf $(BUILD) $(BUILD)-windows

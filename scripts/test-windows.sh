#!/usr/bin/env bash
# Builds the engine, korvinta-cli and their tests for Windows x86-64 with MinGW-w64 and runs the
# tests under wine. BUILD_WINDOWS names the build folder; the wine prefix lives inside it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${BUILD_WINDOWS:-build-windows}
jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64.cmake
xlsxwriter=$build/xlsxwriter
JOBS=$jobs bash scripts/install-windows-deps.sh "$xlsxwriter"
mingw=/usr/x86_64-w64-mingw32

# Debian ships GoogleTest as sources only for other targets: build it once for Windows.
gtest=$build/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" -DBUILD_GMOCK=OFF
    cmake --build "$gtest/build" -j "$jobs"
    cmake --install "$gtest/build" >/dev/null
fi

# REFERENCE_CLI, a korvinta-cli built for this system, lets the real designs be compared.
reference=()
if [ -n "${REFERENCE_CLI:-}" ] && [ -x "$REFERENCE_CLI" ]; then
    reference=(-DKORVINTA_REFERENCE_CLI="$(realpath "$REFERENCE_CLI")")
fi
cmake -S . -B "$build/korvinta" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DKORVINTA_GUI=OFF -DKORVINTA_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DGTest_DIR="$gtest/install/lib/cmake/GTest" "${reference[@]}" \
    -DXLSXWRITER_INCLUDE_DIR="$xlsxwriter/include" -DXLSXWRITER_LIBRARY="$xlsxwriter/lib/libxlsxwriter.a" \
    -DZLIB_INCLUDE_DIR="$mingw/include" -DZLIB_LIBRARY="$mingw/lib/libz.a"
cmake --build "$build/korvinta" -j "$jobs"

export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64 LC_ALL=C.UTF-8  # wine reads arguments and file names in the locale's charset
# Started apart from the tests, wine's server and services hold none of the test runner's pipes;
# they leave on their own a minute after the last Windows program ends.
mkdir -p "$WINEPREFIX"
wineserver -p60 </dev/null >/dev/null 2>&1 || true  # fails when one is running already
wine wineboot --init </dev/null >/dev/null 2>&1
ctest --test-dir "$build/korvinta" --output-on-failure -j "$jobs"

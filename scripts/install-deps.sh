#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need; skips what is there.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" \
    cmake make g++ pkg-config nlohmann-json3-dev \
    libxlsxwriter-dev zlib1g-dev libharfbuzz-dev libdeflate-dev unzip \
    libgtest-dev libgmock-dev libbenchmark-dev \
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n \
    xvfb xauth fonts-dejavu-core poppler-utils python3-pdfminer xdotool \
    desktop-file-utils dpkg-dev \
    clang libclang-rt-14-dev

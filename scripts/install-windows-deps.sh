#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build and its tests under wine need; skips what is
# there.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" \
    cmake make nlohmann-json3-dev \
    g++-mingw-w64-x86-64-posix googletest \
    wine wine64

#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build and its tests under wine need; skips what is
# there.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" \
    cmake make \
    g++-mingw-w64-x86-64-posix googletest nlohmann-json3-dev \
    wine wine64

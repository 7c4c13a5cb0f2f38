#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build and its tests under wine need; skips what is
# there. Given a folder, also builds libxlsxwriter for MinGW-w64 into it (once), from Debian's
# source package: Debian ships the library for Linux only.
# usage: scripts/install-windows-deps.sh [XLSXWRITER_PREFIX]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-packages.sh" \
    cmake make dpkg-dev nlohmann-json3-dev \
    g++-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev \
    wine wine64

prefix=${1:-}
[ -n "$prefix" ] || exit 0
[ -f "$prefix/lib/libxlsxwriter.a" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt-get source needs source entries: the machine's own package sources as deb-src, kept in this
# folder with their own index, so that the system's configuration stays as it is.
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^deb[[:space:]]/deb-src /p' "$list"
done >"$work/derived.list"
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] && sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/parts/$(basename "$sources")"
done
apt=(apt-get -q -o "Dir::Etc::SourceList=$work/derived.list" -o "Dir::Etc::SourceParts=$work/parts"
     -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
     -o "APT::Sandbox::User=$(id -un)")  # the folder is this user's
"${apt[@]}" update >/dev/null
(cd "$work" && "${apt[@]}" source libxlsxwriter >/dev/null)

source_dir=$(find "$work" -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -n 1)
cmake -S "$source_dir" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build" -j "${JOBS:-$(nproc)}" >/dev/null
cmake --install "$work/build" >/dev/null
echo "libxlsxwriter for MinGW-w64 in $prefix"

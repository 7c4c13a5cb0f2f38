#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed programs as a user would.
# Arguments: the build folder, tests/data, a scratch folder.
set -euo pipefail
build=$1 data=$2 work=$3
fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/korvinta bin/korvinta-cli share/applications/korvinta.desktop; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/korvinta.png" ] || fail "no ${size}px icon"
done
desktop=$prefix/share/applications/korvinta.desktop
grep -qx 'MimeType=application/x-kicad-project;application/x-kicad-schematic;' "$desktop" ||
    fail "launcher without the KiCad file types"
grep -q '^Categories=.*Electronics;' "$desktop" || fail "launcher not under Electronics"
grep -q '^Comment\[ru\]=' "$desktop" || fail "launcher without a Russian comment"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

"$prefix/bin/korvinta-cli" --help | grep -q '^usage: korvinta-cli' || fail "korvinta-cli --help"

# The window program, started with a design: it processes it before its window shows and keeps
# its settings beside itself, as the prefix is writable. A TERM then closes it the ordinary way.
cp -r "$data/hierarchy" "$work/design"
printf '[TApplication.Form1]\r\nCheckBox8_Checked=0\r\n' >"$prefix/bin/korvinta.ini"
QT_QPA_PLATFORM=offscreen "$prefix/bin/korvinta" "$work/design/board.pro" &
pid=$!
for _ in $(seq 150); do
    [ -f "$work/design/board.txt" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
kill -TERM $pid 2>/dev/null || true
for _ in $(seq 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid
    fail "korvinta did not end on TERM"
fi
status=0
wait $pid || status=$?
[ $status -eq 0 ] || fail "korvinta ended with status $status"
cmp "$work/design/board.txt" "$data/expected/board.txt" || fail "korvinta wrote another table"
grep -q $'^CheckBox9_Checked=0\r$' "$prefix/bin/korvinta.ini" || fail "settings not saved at close"
grep -qF "MenuItem3_Caption=$work/design/board.pro" "$prefix/bin/korvinta.ini" ||
    fail "the named design is not the last file"
rm -rf "$work"

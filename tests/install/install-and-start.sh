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

# Kept in a file first: grep -q leaving early would end the program by SIGPIPE, a failure here.
"$prefix/bin/korvinta-cli" --help >"$work/cli-help" || fail "korvinta-cli --help failed"
grep -q '^Использование: korvinta-cli' "$work/cli-help" || fail "korvinta-cli --help"
# Answered without a display, and never taken for a design to open.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/korvinta" --help >"$work/help" ||
    fail "korvinta --help failed"
grep -q '^usage: korvinta ' "$work/help" || fail "korvinta --help printed no usage"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/korvinta" --version)" = \
    "korvinta $(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")" ] ||
    fail "korvinta --version"

# The window program, started with a design: it processes it before its window shows and, being
# installed, keeps its settings in the user's configuration folder even though the prefix is
# writable. A TERM then closes it the ordinary way.
cp -r "$data/hierarchy" "$work/design"
settings=$work/config/Korvinta/korvinta.ini
mkdir -p "$(dirname "$settings")"
printf '[TApplication.Form1]\r\nCheckBox8_Checked=0\r\n' >"$settings"
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen "$prefix/bin/korvinta" "$work/design/board.pro" &
pid=$!
for _ in $(seq 150); do
    [ -f "$work/design/board.txt" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
end_on_term() {
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$1" 2>/dev/null; then
        kill -KILL "$1"
        fail "korvinta did not end on TERM"
    fi
    local status=0
    wait "$1" || status=$?
    [ $status -eq 0 ] || fail "korvinta ended with status $status"
}
end_on_term $pid
cmp "$work/design/board.txt" "$data/expected/board.txt" || fail "korvinta wrote another table"
grep -q $'^CheckBox9_Checked=0\r$' "$settings" || fail "settings not saved at close"
grep -qF "MenuItem3_Caption=$work/design/board.pro" "$settings" ||
    fail "the named design is not the last file"
[ ! -e "$prefix/bin/korvinta.ini" ] || fail "an installed copy wrote its settings beside itself"

# Started as nohup starts it, with hang-ups ignored, it outlives one.
(
    trap '' HUP
    XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen exec "$prefix/bin/korvinta"
) &
pid=$!
sleep 2
kill -HUP $pid
sleep 1
kill -0 $pid 2>/dev/null || fail "korvinta ended on a hang-up it was started to ignore"
end_on_term $pid

# The Debian package recommends Qt's translations, without which Qt's dialogs speak English.
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    (cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "no Debian package made"
    dpkg-deb -f "$work"/package/korvinta_*.deb Recommends | grep -qw qt6-translations-l10n ||
        fail "the package does not recommend qt6-translations-l10n"
fi
rm -rf "$work"

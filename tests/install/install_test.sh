#!/bin/bash
# Installs the build into a staging directory, checks what lands there, runs
# the installed binary on the test display and builds the Debian package.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null
for file in bin/tamberlo share/applications/tamberlo.desktop \
            share/icons/hicolor/256x256/apps/tamberlo.png share/man/man6/tamberlo.6; do
    [ -f "$stage/usr/$file" ] || fail "$file was not installed"
done
[ -x "$stage/usr/bin/tamberlo" ] || fail "the program is not executable"

desktop=$stage/usr/share/applications/tamberlo.desktop
for key in Type=Application Name=Tamberlo Exec=tamberlo Icon=tamberlo; do
    grep -qx "$key" "$desktop" || fail "desktop entry lacks $key"
done

# A 256 x 256 PNG with an alpha channel (colour type 6).
icon=$stage/usr/share/icons/hicolor/256x256/apps/tamberlo.png
header=$(od -An -tx1 -j12 -N14 "$icon" | tr -d ' \n')
[ "$header" = "4948445200000100000001000806" ] || fail "icon is not a 256x256 RGBA PNG: $header"

# The manual page renders cleanly and lists the keys.
page=$stage/usr/share/man/man6/tamberlo.6
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1 || true)
[ -z "$warnings" ] || fail "manual page warnings: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for word in KEYS Esc F1 Left Right Up Down M P T; do
    grep -qw "$word" <<<"$text" || fail "manual page does not mention $word"
done

# The installed program runs and quits on Esc.
if [ -n "${DISPLAY:-}" ]; then
    "$stage/usr/bin/tamberlo" 2>"$stage/stderr" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tamberlo$' | head -1) ||
        { kill $pid; cat "$stage/stderr"; fail "the installed program showed no window"; }
    xdotool windowfocus --sync "$window" key Escape
    code=0
    timeout 15 tail --pid=$pid -f /dev/null || { kill $pid; fail "Esc did not end the installed program"; }
    wait $pid || code=$?
    [ $code -eq 0 ] || { cat "$stage/stderr"; fail "the installed program exited with $code"; }
fi

# The Debian package holds the same files and names its libraries.
(cd "$build" && cpack -G DEB -B "$stage/package" >/dev/null)
package=$(ls "$stage"/package/*.deb)
contents=$(dpkg-deb -c "$package")
for file in ./usr/bin/tamberlo ./usr/share/applications/tamberlo.desktop ./usr/share/man/man6/tamberlo.6; do
    grep -q " $file\$" <<<"$contents" || fail "package lacks $file"
done
depends=$(dpkg-deb -f "$package" Depends)
grep -q libsdl2 <<<"$depends" || fail "package does not depend on SDL: $depends"
recommends=$(dpkg-deb -f "$package" Recommends)
grep -qw fonts-comic-neue <<<"$recommends" || fail "package does not recommend the overlay's face: $recommends"
echo "install test: all checks passed"

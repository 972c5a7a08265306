#!/bin/bash
# Installs the build into a staging directory, checks what lands there, runs
# the installed binary on the test display, builds the Debian package, has
# lintian and apt judge it, and installs it with dpkg into a throwaway root,
# so that whatever tamberlo the machine has stays as it was.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
cleanup() {
    rm -rf "$stage"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null
for file in bin/tamberlo bin/tamberlo-render bin/tamberlo-xscreensaver-add share/applications/tamberlo.desktop \
            share/icons/hicolor/256x256/apps/tamberlo.png share/man/man6/tamberlo.6.gz \
            share/man/man1/tamberlo-render.1.gz share/man/man1/tamberlo-xscreensaver-add.1.gz \
            share/xscreensaver/config/tamberlo.xml \
            share/doc/tamberlo/copyright share/doc/tamberlo/changelog.gz; do
    [ -f "$stage/usr/$file" ] || fail "$file was not installed"
done
[ -x "$stage/usr/bin/tamberlo" ] || fail "the program is not executable"

# The render tool draws offscreen, display or not: a frame of the size asked
# for, as a PNG (its IHDR: 64 x 48, 8-bit RGB).
render_a_frame() {
    "$1" --time 1 --seed 3 --size 64x48 "$stage/frame.png" >/dev/null || fail "$1 rendered nothing"
    header=$(od -An -tx1 -j12 -N14 "$stage/frame.png" | tr -d ' \n')
    [ "$header" = "4948445200000040000000300802" ] || fail "$1 did not write a 64x48 RGB PNG: $header"
    rm -f "$stage/frame.png"
}
render_a_frame "$stage/usr/bin/tamberlo-render"

# The licence, in Debian's machine-readable form.
copyright=$stage/usr/share/doc/tamberlo/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not give the Expat (MIT) licence"
grep -qx 'Copyright: 2026 The Tamberlo authors' "$copyright" || fail "the copyright file names no holder"

# The display mode where XScreenSaver looks for it: a link to the program.
link=$stage/usr/libexec/xscreensaver/tamberlo
[ -L "$link" ] || fail "libexec/xscreensaver/tamberlo is not a link"
[ "$(readlink -f "$link")" = "$(readlink -f "$stage/usr/bin/tamberlo")" ] ||
    fail "libexec/xscreensaver/tamberlo points at $(readlink "$link")"
"$link" --version | grep -qx "tamberlo [0-9.]*" || fail "the display mode link does not run the program"

# Its settings description, read back by an XML parser.
config=$stage/usr/share/xscreensaver/config/tamberlo.xml
xmllint --noout "$config" || fail "the settings description is not well-formed XML"
for query in 'string(/screensaver/@name)=tamberlo' 'string(/screensaver/@_label)=Tamberlo' \
             'string(/screensaver/@gl)=yes' 'string(/screensaver/command/@arg)=--root'; do
    [ "$(xmllint --xpath "${query%%=*}" "$config")" = "${query#*=}" ] || fail "settings description: ${query%%=*}"
done
[ -n "$(xmllint --xpath 'normalize-space(/screensaver/_description)' "$config")" ] ||
    fail "settings description has no _description"

desktop=$stage/usr/share/applications/tamberlo.desktop
for key in Type=Application Name=Tamberlo Exec=tamberlo Icon=tamberlo; do
    grep -qx "$key" "$desktop" || fail "desktop entry lacks $key"
done

# A 256 x 256 PNG with an alpha channel (colour type 6).
icon=$stage/usr/share/icons/hicolor/256x256/apps/tamberlo.png
header=$(od -An -tx1 -j12 -N14 "$icon" | tr -d ' \n')
[ "$header" = "4948445200000100000001000806" ] || fail "icon is not a 256x256 RGBA PNG: $header"

# The manual page renders cleanly and tells the keys, the options and the
# screen-saver set-up.
page=$stage/usr/share/man/man6/tamberlo.6.gz
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
[ -z "$warnings" ] || fail "manual page warnings: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for word in KEYS Esc F1 Left Right Up Down M P T OPTIONS --root --window-id --window --help --version \
            XSCREENSAVER_WINDOW XSECURELOCK_SAVER; do
    grep -qw -- "$word" <<<"$text" || fail "manual page does not mention $word"
done
grep -qF 'GL: tamberlo --root' <<<"$text" || fail "manual page lacks the ~/.xscreensaver line"
for option in $("$stage/usr/bin/tamberlo" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u); do
    grep -qw -- "$option" <<<"$text" || fail "manual page does not mention $option, which --help names"
done

page=$stage/usr/share/man/man1/tamberlo-render.1.gz
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
[ -z "$warnings" ] || fail "the render tool's manual page warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
grep -qw y4m <<<"$text" || fail "the render tool's manual page does not mention y4m"
for option in $("$stage/usr/bin/tamberlo-render" --help | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u); do
    grep -qw -- "$option" <<<"$text" || fail "the render tool's manual page does not mention $option, which --help names"
done

page=$stage/usr/share/man/man1/tamberlo-xscreensaver-add.1.gz
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
[ -z "$warnings" ] || fail "tamberlo-xscreensaver-add's manual page warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
for word in --help --version '~/.xscreensaver' /etc/X11/app-defaults/XScreenSaver xscreensaver-command; do
    grep -qF -- "$word" <<<"$text" || fail "tamberlo-xscreensaver-add's manual page does not mention $word"
done
help=$("$stage/usr/bin/tamberlo-xscreensaver-add" --help) || fail "tamberlo-xscreensaver-add --help failed"
grep -qF 'GL: tamberlo --root' <<<"$help" || fail "tamberlo-xscreensaver-add --help does not show the line it adds"

# Runs the program at $1 on the test display and quits it with Esc.
run_and_quit() {
    "$1" 2>"$stage/stderr" &
    local pid=$! window code=0
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tamberlo$' | head -1) ||
        { kill $pid; cat "$stage/stderr"; fail "$1 showed no window"; }
    xdotool windowfocus --sync "$window" key Escape
    timeout 15 tail --pid=$pid -f /dev/null || { kill $pid; fail "Esc did not end $1"; }
    wait $pid || code=$?
    [ $code -eq 0 ] || { cat "$stage/stderr"; fail "$1 exited with $code"; }
}
if [ -n "${DISPLAY:-}" ]; then
    run_and_quit "$stage/usr/bin/tamberlo"
fi

# The Debian package holds the same files, passes lintian without an error
# and names what it needs.
(cd "$build" && cpack -G DEB -B "$stage/package" >/dev/null)
package=$(ls "$stage"/package/*.deb)
contents=$(dpkg-deb -c "$package")
for file in ./usr/bin/tamberlo ./usr/bin/tamberlo-render ./usr/bin/tamberlo-xscreensaver-add \
            ./usr/share/applications/tamberlo.desktop ./usr/share/man/man6/tamberlo.6.gz \
            ./usr/share/man/man1/tamberlo-render.1.gz ./usr/share/man/man1/tamberlo-xscreensaver-add.1.gz \
            ./usr/share/xscreensaver/config/tamberlo.xml ./usr/share/doc/tamberlo/copyright; do
    grep -q " $file\$" <<<"$contents" || fail "package lacks $file"
done
grep -q ' ./usr/libexec/xscreensaver/tamberlo -> ../../bin/tamberlo$' <<<"$contents" ||
    fail "package lacks the display mode link"
report=$(lintian --tag-display-limit 0 "$package" 2>&1 | grep -v 'running with root privileges' || true)
echo "lintian: ${report:-no tags}"
! grep -q '^E: ' <<<"$report" || fail "lintian reports errors"
depends=$(dpkg-deb -f "$package" Depends)
for name in libsdl2 libgl1 libegl1 libgl1-mesa-dri libxss1; do
    grep -qE "(^|[ ,|])$name([ ,(]|\$)|$name-" <<<"$depends" || fail "package does not depend on $name: $depends"
done
recommends=$(dpkg-deb -f "$package" Recommends)
grep -q fonts-comic-neue <<<"$recommends" || fail "package does not recommend the overlay's font: $recommends"
[ "$(dpkg-deb -f "$package" Section)" = graphics ] || fail "package section is not graphics"

# apt can resolve everything it depends on, on this machine as it would be
# without a tamberlo package of its own.
awk -v RS= -v ORS='\n\n' '!/^Package: tamberlo\n/' /var/lib/dpkg/status >"$stage/status"
simulation=$(apt-get install --simulate --no-install-recommends -o Dir::State::status="$stage/status" \
    "$package" 2>&1) || fail "apt cannot install the package: $simulation"
grep -q '^Inst tamberlo ' <<<"$simulation" || fail "apt would not install it: $simulation"

# Installed by dpkg, as apt would have it do, into a root of its own (the
# dependencies are apt's business, judged above), run from where it lands,
# and purged again without a trace.
if [ "$(id -u)" -ne 0 ]; then
    echo "install test: not root; the installation with dpkg is left out"
else
    root=$stage/root
    mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
    : >"$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends -i "$package" >"$stage/dpkg.log" 2>&1 ||
        { cat "$stage/dpkg.log"; fail "dpkg could not install the package"; }
    [ "$(dpkg-query --root="$root" -W -f='${Status}' tamberlo)" = "install ok installed" ] ||
        fail "dpkg does not have the package as installed"
    [ "$(readlink -f "$root/usr/libexec/xscreensaver/tamberlo")" = "$root/usr/bin/tamberlo" ] ||
        fail "the installed display mode link does not lead to /usr/bin/tamberlo"
    if [ -n "${DISPLAY:-}" ]; then
        run_and_quit "$root/usr/bin/tamberlo"
    fi
    render_a_frame "$root/usr/bin/tamberlo-render"
    dpkg --root="$root" --purge tamberlo >>"$stage/dpkg.log" 2>&1 ||
        { cat "$stage/dpkg.log"; fail "dpkg could not remove the package"; }
    left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
    [ -z "$left" ] || fail "purging the package left: $left"
    echo "install test: installed with dpkg into a throwaway root, ran its tamberlo, purged it again"
fi
echo "install test: all checks passed"

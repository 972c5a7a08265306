#!/bin/bash
# Into XScreenSaver in one step, on the machine itself: scripts/install.sh
# of a copy of the checkout builds the Debian package and installs it with
# apt. In the fresh home of an unprivileged user, with XScreenSaver's daemon
# running, tamberlo-xscreensaver-add makes ~/.xscreensaver of XScreenSaver's
# defaults with Tamberlo last in its list, and the daemon, told as
# xscreensaver-settings tells it, reads it at once; a second run changes
# nothing; a user's own file keeps every other line. xscreensaver-settings,
# read through the accessibility bus, lists Tamberlo with its settings panel
# and its controls, and the daemon runs it. `apt-get remove tamberlo` takes
# it all away again. As root, on a machine without a tamberlo package of its
# own.
#   xscreensaver_add_test.sh SOURCE_DIR
set -euo pipefail
source=$1
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
[ "$(id -u)" -eq 0 ] || skip "installs a package on the machine: as root only"
# One at a time on a machine: another suite's run would remove the package
# under this one.
exec 9>/run/lock/tamberlo-xscreensaver-add-test.lock
flock -w 500 9 || fail "another run of this test held the machine for 500 s"
installed() { [ "$(dpkg-query -W -f='${Status}' tamberlo 2>/dev/null)" = "install ok installed" ]; }
! installed || skip "this machine has a tamberlo package of its own, which stays as it is"
[ -n "${DISPLAY:-}" ] || fail "no display (run under scripts/with-xvfb.sh)"

work=$(mktemp -d /tmp/tamberlo-xscreensaver-add-XXXXXX)
chmod 755 "$work"
daemon=
cleanup() {
    if [ -n "$daemon" ]; then kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; fi
    # What the user started and left: by its home, never by name alone.
    for pid in $(pgrep -u nobody || true); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -q "^HOME=$work/"; then kill "$pid" 2>/dev/null || true; fi
    done
    if installed; then apt-get remove -y -q -o DPkg::Lock::Timeout=120 tamberlo >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# scripts/install.sh as a user who has just cloned the project runs it.
mkdir "$work/checkout"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/checkout" -xf -
# Not for whoever may have called the suite through sudo: their own
# XScreenSaver stays as it is.
env -u SUDO_USER JOBS=4 "$work/checkout/scripts/install.sh" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "scripts/install.sh failed"; }
installed || fail "scripts/install.sh did not install the tamberlo package"
for file in /usr/bin/tamberlo /usr/bin/tamberlo-xscreensaver-add /usr/libexec/xscreensaver/tamberlo \
            /usr/share/xscreensaver/config/tamberlo.xml; do
    [ -e "$file" ] || fail "the package did not install $file"
done
grep -q "^Commandline: apt-get install .*$work/checkout/build-package/tamberlo_.*\.deb" /var/log/apt/history.log ||
    fail "the package was not installed through apt"

# A home of its own for the user nobody, whom XScreenSaver lets run display
# modes (it refuses root), with the test display's cookie.
make_home() {
    local home=$work/$1
    mkdir "$home"
    xauth -f "${XAUTHORITY:-$HOME/.Xauthority}" extract "$home/.Xauthority" "$DISPLAY" 2>/dev/null || true
    chown -R nobody:nogroup "$home"
    echo "$home"
}
as_user() {
    local home=$1
    shift
    setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
        env HOME="$home" DISPLAY="$DISPLAY" XAUTHORITY="$home/.Xauthority" "$@"
}
# The first resource `name` of a preferences file, with its lines that go on.
resource() {
    awk -v name="$1" 'on { print; on = /\\$/; next } $0 ~ "^\\**" name ":" { print; on = /\\$/ }' "$2"
}

# A fresh home, the daemon already running in it.
home=$(make_home home)
as_user "$home" xscreensaver --no-splash --verbose >"$work/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 200); do
    if as_user "$home" xscreensaver-command -version >/dev/null 2>&1; then break; fi
    kill -0 "$daemon" 2>/dev/null || { cat "$work/daemon.log"; fail "XScreenSaver did not start"; }
    sleep 0.1
done
as_user "$home" xscreensaver-command -version >/dev/null 2>&1 || fail "XScreenSaver does not answer"

file=$home/.xscreensaver
[ ! -e "$file" ] || fail "XScreenSaver made a ~/.xscreensaver of its own"
output=$(as_user "$home" tamberlo-xscreensaver-add) || fail "tamberlo-xscreensaver-add failed: $output"
echo "first run: $output"
[ -f "$file" ] || fail "no ~/.xscreensaver was made"
[ "$(stat -c %U:%a "$file")" = "nobody:$(printf '%o' $((0666 & ~$(umask))))" ] ||
    fail "~/.xscreensaver is $(stat -c %U:%a "$file"), not the user's with the mode its umask gives"

# Every setting of XScreenSaver's defaults is in it, and their list, in
# their order, with Tamberlo after the last of theirs.
defaults=/etc/X11/app-defaults/XScreenSaver
settings=0
while IFS= read -r line; do
    grep -qxF -- "${line#\*}" "$file" || fail "the defaults' \"$line\" is not in ~/.xscreensaver"
    settings=$((settings + 1))
done < <(grep -E '^\*[A-Za-z]+:' "$defaults" | grep -v '^\*programs:')
[ "$settings" -gt 30 ] || fail "only $settings settings found in $defaults"
diff <(resource programs "$defaults" | sed '1s/^\*//; $s/$/\\/') <(resource programs "$file" | sed '$d') >/dev/null ||
    fail "the list in ~/.xscreensaver is not the defaults' list: $(diff <(resource programs "$defaults") <(resource programs "$file"))"
[ "$(resource programs "$file" | tail -1)" = '  GL: tamberlo --root \n' ] ||
    fail "Tamberlo is not the last of the list: $(resource programs "$file" | tail -1)"
entries=$(resource programs "$file" | grep -c '\\n\\\?$')
echo "the list holds $entries display modes, Tamberlo the last"
# The daemon, told, has read the new file's settings at once: its time to
# blank is the defaults' now (without a file of its own it had 36000 s).
IFS=: read -r hours minutes seconds < <(resource timeout "$file" | sed 's/^timeout:[[:space:]]*//')
blank="blank after: $((10#$hours * 3600 + 10#$minutes * 60 + 10#$seconds))"
for _ in $(seq 300); do
    if grep -q "$blank\$" "$work/daemon.log"; then break; fi
    sleep 0.1
done
grep -q "$blank\$" "$work/daemon.log" || fail "the running daemon did not read the new file (no \"$blank\" in its log)"

# A second run changes nothing, not even the file's time.
before=$(stat -c '%i %Y %s' "$file")
cp "$file" "$work/first"
output=$(as_user "$home" tamberlo-xscreensaver-add) || fail "the second run failed: $output"
echo "second run: $output"
cmp -s "$file" "$work/first" || fail "the second run changed ~/.xscreensaver"
[ "$(stat -c '%i %Y %s' "$file")" = "$before" ] || fail "the second run wrote ~/.xscreensaver again"

# A user's own file, as xscreensaver-settings writes it, owned and guarded
# by them, in place or behind a link as dotfile managers keep it: one line
# more, nothing else, mode, owner and link kept.
cat >"$work/own" <<'EOF'
# XScreenSaver Preferences File
# Written by xscreensaver-settings 6.06 for nobody on Sun Jan  3 11:37:10 2027.
# https://www.jwz.org/xscreensaver/

timeout:	0:25:00
lock:		True
mode:		one
selected:	2
imageDirectory:	/home/nobody/Pictures
textLiteral:	 two  spaces	and a tab 

programs:								      \
				maze --root				    \n\
- GL: 				superquadrics --root			    \n\
				attraction --root -points 12		    \n\
-				noseguy --root				    \n\


pointerHysteresis:  10
authWarningSlack:   20
EOF
for place in .xscreensaver dotfiles/xscreensaver; do
    own=$(make_home "own-${place%%/*}")
    mkdir -p "$(dirname "$own/$place")"
    cp "$work/own" "$own/$place"
    [ "$place" = .xscreensaver ] || ln -s "$place" "$own/.xscreensaver"
    chown -R nobody:nogroup "$own"
    chmod 600 "$own/$place"
    output=$(as_user "$own" tamberlo-xscreensaver-add) || fail "tamberlo-xscreensaver-add failed on ~/$place: $output"
    changes=$(diff "$work/own" "$own/$place" || true)
    [ "$changes" = $'16a17\n>   GL: tamberlo --root \\n\\' ] || fail "the user's ~/$place changed otherwise: $changes"
    [ "$(stat -c %U:%a "$own/$place")" = nobody:600 ] || fail "the user's ~/$place is now $(stat -c %U:%a "$own/$place")"
    [ "$place" = .xscreensaver ] || [ "$(readlink "$own/.xscreensaver")" = "$place" ] ||
        fail "~/.xscreensaver is no longer the link to $place"
done

# xscreensaver-settings, started now, lists Tamberlo, and picked there it
# shows its description and, under Settings..., the panel of its settings
# description with the controls it names, and starts its live preview.
config=/usr/share/xscreensaver/config/tamberlo.xml
# The copy's script: the user may not be able to read the checkout.
as_user "$home" dbus-run-session -- python3 "$work/checkout/tests/install/settings_panel.py" Tamberlo tamberlo \
    "$home/settings.log" \
    >"$work/panel.txt" 2>"$work/panel.err" || { cat "$work/panel.err"; fail "xscreensaver-settings could not be read"; }
grep -qx $'list\tTamberlo' "$work/panel.txt" || fail "xscreensaver-settings does not list Tamberlo"
[ "$(grep -c $'^list\t' "$work/panel.txt")" -eq "$entries" ] ||
    fail "xscreensaver-settings lists $(grep -c $'^list\t' "$work/panel.txt") display modes, the file $entries"
description=$(xmllint --xpath 'normalize-space(/screensaver/_description)' "$config")
grep -qF "main	label	${description%%.*}." "$work/panel.txt" ||
    fail "the main window does not show Tamberlo's description"
! grep -q "No description available" "$work/panel.txt" || fail "xscreensaver-settings has no description of Tamberlo"
labels=0
while IFS= read -r label; do
    grep -qP "^panel\t[a-z ]+\t\Q$label\E\$" "$work/panel.txt" || fail "the settings panel lacks \"$label\""
    labels=$((labels + 1))
done < <(xmllint --xpath '//*[local-name()!="screensaver"]/@_label' "$config" | sed 's/^ *_label="\(.*\)"$/\1/')
[ "$labels" -ge 10 ] || fail "only $labels control labels read from $config"
for control in slider 'combo box' 'check box' 'spin button'; do
    grep -q $'^panel\t'"$control"$'\t' "$work/panel.txt" || fail "the settings panel has no $control"
done
grep -qx $'panel\ttext\ttamberlo --root' "$work/panel.txt" || fail "the panel's command line is not tamberlo --root"
preview=$(sed -n 's/^preview\t\([0-9]*\)$/\1/p' "$work/panel.txt")
[ -n "$preview" ] || fail "xscreensaver-settings started no preview of Tamberlo"
timeout 15 tail --pid="$preview" -f /dev/null || fail "the preview outlived xscreensaver-settings"
echo "xscreensaver-settings lists Tamberlo with its panel: $labels labelled controls"

# The daemon, which has run since before the file was made, runs Tamberlo
# as its last display mode; ended, it goes.
as_user "$home" xscreensaver-command -select "$entries" >/dev/null || fail "xscreensaver-command -select $entries failed"
mode=
for _ in $(seq 300); do
    for pid in $(pgrep -u nobody -x tamberlo || true); do
        if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = /usr/bin/tamberlo ] &&
            { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "HOME=$home" &&
            { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -q '^XSCREENSAVER_WINDOW=' &&
            [ "$(cat "/proc/$(cut -d' ' -f4 "/proc/$pid/stat")/comm" 2>/dev/null)" = xscreensaver-gf ]; then mode=$pid; fi
    done
    [ -z "$mode" ] || break
    sleep 0.1
done
[ -n "$mode" ] || { cat "$work/daemon.log"; fail "the daemon did not run Tamberlo"; }
grep -q 'forked "tamberlo --root"' "$work/daemon.log" || fail "xscreensaver-gfx does not say it forked tamberlo --root"
echo "the daemon runs Tamberlo (pid $mode): $(tr '\0' ' ' <"/proc/$mode/cmdline")"
as_user "$home" xscreensaver-command -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
timeout 15 tail --pid="$mode" -f /dev/null || fail "Tamberlo did not end when the screen was unblanked"

# apt takes it all away again.
apt-get remove -y -q -o DPkg::Lock::Timeout=120 tamberlo >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; fail "apt-get remove tamberlo failed"; }
! installed || fail "tamberlo is still installed"
for file in /usr/bin/tamberlo /usr/bin/tamberlo-xscreensaver-add /usr/libexec/xscreensaver/tamberlo "$config"; do
    [ ! -e "$file" ] && [ ! -L "$file" ] || fail "apt-get remove left $file"
done
echo "xscreensaver add test: all checks passed"

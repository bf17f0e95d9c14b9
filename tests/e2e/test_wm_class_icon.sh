#!/usr/bin/env bash
# The main window belongs to its launcher: its class is the desktop entry's name (and the entry
# says so with StartupWMClass), and its _NET_WM_ICON holds the installed icon's pixels at the sizes
# task bars use. The name window is a dialog of the main window.
source "$(dirname "$0")/lib.sh"
e2e_game_init "$@"
here=$(cd "$(dirname "$0")/../.." && pwd)
entry="$here/data/com.vorlund.Pelmora.desktop"
e2e_game_start

class=$(xprop -id "$E2E_GAME_WINDOW" WM_CLASS | sed -n 's/.*= "\([^"]*\)", "\([^"]*\)"$/\2/p')
id=$(basename "$entry" .desktop)
[ "$class" = "$id" ] || e2e_fail "the window class is \"$class\", not \"$id\""
grep -qx "StartupWMClass=$class" "$entry" || e2e_fail "the desktop entry names another class"

xprop -id "$E2E_GAME_WINDOW" -notype 32c _NET_WM_ICON >"$E2E_DIR/icon.txt" \
	|| e2e_fail "cannot read the window icon"
for size in 16 32 48; do
	convert "$here/data/icons/pelmora-$size.png" -depth 8 rgba:"$E2E_DIR/icon-$size.rgba" \
		|| e2e_fail "cannot read the installed icon of $size pixels"
done
python3 - "$E2E_DIR" <<'PY' || e2e_fail "the window icon is not the installed one"
import sys
folder = sys.argv[1]
text = open(folder + "/icon.txt").read()
if "=" not in text:
    sys.exit("no _NET_WM_ICON: " + text.strip())
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
icons, i = {}, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    icons[w] = values[i + 2:i + 2 + w * h]
    i += 2 + w * h
for size in (16, 32, 48):
    if size not in icons:
        sys.exit("no %d-pixel icon among %s" % (size, sorted(icons)))
    raw = open("%s/icon-%d.rgba" % (folder, size), "rb").read()
    want = [raw[p + 3] << 24 | raw[p] << 16 | raw[p + 1] << 8 | raw[p + 2]
        for p in range(0, len(raw), 4)]
    # Clear pixels may carry any colour.
    got = [v if v >> 24 else 0 for v in icons[size]]
    want = [v if v >> 24 else 0 for v in want]
    if got != want:
        bad = sum(a != b for a, b in zip(got, want))
        sys.exit("the %d-pixel icon differs in %d pixels" % (size, bad))
PY

e2e_game_to_names
names=$E2E_NAMES
xprop -id "$names" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$E2E_GAME_WINDOW")" \
	|| e2e_fail "the name window is not transient for the main window"
xprop -id "$names" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG \
	|| e2e_fail "the name window is no dialog"
e2e_focus "$names"
e2e_key Return
e2e_wait_gone "$names"
e2e_focus "$E2E_GAME_WINDOW"
e2e_game_quit

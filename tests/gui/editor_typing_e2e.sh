#!/usr/bin/env bash
# Typing in the real editor under Xvfb, with real key and mouse events: a
# click into the first page, Ctrl+Home, a word typed, Enter, Ctrl+Z (the
# Enter undone, the word kept), the first paragraph selected with
# Shift+Ctrl+Down and copied, pasted at the end of the text with Ctrl+End
# and Ctrl+V, saved with Ctrl+S. The saved document is read back: the page's
# text is exactly the expected one, and every other page, object row and
# kind row is as it was.
# Usage: editor_typing_e2e.sh TOLVANE TOLVANE_CLI EXAMPLE.yka
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool or ImageMagick.
set -euo pipefail
tolvane=$1 cli=$2 example=$3

. "$(dirname "$0")/e2e_common.sh"

doc="$work/voiles.yka"
cp "$example" "$doc"
cp "$example" "$work/original.yka"
cover=$("$cli" info "$doc" --json | python3 -c 'import json,sys; print(int(json.load(sys.stdin)["header"]["cover_page"], 16))')

TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" "$doc" 2>"$work/stderr" &
app_pid=$!
wait_first_paint
focus_window

# Into the page's second line (its first is the shared header's), then to the start of the own text.
xdotool mousemove "$((x + w / 2))" "$((y + 62))" click 1
sleep 0.3
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.2; }
keys ctrl+Home
xdotool type --delay 40 'Bonjour '
sleep 0.2
keys Return
keys ctrl+z
# Undo put the caret back where Enter found it: to the start again, and the
# whole first paragraph selected.
keys ctrl+Home
keys shift+ctrl+Down
keys ctrl+c
# The first Ctrl+End collapses the selection to its end, the second moves.
keys ctrl+End
keys ctrl+End
keys ctrl+v
import -window root "$work/typed.png"
before=$(stat -c %i.%.9Y "$doc")
keys ctrl+s
wait_saved "$doc" "$before"

# The page as text, before and after.
"$cli" export-text "$work/original.yka" --page "$cover" "$work/before.txt" >/dev/null
"$cli" export-text "$doc" --page "$cover" "$work/after.txt" >/dev/null || fail "the saved document cannot be read"
python3 - "$work/before.txt" "$work/after.txt" <<'PY' || fail "the page's text is not what was typed"
import sys
before = open(sys.argv[1], 'rb').read().split(b'\r\n')
after = open(sys.argv[2], 'rb').read().split(b'\r\n')
first = b'Bonjour ' + before[0]
expected = [first] + before[1:-1] + [before[-1] + first, b'']
if after != expected:
    print('expected:', expected)
    print('found:   ', after)
    sys.exit(1)
PY

# Everything else as it was: the other pages' text, and the kinds and
# objects (the edited page's content size aside).
other_pages_unchanged "$work/original.yka" "$doc" "$cover"
"$cli" info "$work/original.yka" --json >"$work/before.json"
"$cli" info "$doc" --json >"$work/after.json"
python3 - "$work/before.json" "$work/after.json" "$cover" <<'PY' || fail "objects other than the edited page changed"
import json, sys
a, b, cover = json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), int(sys.argv[3])
def rows(d):
    return [{k: v for k, v in o.items() if not (o["kind"] == 0 and o["slot"] == cover and k == "content_size")}
            for o in d["objects"]]
if a["kinds"] != b["kinds"] or a["page_tree"] != b["page_tree"] or rows(a) != rows(b):
    sys.exit(1)
PY

close_with_alt_x
echo "ok"

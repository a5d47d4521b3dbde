#!/usr/bin/env bash
# The page objects in the real editor under Xvfb, with real key and mouse
# events: on the calendar page a row is added to the table through the
# Table menu and a word typed into its first cell; saved with Ctrl+S and
# read back: the page's text has exactly the new row, the table record its
# third row, and every other page and object is as it was.
# Usage: editor_objects_e2e.sh TOLVANE TOLVANE_CLI EXAMPLE.yka
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool or ImageMagick.
set -euo pipefail
tolvane=$1 cli=$2 example=$3

. "$(dirname "$0")/e2e_common.sh"

doc="$work/voiles.yka"
cp "$example" "$doc"
cp "$example" "$work/original.yka"
"$cli" info "$doc" --json >"$work/before.json"
# The page that holds the table, and the table's slot.
read -r calendar table <<<"$(python3 - "$work/before.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
table = next(o for o in d["objects"] if o["kind"] == 8 and not o["free"])
page = next(o for o in d["objects"] if o["kind"] == 0 and o["caption"] == "Le calendrier")
print(page["slot"], table["slot"])
PY
)"
cover=$(python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1]))["header"]["cover_page"], 16))' "$work/before.json")

TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" "$doc" 2>"$work/stderr" &
app_pid=$!
wait_first_paint
focus_window
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.3; }
# Page by page (Ctrl++) from the cover to the calendar.
for _ in $(seq $((calendar - cover))); do keys ctrl+plus; done
import -window root "$work/calendar.png"

# Into the table's last row (its "Samedi" cell), where the renderer puts it.
"$cli" render "$doc" "$work/page.png" --page "$calendar" --width "$w" >/dev/null
cell=$(python3 - "$work/page.png" <<'PY'
import subprocess, sys
# The table's background colour (#FFF0E0) marks it: a little above its
# lowest row of that colour lies the last row's cell.
out = subprocess.run(["convert", sys.argv[1], "-crop", "1x400+30+0", "txt:-"], capture_output=True, text=True).stdout
rows = [int(l.split(",")[1].split(":")[0]) for l in out.splitlines()[1:] if "#FFF0E0" in l.upper()]
print(max(rows) - 10 if rows else -1)
PY
)
[ "$cell" -gt 0 ] || fail "the table's second row is not on the rendered page"
xdotool mousemove "$((x + 40))" "$((y + cell))" click 1
sleep 0.3
# Table > Add a row (after the row with the caret), then a word in its first cell.
open_menu alt+a
keys g
xdotool type --delay 40 'Dimanche'
sleep 0.3
import -window root "$work/added.png"
[ -n "${E2E_KEEP:-}" ] && cp "$work"/*.png "$E2E_KEEP"
before=$(stat -c %i.%.9Y "$doc")
focus_window
keys ctrl+s
wait_saved "$doc" "$before"

"$cli" export-text "$work/original.yka" --page "$calendar" "$work/before.txt" >/dev/null
"$cli" export-text "$doc" --page "$calendar" "$work/after.txt" >/dev/null || fail "the saved document cannot be read"
python3 - "$work/before.txt" "$work/after.txt" <<'PY' || fail "the page's text is not the table with its new row"
import sys
before = open(sys.argv[1], 'rb').read().split(b'\r\n')
after = open(sys.argv[2], 'rb').read().split(b'\r\n')
at = next(i for i, l in enumerate(before) if l.startswith(b'Samedi')) + 1
expected = before[:at] + [b'Dimanche\t'] + before[at:]
if after != expected:
    print('expected:', expected)
    print('found:   ', after)
    sys.exit(1)
PY

# Everything else as it was; the table has three rows now.
other_pages_unchanged "$work/original.yka" "$doc" "$calendar"
"$cli" info "$doc" --json >"$work/after.json"
python3 - "$work/before.json" "$work/after.json" "$calendar" "$table" <<'PY' || fail "objects other than the page and its table changed"
import json, sys
a, b = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
page, table = int(sys.argv[3]), int(sys.argv[4])
def rows(d):
    return [{k: v for k, v in o.items() if not (k == "content_size" and ((o["kind"] == 0 and o["slot"] == page) or (o["kind"] == 8 and o["slot"] == table)))}
            for o in d["objects"]]
if a["kinds"] != b["kinds"] or a["page_tree"] != b["page_tree"] or rows(a) != rows(b):
    sys.exit(1)
t = next(o for o in b["objects"] if o["kind"] == 8 and o["slot"] == table)
if t["content_size"] != 3 * 2 * 4:  # the cell background list of three rows of two cells
    print("table content size", t["content_size"])
    sys.exit(1)
PY

close_with_alt_x
echo "ok"

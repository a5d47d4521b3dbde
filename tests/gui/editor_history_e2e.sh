#!/usr/bin/env bash
# Links and the history in the real editor under Xvfb: in preview (F11) a
# click on the first link of the start page shows the page it leads to;
# Alt+Left (the Back item) brings the start page again and Alt+Right (Forward)
# the linked page; the document is not changed by any of it.
# Usage: editor_history_e2e.sh TOLVANE TOLVANE_CLI EXAMPLE.yka
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool or ImageMagick.
set -euo pipefail
tolvane=$1 cli=$2 example=$3

. "$(dirname "$0")/e2e_common.sh"

doc="$work/voiles.yka"
cp "$example" "$doc"
TOLVANE_REPORT_OBJECTS=1 TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" "$doc" 2>"$work/stderr" &
app_pid=$!
wait_first_paint
focus_window

# The page of the report number $1 (counting from 1), once it was written.
page_of_report() {
  local n=$1
  for _ in $(seq 300); do
    [ "$(grep -c '^page ' "$work/stderr")" -ge "$n" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "tolvane ended"
    sleep 0.05
  done
  grep '^page ' "$work/stderr" | sed -n "${n}p" | cut -d' ' -f2
}
reports() { grep -c '^page ' "$work/stderr" || true; }

start=$(page_of_report 1)
[ -n "$start" ] || fail "no page was reported"
sleep 0.5  # the start-up may report the page more than once
n=$(reports)
xdotool key --clearmodifiers F11
page_of_report $((n + 1)) >/dev/null
# The first link of the page in the last report: a click at its first character.
link=$(awk '/^objects$/ {found = ""} $1 == "link" && found == "" {found = $0} END {print found}' "$work/stderr")
[ -n "$link" ] || fail "the start page shows no link"
read -r _ target lx ly lh <<<"$link"
echo "start page $start, link to $target at $lx,$ly"
n=$(reports)
xdotool mousemove "$((lx + 3))" "$((ly + lh / 2))" click 1
linked=$(page_of_report $((n + 1)))
[ -n "$linked" ] && [ "$linked" != "$start" ] || fail "the link showed no other page (still $start)"
sleep 0.5  # a page change may be reported more than once

# Back and forward through the history with the keys of the Hypertext menu.
n=$(reports)
xdotool key --clearmodifiers alt+Left
[ "$(page_of_report $((n + 1)))" = "$start" ] || fail "Back did not bring page $start again"
sleep 0.5
n=$(reports)
xdotool key --clearmodifiers alt+Right
[ "$(page_of_report $((n + 1)))" = "$linked" ] || fail "Forward did not bring page $linked again"
[ -n "${E2E_KEEP:-}" ] && import -window root "$E2E_KEEP/history.png"

cmp -s "$example" "$doc" || fail "the document changed"
close_with_alt_x
cmp -s "$example" "$doc" || fail "the document changed on closing"
echo "ok"

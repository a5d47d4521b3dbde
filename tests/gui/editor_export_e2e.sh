#!/usr/bin/env bash
# The export from the real editor under Xvfb, by keyboard only: Ctrl+E opens
# the export dialog with the target folder's box in focus, the folder is
# typed and Enter exports; the question that follows is answered No
# (Escape). The folder must then hold exactly what `tolvane-cli export`
# writes from the same document, byte for byte.
# Usage: editor_export_e2e.sh TOLVANE TOLVANE_CLI EXAMPLE.yka
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool or ImageMagick.
set -euo pipefail
tolvane=$1 cli=$2 example=$3

. "$(dirname "$0")/e2e_common.sh"

doc="$work/voiles.yka"
cp "$example" "$doc"
# A blank in the name; no accent, which xdotool types through a remapped
# key that a loaded machine may lose.
out="$work/site exporte"

TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" "$doc" 2>"$work/stderr" &
app_pid=$!
wait_first_paint
focus_window
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.3; }

# The shown windows of the program named exactly `$1` (a search by name
# matches more than that).
windows_named() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null || true)" = "$1" ] && echo "$id"
  done
  return 0
}
# Waits up to 30 s for a window named `$1`.
wait_window() {
  for _ in $(seq 300); do
    [ -n "$(windows_named "$1")" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "tolvane ended while waiting for \"$1\""
    sleep 0.1
  done
  return 1
}

# Into the page first, as a user starts.
xdotool mousemove "$((x + w / 2))" "$((y + h - 20))" click 1
sleep 0.3
keys ctrl+e
wait_window Exporter || fail "Ctrl+E opened no export dialog"
sleep 0.3
[ "$(xdotool getwindowfocus)" = "$(windows_named Exporter)" ] || fail "the export dialog has not the keyboard"
import -window root "$work/dialog.png"
[ -n "${E2E_KEEP:-}" ] && cp "$work/dialog.png" "$E2E_KEEP"
# The folder's box has the focus: replace its text and export with Enter.
keys ctrl+a
xdotool type --delay 20 "$out"
sleep 0.2
keys Return
# The dialog closes once the export ran; then the question about the folder.
for _ in $(seq 600); do
  [ -z "$(windows_named Exporter)" ] && break
  sleep 0.1
done
if [ -n "$(windows_named Exporter)" ]; then
  import -window root "$work/still.png"
  [ -n "${E2E_KEEP:-}" ] && cp "$work/still.png" "$E2E_KEEP"
  fail "the export dialog is still open"
fi
[ -d "$out" ] || fail "the export wrote no folder \"$out\""
# The question box: No, the folder is not shown.
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -gt 1 ] && break
  sleep 0.1
done
import -window root "$work/question.png"
keys Escape
[ -n "${E2E_KEEP:-}" ] && cp "$work"/*.png "$E2E_KEEP"
close_with_alt_x

"$cli" --settings "$TOLVANE_SETTINGS" export "$doc" "$work/cli" >/dev/null 2>"$work/cli.err" ||
  fail "tolvane-cli export failed: $(cat "$work/cli.err")"
diff -r "$work/cli" "$out" >"$work/diff" || { head -20 "$work/diff"; fail "the editor's export differs from tolvane-cli export"; }
count=$(find "$out" -type f | wc -l)
[ "$count" -gt 5 ] || fail "only $count files were exported"
echo "PASS: $count files exported from the editor, the same as tolvane-cli export"

# What every end-to-end test of the real editor starts with, sourced after
# `tolvane` and `cli` are set: the tools (exit 77 without them), a work folder
# removed at the end, an Xvfb display of its own, and a profile that has
# seen the presentation, so that nothing modal stands before the page.
# Defines `fail` and `wait_first_paint` (sets x y w h of the page area).

for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# Under the sanitizers, what the desktop's libraries keep is not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/stderr" ] && sed 's/^/  tolvane: /' "$work/stderr" | tail -20; exit 1; }

# A display of our own.
for n in $(seq 140 180); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  # Ours only when the lock names our server: two tests starting together may
  # both try a number, and the one that lost takes a moment to give up.
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null &&
     [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
    export DISPLAY=":$n"
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || fail "no Xvfb display could be started"

# A profile of our own that has seen the presentation, so nothing modal
# stands before the page.
export TOLVANE_SETTINGS="$work/settings.ini" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
options='\SOFTWARE\Kelmori\Tolvane3.0F\options'
for pair in demoShown=1 TipOfTheDay=0 AutoHideTip=1; do
  "$cli" --settings "$TOLVANE_SETTINGS" settings set "$options" "${pair%=*}" "${pair#*=}" >/dev/null
done


# Starts nothing itself: the caller starts tolvane in the background with
# TOLVANE_REPORT_FIRST_PAINT=1, stderr in "$work/stderr", and sets app_pid.
wait_first_paint() {
  local area=
  for _ in $(seq 600); do
    area=$(grep -m1 '^first-paint-area ' "$work/stderr" 2>/dev/null || true)
    [ -n "$area" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "tolvane ended before painting a page"
    sleep 0.1
  done
  [ -n "$area" ] || fail "no page was painted within 60 s"
  read -r _ x y w h <<<"$area"
  echo "page area: ${w}x${h} at $x,$y"
}

# The main window of the started program, focused.
focus_window() {
  window=$(xdotool search --sync --onlyvisible --pid "$app_pid" --name 'Tolvane' | head -1)
  [ -n "$window" ] || fail "no window of tolvane found"
  xdotool windowfocus --sync "$window"
}

# Waits until the file changed from the stamp `$1` (inode and time).
wait_saved() {
  local file=$1 before=$2
  for _ in $(seq 200); do
    [ "$(stat -c %i.%.9Y "$file")" != "$before" ] && return 0
    sleep 0.1
  done
  fail "$file was not saved"
}

# Every page but the one in slot `$3` reads as the same text in `$1` and `$2`.
other_pages_unchanged() {
  local original=$1 saved=$2 edited=$3 p
  for p in $("$cli" info "$original" --json | python3 -c 'import json,sys; print(" ".join(str(o["slot"]) for o in json.load(sys.stdin)["objects"] if o["kind"] == 0 and not o["free"]))'); do
    [ "$p" = "$edited" ] && continue
    "$cli" export-text "$original" --page "$p" "$work/b$p.txt" >/dev/null
    "$cli" export-text "$saved" --page "$p" "$work/a$p.txt" >/dev/null
    cmp -s "$work/b$p.txt" "$work/a$p.txt" || fail "page $p changed"
  done
}

# Alt+X closes the window and the program ends.
close_with_alt_x() {
  focus_window
  xdotool key --clearmodifiers alt+x
  for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the window did not close on Alt+X"
  app_pid=
}

# Opens a menu with its key (alt+a) and waits until its window shows, so
# that the item's key is not typed into the page on a slow machine.
open_menu() {
  local before
  before=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)
  xdotool key --clearmodifiers "$1"
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -gt "$before" ] && return 0
    sleep 0.05
  done
  fail "the menu of $1 did not open"
}

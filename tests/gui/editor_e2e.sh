#!/usr/bin/env bash
# The real editor under Xvfb, driven with real key events:
#   1. `tolvane` starts on a copy of the example in a folder whose name holds
#      a blank, the path passed unquoted (two arguments), and paints its
#      first page;
#   2. a screenshot of the page area equals `tolvane-cli render` of the same
#      page at the same width (the same paint path on screen and off), and it
#      shows the page's background colour and the picture's colours;
#   3. Ctrl+S saves: the file equals what `tolvane-cli resave` writes from the
#      original, and the ".bak" beside it is the original;
#   4. Alt+X closes the window and the program ends normally.
# Usage: editor_e2e.sh TOLVANE TOLVANE_CLI EXAMPLE.yka
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool or ImageMagick.
set -euo pipefail
tolvane=$1 cli=$2 example=$3

. "$(dirname "$0")/e2e_common.sh"

mkdir -p "$work/mes sites"
doc="$work/mes sites/voiles.yka"
cp "$example" "$doc"
cp "$example" "$work/original.yka"

# 1. Start on the path unquoted: "…/mes" and "sites/voiles.yka" arrive as two arguments.
# shellcheck disable=SC2086
TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" $doc 2>"$work/stderr" &
app_pid=$!
wait_first_paint
[ "$w" -gt 200 ] && [ "$h" -gt 150 ] || fail "the page area is too small: ${w}x${h}"

# 2. The screen against the renderer, at the same client width.
import -window root "$work/screen.png"
"$cli" render "$work/original.yka" "$work/render.png" --width "$w" >/dev/null || fail "render failed"
rh=$(identify -format %h "$work/render.png")
ch=$(( rh < h ? rh : h ))
convert "$work/screen.png" -crop "${w}x${ch}+${x}+${y}" +repage "$work/screen-page.png"
convert "$work/render.png" -crop "${w}x${ch}+0+0" +repage "$work/render-page.png"
differing=$(compare -metric AE "$work/screen-page.png" "$work/render-page.png" null: 2>&1 || true)
echo "pixels differing from the rendered page: $differing of $((w * ch))"
if [ "${differing%% *}" != 0 ]; then
  mkdir -p "${E2E_KEEP:-/tmp}/tolvane-e2e"
  cp "$work"/screen*.png "$work"/render*.png "${E2E_KEEP:-/tmp}/tolvane-e2e/"
  fail "the page on screen is not the rendered page (pictures kept in ${E2E_KEEP:-/tmp}/tolvane-e2e)"
fi
colour_count() { convert "$work/screen-page.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean*w*h]' info:; }
background=$(colour_count '#F0F0F0')
picture=$(colour_count '#3060C0')
echo "background pixels: $background, picture pixels: $picture"
[ "${background%.*}" -gt $((w * ch / 3)) ] || fail "the page's background colour #F0F0F0 covers too little"
[ "${picture%.*}" -gt 500 ] || fail "the picture's blue #3060C0 is not on the page"

# 3. Ctrl+S, then the saved file and its backup.
focus_window
before=$(stat -c %i.%.9Y "$doc")
xdotool key --clearmodifiers ctrl+s
wait_saved "$doc" "$before"
[ -e "${doc%.yka}.bak" ] || fail "Ctrl+S wrote no .bak beside the document"
"$cli" resave "$work/original.yka" "$work/resaved.yka" >/dev/null
cmp "$doc" "$work/resaved.yka" || fail "the saved file differs from what tolvane-cli resave writes"
cmp "${doc%.yka}.bak" "$work/original.yka" || fail "the .bak is not the document as it was"

# 4. Alt+X closes the window; the program ends by itself.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+x
for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the window did not close on Alt+X"
wait "$app_pid" || fail "tolvane ended with status $?"
app_pid=
echo "ok"

#!/usr/bin/env bash
# The registration form in the real editor under Xvfb: its check box ticked
# in edit mode, then in preview a name typed into its field and the form
# sent with its button to a server this test runs on 127.0.0.1, which must
# receive exactly the fields; back in edit mode the document is saved and its
# export shows the box ticked, every other page as it was.
# Usage: editor_forms_e2e.sh TOLVANE TOLVANE_CLI MAKE_DEMO
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool or ImageMagick.
set -euo pipefail
tolvane=$1 cli=$2 make_demo=$3

. "$(dirname "$0")/e2e_common.sh"

# A server that keeps what is posted to it.
python3 - "$work" <<'PY' &
import http.server, os, sys
work = sys.argv[1]
class Keep(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(os.path.join(work, "received.tmp"), "wb") as f:
            f.write(self.path.encode() + b"\n" + body)
        os.rename(os.path.join(work, "received.tmp"), os.path.join(work, "received"))
        self.send_response(200)
        self.end_headers()
        self.wfile.write(b"merci")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Keep)
open(os.path.join(work, "port"), "w").write(str(server.server_address[1]))
server.serve_forever()
PY
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || fail "the test's server did not start"
port=$(cat "$work/port")

doc="$work/voiles.yka"
"$make_demo" --form-post "http://127.0.0.1:$port/inscription" "$doc" >/dev/null
cp "$doc" "$work/original.yka"
read -r form cover <<<"$("$cli" info "$doc" --json | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(next(o["slot"] for o in d["objects"] if o["kind"] == 0 and o["caption"] == "Inscription"), int(d["header"]["cover_page"], 16))')"

TOLVANE_REPORT_OBJECTS=1 TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" "$doc" 2>"$work/stderr" &
app_pid=$!
wait_first_paint
focus_window
keys() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.3; }
for _ in $(seq $((form - cover))); do keys ctrl+plus; done

# The centre of the object of kind $1 (state $2) in the last report after $3 reports.
centre_of() {
  local want=$1 state=$2 n=$3 line=
  for _ in $(seq 300); do
    [ "$(grep -c '^objects$' "$work/stderr")" -ge "$n" ] && break
    sleep 0.05
  done
  line=$(awk -v k="$want" -v s="$state" '/^objects$/ {found = ""} $1 == "object" && $2 == k && $3 == s {found = $0} END {print found}' "$work/stderr")
  [ -n "$line" ] || fail "no object of kind $want/$state on the page"
  read -r _ _ _ ox oy ow oh <<<"$line"
  echo "$((ox + ow / 2)) $((oy + oh / 2))"
}
# Edit mode: the check box (kind 20, type 7) ticked.
read -r cx cy <<<"$(centre_of 20 7 $((form - cover + 1)))"
xdotool mousemove "$cx" "$cy" click 1
sleep 0.3
# Preview (F11): the name typed into the text field (type 1), the button (kind 22) pressed.
keys F11
read -r tx ty <<<"$(centre_of 20 1 $((form - cover + 2)))"
xdotool mousemove "$tx" "$ty" click 1
sleep 0.2
xdotool type --delay 40 'Marin'
sleep 0.2
read -r bx by <<<"$(centre_of 22 1 $((form - cover + 2)))"
windows=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)
xdotool mousemove "$bx" "$by" click 1
for _ in $(seq 100); do [ -f "$work/received" ] && break; sleep 0.1; done
[ -n "${E2E_KEEP:-}" ] && import -window root "$E2E_KEEP/forms.png"
[ -f "$work/received" ] || fail "the server received nothing"
python3 - "$work/received" <<'PY' || fail "the server did not receive the form's fields"
import sys
got = open(sys.argv[1], "rb").read()
expected = b"/inscription\nnom=Marin\r\nmembre=oui\r\nenvoyer=Envoyer\r\n"
if got != expected:
    print("expected:", expected)
    print("received:", got)
    sys.exit(1)
PY

# The request's answer is reported in a message box; closed, then back in
# edit mode, saved: the box is ticked in the export, the rest unchanged.
for _ in $(seq 200); do
  [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -gt "$windows" ] && break
  sleep 0.05
done
keys Return
focus_window
keys F11
focus_window
before=$(stat -c %i.%.9Y "$doc")
keys ctrl+s
wait_saved "$doc" "$before"
"$cli" export "$doc" "$work/site" >/dev/null 2>&1 || fail "the saved document cannot be exported"
grep -l 'name="membre"' "$work"/site/*.htm* | head -1 >"$work/page"
[ -s "$work/page" ] || fail "no exported page holds the form"
grep -o '<input[^>]*name="membre"[^>]*>' "$(cat "$work/page")" | grep -qi 'checked' || fail "the check box is not ticked in the saved document"
other_pages_unchanged "$work/original.yka" "$doc" "$form"
close_with_alt_x
echo "ok"

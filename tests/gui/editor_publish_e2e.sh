#!/usr/bin/env bash
# Publishing from the real editor under Xvfb: server configuration 0 points at
# an FTP server this test runs on 127.0.0.1; Ctrl+P opens the publishing
# window, which connects by itself; "Publier" is pressed by its key (Alt+P).
# The server must then hold the version page and, byte for byte, the files
# `tolvane-cli export` writes for the same document.
# Usage: editor_publish_e2e.sh TOLVANE TOLVANE_CLI DEMO.yka FTP_SERVER.py [PYTHON]
# Runs its own Xvfb display; skipped (exit 77) without Xvfb, xdotool,
# ImageMagick or Python's pyftpdlib.
set -euo pipefail
tolvane=$1 cli=$2 demo=$3 ftp_server=$4 python=${5:-/usr/bin/python3}

"$python" -c 'import pyftpdlib' 2>/dev/null || { echo "skipped: python3-pyftpdlib is not installed"; exit 77; }
. "$(dirname "$0")/e2e_common.sh"
export no_proxy='*' NO_PROXY='*'

# The server, on its own folder; it runs while its standard input is open
# and logs every command it receives.
mkdir -p "$work/server"
mkfifo "$work/ftp.in"
exec 3<>"$work/ftp.in"
"$python" "$ftp_server" "$work/server" alice secret --log <&3 >"$work/ftp.out" 2>&1 &
server_pid=$!
trap 'exec 3>&-; kill $server_pid 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 200); do grep -q '^PORT ' "$work/ftp.out" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/^PORT //p' "$work/ftp.out" | head -1)
[ -n "$port" ] || fail "the test's FTP server did not start"

# Configuration 0 on that server, its password saved, the wizard done.
base='\SOFTWARE\Kelmori\Tolvane3.0F'
set_value() { "$cli" --settings "$TOLVANE_SETTINGS" settings set "$1" "$2" "$3" >/dev/null; }
set_value "$base\\options" wizOk 1
set_value "$base\\ftpnet" numConfTot 1
for pair in nomeConf=Local server=127.0.0.1 "port=$port" user=alice pass=secret savePass=1 timeout=10 BaseDir=/; do
  set_value "$base\\ftpnet\\0" "${pair%%=*}" "${pair#*=}"
done

doc="$work/demo.yka"
cp "$demo" "$doc"
TOLVANE_REPORT_FIRST_PAINT=1 QT_QPA_PLATFORM=xcb "$tolvane" "$doc" 2>"$work/stderr" &
app_pid=$!
wait_first_paint
focus_window

# Ctrl+P: the window comes and lists the server's folder by itself.
xdotool key --clearmodifiers ctrl+p
dialog=
for _ in $(seq 300); do
  dialog=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Publier par FTP' 2>/dev/null | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "Ctrl+P opened no publishing window"
for _ in $(seq 300); do grep -qE '^CMD (LIST|MLSD|NLST)' "$work/ftp.out" && break; sleep 0.1; done
grep -qE '^CMD (LIST|MLSD|NLST)' "$work/ftp.out" || fail "the window did not connect and list the server's folder"

# Alt+P presses "Publier" once the window is free (the buttons are off while
# it talks to the server): pressed again until the first file is stored.
stored=
for _ in $(seq 20); do
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key --clearmodifiers alt+p
  for _ in $(seq 20); do grep -q '^CMD STOR' "$work/ftp.out" && { stored=1; break; }; sleep 0.1; done
  [ -n "$stored" ] && break
done
[ -n "$stored" ] || fail "Alt+P did not start the publication"

# The version page is written last.
version=
for _ in $(seq 600); do
  version=$(find "$work/server" -maxdepth 1 -name '*_ver.html' | head -1)
  [ -n "$version" ] && break
  sleep 0.1
done
[ -n "$version" ] || fail "no version page reached the server"
grep -q '<!--VER=' "$version" || fail "the version page holds no version"
[ -n "${E2E_KEEP:-}" ] && import -window root "$E2E_KEEP/publish.png"

# The same document exported by the command line: every file on the server
# but the version page is one of the export's, byte for byte, and none is missing.
# (A copy of the same name: the pages name their document.)
mkdir -p "$work/original"
cp "$demo" "$work/original/demo.yka"
"$cli" --settings "$TOLVANE_SETTINGS" export "$work/original/demo.yka" "$work/site" >/dev/null 2>&1 ||
  fail "tolvane-cli cannot export the document"
[ -n "${E2E_KEEP:-}" ] && rm -rf "$E2E_KEEP/server" "$E2E_KEEP/site" && cp -r "$work/server" "$work/site" "$E2E_KEEP/"
python3 - "$work/server" "$work/site" "$(basename "$version")" <<'PY' || fail "the server does not hold the export"
import os, sys
server, site, version = sys.argv[1:4]
def files(root):
    out = {}
    for folder, _, names in os.walk(root):
        for n in names:
            path = os.path.join(folder, n)
            out[os.path.relpath(path, root)] = open(path, "rb").read()
    return out
got, want = files(server), files(site)
got.pop(version)
missing = sorted(set(want) - set(got))
extra = sorted(set(got) - set(want))
differ = sorted(n for n in set(got) & set(want) if got[n] != want[n])
for label, names in (("missing", missing), ("not exported", extra), ("different", differ)):
    if names:
        print(label + ":", " ".join(names[:10]))
sys.exit(1 if missing or extra or differ else 0)
PY

# "Fermer" (Alt+F) closes the window; the editor is back.
dialog_shown() { xwininfo -id "$dialog" 2>/dev/null | grep -q 'IsViewable'; }
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
for _ in $(seq 100); do dialog_shown || break; sleep 0.1; done
[ -n "${E2E_KEEP:-}" ] && import -window root "$E2E_KEEP/closed.png"
dialog_shown && fail "Alt+F did not close the publishing window"
# The published versions changed the document, unsaved: the editor is
# ended with the test's display.
echo "ok"

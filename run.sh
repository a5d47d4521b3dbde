#!/usr/bin/env bash
# The main job: builds tolvane-cli and the example hypertext, exports the
# example as a web site into ./site and prints the path of its start page.
# With --editor: builds the editor and opens the example in it instead (needs
# a display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = "--editor" ]; then
  cmake --build build --target tolvane demo_yka
  # The editor saves into the file it shows: give it a copy of the example.
  [ -e example.yka ] || cp build/examples/demo.yka example.yka
  exec build/src/app/tolvane "$PWD/example.yka"
fi
cmake --build build --target tolvane-cli demo_yka
rm -rf site
build/src/cli/tolvane-cli export build/examples/demo.yka site

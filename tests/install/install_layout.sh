#!/bin/bash
# Installs the build into a fresh prefix and checks what a desktop needs:
# the program, the files it reads beside it, the MIME types of our files and
# a thumbnailer whose command line draws a thumbnail of the example.
# usage: install_layout.sh BUILD_DIR EXAMPLE.yka WORK_DIR
set -u
build=$1 example=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

fail=0
for f in bin/tolvane-cli bin/tolvane share/applications/tolvane.desktop \
         share/icons/hicolor/scalable/apps/tolvane.svg share/tolvane/HtmlModele/js.js share/tolvane/Utils/search-tolvane.htm \
         share/tolvane/Utils/flash.txt share/tolvane/es_yka/indexTLV.yka share/tolvane/es_yka/demoSTD.yka \
         share/thumbnailers/tolvane.thumbnailer \
         share/mime/packages/tolvane-mime.xml; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
[ -e "$prefix/share/tolvane/desktop" ] && { echo "desktop files installed as program data"; fail=1; }

# The media player is a module the editor loads when something plays; the
# network library is loaded when something is sent. Neither is linked into
# the editor, which would load them (and what they bring) at every start.
[ -e "$prefix/lib/tolvane/tolvane-media.so" ] || { echo "not installed: lib/tolvane/tolvane-media.so"; fail=1; }
if command -v readelf >/dev/null; then
  needed=$(readelf -d "$prefix/bin/tolvane" | grep NEEDED)
  for lib in libcurl libcrypto libssl libQt6Multimedia; do
    case "$needed" in *"$lib"*) echo "the editor links $lib at start-up"; fail=1;; esac
  done
fi

mime=$prefix/share/mime/packages/tolvane-mime.xml
if [ -e "$mime" ]; then
  for pair in 'application/x-tolvane-hypertext *.yka' 'application/x-tolvane-ftp-configuration *.ftpc'; do
    type=${pair% *} glob=${pair#* }
    # The glob inside the type's own element.
    awk -v t="$type" -v g="$glob" '
      index($0, "type=\"" t "\"") { inside = 1 }
      inside && index($0, "pattern=\"" g "\"") { found = 1 }
      inside && /<\/mime-type>/ { inside = 0 }
      END { exit !found }' "$mime" || { echo "no $glob in $type"; fail=1; }
  done
  if command -v xmllint >/dev/null; then xmllint --noout "$mime" || fail=1; fi
fi

desktop=$prefix/share/applications/tolvane.desktop
if [ -e "$desktop" ]; then
  for line in '^Exec=tolvane %f$' '^Icon=tolvane$' \
              '^MimeType=.*application/x-tolvane-hypertext;' '^MimeType=.*application/x-tolvane-ftp-configuration;'; do
    grep -q "$line" "$desktop" || { echo "desktop entry lacks $line"; fail=1; }
  done
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail=1; fi
fi
if command -v xmllint >/dev/null && [ -e "$prefix/share/icons/hicolor/scalable/apps/tolvane.svg" ]; then
  xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/tolvane.svg" || fail=1
fi

thumbnailer=$prefix/share/thumbnailers/tolvane.thumbnailer
if [ -e "$thumbnailer" ]; then
  grep -q '^MimeType=.*application/x-tolvane-hypertext;' "$thumbnailer" || { echo "thumbnailer misses our type"; fail=1; }
  exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
  read -r -a argv <<<"$exec_line"
  for i in "${!argv[@]}"; do
    case ${argv[$i]} in
      %s) argv[$i]=128 ;;
      %i) argv[$i]=$example ;;
      %o) argv[$i]=$work/thumb.png ;;
    esac
  done
  # As a file manager runs it: the installed program, found on the PATH, no display.
  (unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; PATH=$prefix/bin:$PATH "${argv[@]}") || { echo "thumbnailer failed: ${argv[*]}"; fail=1; }
  [ "$(head -c 4 "$work/thumb.png" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e47 ] || { echo "no PNG thumbnail"; fail=1; }
fi
exit $fail

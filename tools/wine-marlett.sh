#!/bin/bash
# Puts Wine's Marlett font into a prefix's Fonts folder, where Wine loads it at every start.
#   tools/wine-marlett.sh PREFIX
# Window captions draw their close, minimise and maximise boxes as Marlett letters. Debian's
# Wine 8 ships the font (package fonts-wine, /usr/share/wine/fonts/marlett.ttf) but loads no font
# from that folder, and fontconfig does not index it, so without this the close box shows an "r".
set -eu
prefix=$1
fonts="$prefix/drive_c/windows/Fonts"
[ -f "$fonts/marlett.ttf" ] && exit 0
for source in /usr/share/wine/fonts/marlett.ttf /usr/share/fonts/truetype/wine/marlett.ttf \
    /opt/wine*/share/wine/fonts/marlett.ttf; do
    if [ -f "$source" ]; then
        mkdir -p "$fonts"
        cp "$source" "$fonts/marlett.ttf"
        exit 0
    fi
done
echo "wine-marlett: no marlett.ttf found (install fonts-wine)" >&2
exit 1

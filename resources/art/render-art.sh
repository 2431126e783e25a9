#!/bin/sh
# Renders the drawings of this folder into resources/icons and resources/images
# (needs Qt's SVG image plug-in, Debian qt5-image-formats-plugins or libqt5svg5).
set -e
here=$(cd "$(dirname "$0")" && pwd)
res="$here/.."
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
g++ -std=c++17 -fPIC -o "$tool/render" "$here/render.cpp" $(pkg-config --cflags --libs Qt5Gui)
export QT_QPA_PLATFORM=offscreen
for icon in back forward home search clear previous next; do
    for size in 16 32 64; do
        "$tool/render" "$here/$icon.svg" "$res/icons/${size}x${size}/$icon.png" $size $size
    done
done
"$tool/render" "$here/aboutdialog.svg" "$res/images/aboutdialog.png" 364 314

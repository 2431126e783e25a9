#!/bin/sh
# Renders the drawings of this folder into resources/images (needs Qt's SVG
# image plug-in, Debian libqt5svg5). The tool-button icons are drawn by
# scripts/make_icons.py.
set -e
here=$(cd "$(dirname "$0")" && pwd)
res="$here/.."
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
g++ -std=c++17 -fPIC -o "$tool/render" "$here/render.cpp" $(pkg-config --cflags --libs Qt5Gui)
export QT_QPA_PLATFORM=offscreen
"$tool/render" "$here/aboutdialog.svg" "$res/images/aboutdialog.png" 364 314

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
# The help pictures of the Settings window's tool tips.
for name in stem_circumference stem_diameter bark_thickness xylem_radius sapwood_depth beyond_last_thermistor \
    axial_distance tangential_distance thermistor_distance first_thermistor_depth probe_spacing; do
    "$tool/render" "$here/$name.svg" "$res/images/$name.png" 250 150
done

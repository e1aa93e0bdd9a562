#!/usr/bin/env bash
# Draws the bitmaps of the bottom bar, the series markers and the lesson thumbnails' overlays (with
# their transparency) into both layouts' bitmaps/ folders
# from the documents here; needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for source in "$here"/*.svg; do
  name=$(basename "$source" .svg)
  for layout in handset tablet; do
    rsvg-convert "$source" -o "$here/../$layout/bitmaps/$name.png"
  done
done

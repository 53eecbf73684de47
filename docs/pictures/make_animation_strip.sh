#!/usr/bin/env bash
# The README's strip of frames of an animation: sr-PASKA2.3ds of
# tests/corpus/3ds converted with --pov --animation, and frames 60, 110, 150,
# 164, 172 and 200 of it rendered by POV-Ray 3.7 at 160 x 120 each (its
# +KFI/+KFF range and +SF/+EF for the subset), side by side in one picture.
#
# Usage, from the project root: bash docs/pictures/make_animation_strip.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)/scenecvt
src=$(pwd)
picture="python3 $src/tests/render/picture.py"
frames=(60 110 150 164 172 200)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/corpus/3ds/sr-PASKA2.3ds "$work/"
cd "$work"
: >empty.ini
"$bin" --quiet --pov --animation sr-PASKA2.3ds paska 2>/dev/null
pictures=()
for f in "${frames[@]}"; do
  POVINI=$work/empty.ini povray +Ipaska.pov +Opaska.png +FN +W160 +H120 -D -V +A0.3 -GS -GR -GD \
    +KFI0 +KFF260 +SF"$f" +EF"$f" </dev/null 2>/dev/null
  pictures+=("paska$(printf '%03d' "$f").png")
done
$picture strip "$src/docs/pictures/paska2-frames.png" "${pictures[@]}"
ls -la "$src/docs/pictures/paska2-frames.png"

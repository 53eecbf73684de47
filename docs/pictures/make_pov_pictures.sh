#!/usr/bin/env bash
# The pair of pictures in the README: sr-city (the one real export with a
# camera of its own) converted in render-ready mode, rendered from the DKB
# output in the DKB renderer and from the POV-Ray output (--pov) in POV-Ray
# 3.7, both at 320x240 from the same camera; then how close they are.
#
# Usage, from the project root: bash docs/pictures/make_pov_pictures.sh BIN_DIR DKB_DIR
#   BIN_DIR  holds scenecvt (build)
#   DKB_DIR  holds dkbtrace and its .dat files, as
#            sh ../shared/dkb/renderer/build.sh DKB_DIR builds them
set -euo pipefail
bin=$(cd "$1" && pwd)
dkb=$(cd "$2" && pwd)
root=$(pwd)
out=$root/docs/pictures
picture="python3 $root/tests/render/picture.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/corpus/sr-city.asc "$work/"
cd "$work"

"$bin/scenecvt" --quiet --render-ready sr-city.asc 2>/dev/null
"$dkb/dkbtrace" +isr-city.dat +osr-city.tga +ft +w320 +h240 +l"$dkb" >/dev/null
$picture png sr-city.tga "$out/sr-city-dkb.png"

"$bin/scenecvt" --quiet --render-ready --pov sr-city.asc 2>/dev/null
: >empty.ini
POVINI=$work/empty.ini povray +Isr-city.pov +O"$out/sr-city-pov.png" +FN +W320 +H240 -D -V \
  +A0.3 -GS -GR -GD </dev/null 2>/dev/null

$picture compare "$out/sr-city-dkb.png" "$out/sr-city-pov.png"

#!/usr/bin/env bash
# Makes the pictures of the README: real exports of tests/corpus converted in
# render-ready mode and rendered by the DKB renderer at 320 x 240 with
# antialiasing, as PNG files beside this script.
# Usage, from the project root: bash docs/pictures/make_pictures.sh BIN_DIR DKB_DIR
# (DKB_DIR as `sh ../shared/dkb/renderer/build.sh DKB_DIR` leaves it).
set -euo pipefail
bin=$(cd "$1" && pwd)/scenecvt
dkb=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
out=$src/docs/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in sr-city brender-fork amorphis-fighter amorphis-city; do
  mkdir "$work/$name"
  cp "$src/tests/corpus/$name.asc" "$work/$name/"
  (cd "$work/$name" && "$bin" --render-ready "$name" >/dev/null &&
    "$dkb/dkbtrace" +i"$name.dat" +o"$name.tga" +ft +w320 +h240 +a0.1 +l"$dkb" >/dev/null)
  python3 "$src/tests/render/picture.py" png "$work/$name/$name.tga" "$out/$name.png"
  echo "wrote $out/$name.png"
done

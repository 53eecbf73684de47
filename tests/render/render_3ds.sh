#!/usr/bin/env bash
# Renders one real binary 3D Studio file (tests/corpus/3ds) in one renderer
# and one material mode, as render.sh (DKB) and pov_render.sh (POV-Ray)
# render a scene: the converter and the renderer exit 0, the renderer gives
# no warning, and the picture holds more than one colour.
#
# sr-PASKA2.3ds's own camera sees nothing at frame 0 (its ships fly past it
# later): it is converted with --camera auto, framed as if it had no camera;
# a build whose scenecvt has no such option skips it (exit status 77).
#
# Usage: render_3ds.sh BIN_DIR FILE plain|internal dkb|pov [DKB_DIR]
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$1 file=$2 mode=$3 renderer=$4 dkb=${5:-}

options=()
case $(basename "$file") in
  sr-PASKA2.3ds)
    if ! "$bin_dir/scenecvt" --help | grep -q -e '--camera'; then
      echo "skipped: $(basename "$file")'s camera sees nothing at frame 0, and this scenecvt has"
      echo "  no --camera auto to frame the scene without it"
      exit 77
    fi
    options=(--camera auto)
    ;;
esac

case $renderer in
  dkb) exec bash "$here/render.sh" --one "$bin_dir" "$dkb" "$file" "$mode" "${options[@]}" ;;
  pov) exec bash "$here/pov_render.sh" "$bin_dir" "$file" "$mode" "${options[@]}" ;;
esac
echo "usage: $0 BIN_DIR FILE plain|internal dkb|pov [DKB_DIR]" >&2
exit 2

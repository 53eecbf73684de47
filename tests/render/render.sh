#!/usr/bin/env bash
# Renders the render-ready output of every example, every corpus file and the
# scenes of tests/render/scenes with the real DKB renderer, in both material
# modes, and checks that the converter and the renderer exit 0, that the
# renderer has nothing to say on stderr (it warns there about text it skips)
# and that the picture is not one flat colour; for the scenes with a
# NAME.where file also where their coloured boxes show. Prints one line per render: the file, the
# mode, the renderer's exit status and what the picture holds. Where POV-Ray
# is installed, the default mode's pictures of two examples in both
# renderers must also show their objects in the same places.
#
# Usage: render.sh BIN_DIR SOURCE_DIR [DKB_DIR]
#        render.sh --one BIN_DIR DKB_DIR FILE plain|internal [OPTION...]
# DKB_DIR (or else the environment's SCENECVT_DKB_DIR) holds dkbtrace and the
# standard include files, as `sh ../shared/dkb/renderer/build.sh DKB_DIR`
# leaves them. Without either, the dkbtrace on the PATH renders, with the
# standard include files (colors.dat, shapes.dat, textures.dat) beside it
# (beside the file a link names, too) or in ../share/dkb/ from its folder, as
# an install under a prefix puts them. Without a renderer the test is
# skipped: exit status 77. The second form renders the one FILE (any input
# the program reads: a binary 3D Studio file too) in one mode, the OPTIONs
# given to the converter; DKB_DIR may be empty there.
set -u
if [ "${1:-}" = --one ]; then
  bin=$(cd "$2" && pwd)/scenecvt
  dkb=${3:-${SCENECVT_DKB_DIR:-}}
  one_file=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
  one_mode=$5
  shift 5
else
  bin=$(cd "$1" && pwd)/scenecvt
  src=$(cd "$2" && pwd)
  dkb=${3:-${SCENECVT_DKB_DIR:-}}
  one_file=""
fi
skip() {
  echo "skipped: $1; build one with sh ../shared/dkb/renderer/build.sh DIR and configure"
  echo "  with -DSCENECVT_DKB_DIR=DIR, or put DIR on the PATH"
  exit 77
}
if [ -n "$dkb" ]; then
  [ -x "$dkb/dkbtrace" ] || skip "no DKB renderer (DKB_DIR \"$dkb\" holds no dkbtrace)"
  trace=$(cd "$dkb" && pwd)/dkbtrace
  lib=$(cd "$dkb" && pwd)
elif trace=$(command -v dkbtrace); then
  lib=""
  for dir in "$(dirname "$trace")" "$(dirname "$(readlink -f "$trace")")" \
             "$(dirname "$trace")/../share/dkb"; do
    if [ -f "$dir/colors.dat" ] && [ -f "$dir/shapes.dat" ] && [ -f "$dir/textures.dat" ]; then
      lib=$(cd "$dir" && pwd)
      break
    fi
  done
  [ -n "$lib" ] || skip "the dkbtrace on the PATH ($trace) has no standard include files beside it or in ../share/dkb/"
else
  skip "no DKB renderer (no DKB_DIR, and no dkbtrace on the PATH)"
fi
echo "renderer: $trace, standard include files from $lib"
picture="python3 $(cd "$(dirname "$0")" && pwd)/picture.py"
width=160 height=120
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# render FILE MODE [OPTION...]: converts and renders one scene in a folder
# of its own.
render() {
  local file=$1 mode=$2 base name dir args status
  shift 2
  base=$(basename "$file")
  name=${base%.*}
  dir="$work/$name.$mode"
  mkdir "$dir" && cp "$file" "$dir/$base"
  args=(--render-ready "$base" "$@")
  [ "$mode" = internal ] && args+=(-i)
  (cd "$dir" && "$bin" "${args[@]}" </dev/null >stdout 2>stderr)
  status=$?
  if [ $status != 0 ]; then
    echo "FAIL $name $mode: scenecvt exit status $status"
    head -5 "$dir/stderr"
    return 1
  fi
  # From the scene's own folder, as a user renders it: the .inc lies there,
  # the standard include files come from the renderer's folder.
  (cd "$dir" && "$trace" +i"$name.dat" +o"$name.tga" +ft +w$width +h$height +l"$lib" \
     </dev/null >render.out 2>render.err)
  status=$?
  printf '%-18s %-8s renderer exit %d: ' "$name" "$mode" $status
  if [ $status != 0 ] || [ ! -s "$dir/$name.tga" ]; then
    echo "no picture"
    echo "FAIL $name $mode:"
    head -5 "$dir/render.err"
    return 1
  fi
  if [ -s "$dir/render.err" ]; then
    echo "FAIL $name $mode: the renderer warns:"
    head -5 "$dir/render.err"
    return 1
  fi
  (cd "$dir" && $picture check "$name.tga" $width $height) || return 1
  local where=${file%.asc}.where
  if [ -f "$where" ]; then
    # shellcheck disable=SC2046
    (cd "$dir" && $picture where "$name.tga" $(cat "$where")) || return 1
  fi
}

if [ -n "$one_file" ]; then
  render "$one_file" "$one_mode" "$@"
  exit
fi

for file in "$src"/examples/*.asc "$src"/tests/corpus/*.asc "$src"/tests/render/scenes/*.asc; do
  for mode in plain internal; do
    render "$file" "$mode" || failed=1
  done
done

# frame NAME: the default mode's .dat of an example in DKB and its .pov in
# POV-Ray show the objects in the same places: the POV-Ray camera frames the
# scene as the DKB VIEW_POINT does. At least 97% of the pixels agree on
# object or background and the objects overlap by 90% (with the lens's field
# of view in the .pov, the pyramid of scene.asc gives 73% and 29%).
frame() {
  local name=$1 dir="$work/$1.frame"
  mkdir "$dir" && cp "$src/examples/$name.asc" "$dir/"
  : >"$work/empty.ini"
  (cd "$dir" && "$bin" "$name" && "$bin" --pov "$name" &&
     "$trace" +i"$name.dat" +o"$name.tga" +ft +w$width +h$height +l"$lib" &&
     POVINI="$work/empty.ini" povray +I"$name.pov" +O"$name.png" +FN +W$width +H$height -D -V \
       +A0.3 -GS -GR -GD) </dev/null >"$dir/log" 2>&1 || {
    echo "FAIL $name framing: a conversion or a render failed:"
    tail -5 "$dir/log"
    return 1
  }
  printf '%-18s framing  DKB and POV-Ray: ' "$name"
  (cd "$dir" && $picture compare "$name.tga" "$name.png" 0.97 0.90) || {
    echo "FAIL $name framing: the two pictures do not show the objects in the same places"
    return 1
  }
}
if command -v povray >/dev/null; then
  for name in scene gallery; do frame "$name" || failed=1; done
else
  echo "framing not compared: povray is not installed"
fi
[ $failed = 0 ] && echo "every scene renders"
exit $failed

#!/usr/bin/env bash
# How the POV-Ray output's costs grow with the number of names and meshes,
# in scenes made to find a cost that grows faster than they do:
#
#   colliding  one mesh of N faces, each of a material text of its own that
#              becomes the same POV-Ray identifier (x____), so that each
#              must find the next free suffix; with --pov;
#   meshes     N one-face meshes, each of a material of its own; with --pov
#              --render-ready, where each mesh lists its own textures.
#
# Each at N and 4N: the seconds of the conversion (the best of three) and
# their ratio, about 4 where the cost grows as the count does, 16 where it
# grows with its square. It only reports: nothing fails on a time.
#
# Usage, from the project root: bash bench/names.sh [BUILD_DIR] (default build)
set -euo pipefail
bin=$(cd "${1:-build}" && pwd)/scenecvt
[ -x "$bin" ] || {
  echo "bench/names.sh: no $bin: build it first" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

colliding() {
  awk -v n="$1" 'BEGIN {
    odd = "!#$%&()*+,-./;<=>?@[]^`{|}~"
    printf "Tri-mesh, Vertices: 3     Faces: %d\n", n
    print "Vertex 0:  X:0 Y:0 Z:0"; print "Vertex 1:  X:1 Y:0 Z:0"; print "Vertex 2:  X:0 Y:1 Z:0"
    for (f = 0; f < n; f++) {
      text = "x"
      k = f
      for (d = 0; d < 4; d++) { text = text substr(odd, k % 27 + 1, 1); k = int(k / 27) }
      printf "Face %d:    A:0 B:1 C:2 AB:1 %s\n", f, text
    }
  }'
}

meshes() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      printf "Named object: \"O%d\"\nTri-mesh, Vertices: 3     Faces: 1\n", i
      printf "Vertex 0:  X:%d Y:0 Z:0\nVertex 1:  X:%d.5 Y:0 Z:0\nVertex 2:  X:%d Y:1 Z:0\n", i, i, i
      printf "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"m%d\"\n", i
    }
  }'
}

# best SCENE OPTION...: the least of three conversions' seconds.
best() {
  local scene=$1 least="" t
  shift
  for _ in 1 2 3; do
    t=$( (cd "$work" && TIMEFORMAT=%R && { time "$bin" "$scene" out "$@" -q >/dev/null 2>&1; } 2>&1))
    if [ -z "$least" ] || awk -v a="$t" -v b="$least" 'BEGIN { exit !(a < b) }'; then least=$t; fi
  done
  echo "$least"
}

printf '%-10s %8s %8s %8s %8s %6s\n' scene N "N s" 4N "4N s" ratio
for kind in colliding meshes; do
  case $kind in
    colliding) n=10000 options=(--pov) ;;
    meshes) n=40000 options=(--pov --render-ready) ;;
  esac
  "$kind" "$n" >"$work/small.asc"
  "$kind" $((4 * n)) >"$work/large.asc"
  small=$(best small.asc "${options[@]}")
  large=$(best large.asc "${options[@]}")
  printf '%-10s %8d %8.3f %8d %8.3f %6.1f\n' "$kind" "$n" "$small" $((4 * n)) "$large" \
    "$(awk -v a="$large" -v b="$small" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done

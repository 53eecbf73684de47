#!/usr/bin/env bash
# Writes the seeds of convert_fuzz that are too large to keep in fuzz/seeds/:
# lines of 100,000 characters and a scene with thousands of distinct
# materials. Usage: make_seeds.sh OUT_DIR (created if missing).
set -euo pipefail
out=${1:?usage: make_seeds.sh OUT_DIR}
mkdir -p "$out"

# N copies of the string S, without a line end.
repeat() { head -c "$2" </dev/zero | tr '\0' "$1"; }

tri=$'Tri-mesh, Vertices: 3     Faces: 1\nVertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n'

# A face line whose material text runs on for 100,000 characters.
{ printf '%s' "$tri"; printf 'Face 0:    A:0 B:1 C:2 AB:1 '; repeat M 100000; printf '\n'; } \
  >"$out/long-face-line.asc"

# A named object whose name is 100,000 characters long, then a mesh under it.
{ printf 'Named object: "'; repeat N 100000; printf '"\n%sFace 0:    A:0 B:1 C:2 AB:1 m\n' "$tri"; } \
  >"$out/long-object-name.asc"

# A vertex value of 100,000 digits, a count of 100,000 digits, a long blank
# run before a value, and a last line of 100,000 characters without line end.
{
  printf '%s' "$tri"
  printf 'Vertex 1:  X:0.'; repeat 0 100000; printf '1 Y:2 Z:3\n'
  printf 'Face 0:    A:'; repeat 0 100000; printf '1 B:0 C:2 AB:1 m\n'
  printf 'Position:  X:'; repeat ' ' 100000; printf '4 Y:5 Z:6\n'
  printf 'Vertex 0:  X:'; repeat 9 100000
} >"$out/long-numbers.asc"

# 3000 distinct materials in one mesh, one face each.
{
  printf 'Named object: "Many"\nTri-mesh, Vertices: 3     Faces: 3000\n'
  printf 'Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n'
  for ((f = 0; f < 3000; ++f)); do printf 'Face %d:    A:0 B:1 C:2 AB:1 mat%d\n' "$f" "$f"; done
} >"$out/many-materials.asc"

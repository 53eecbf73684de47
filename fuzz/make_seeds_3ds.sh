#!/usr/bin/env bash
# Writes the seeds of binary_fuzz that are made, not kept: the binary file of
# each table of fuzz/seeds-3ds/ (made with make_3ds), and damaged copies of
# those and of the real files of tests/corpus/3ds/: cut in half, cut 7 bytes
# short, the first mesh chunk's length set below its header's, and the
# first vertex list counting 65535 vertices.
# Usage: make_seeds_3ds.sh MAKE_3DS OUT_DIR (created if missing)
set -euo pipefail
make_3ds=${1:?usage: make_seeds_3ds.sh MAKE_3DS OUT_DIR}
out=${2:?usage: make_seeds_3ds.sh MAKE_3DS OUT_DIR}
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"

for table in "$src"/fuzz/seeds-3ds/*.table; do
  "$make_3ds" "$table" "$out/made-$(basename "$table" .table).3ds"
done

# The offset of the first chunk of ID (as make_3ds --walk writes it: 0x4100),
# or nothing.
offset_of() {
  { "$make_3ds" --walk "$1" 2>/dev/null || true; } | awk -v id="$2" '$2 == id { print substr($1, 2); exit }'
}

# put FILE OFFSET HEX...: the bytes written over FILE at OFFSET.
put() {
  local file=$1 at=$2
  shift 2
  # shellcheck disable=SC2059  # the format is the bytes, as \xHH escapes
  printf "$(printf '\\x%s' "$@")" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
}

for file in "$out"/made-*.3ds "$src"/tests/corpus/3ds/*.3ds "$src"/tests/corpus/3ds/*.prj; do
  name=$(basename "$file")
  name=damaged-${name#made-}
  size=$(wc -c <"$file")
  head -c $((size / 2)) "$file" >"$out/$name.half"
  head -c $((size - 7)) "$file" >"$out/$name.short"
  mesh=$(offset_of "$file" 0x4100)
  if [ -n "$mesh" ]; then
    cp "$file" "$out/$name.mesh-length"
    put "$out/$name.mesh-length" $((mesh + 2)) 05 00 00 00
  fi
  vertices=$(offset_of "$file" 0x4110)
  if [ -n "$vertices" ]; then
    cp "$file" "$out/$name.vertex-count"
    put "$out/$name.vertex-count" $((vertices + 6)) ff ff
  fi
done

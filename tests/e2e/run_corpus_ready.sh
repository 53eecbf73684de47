#!/usr/bin/env bash
# Render-ready smoke test of scenecvt on one real 3D Studio export, in one
# material mode.
#
# Usage: run_corpus_ready.sh BIN_DIR SCENE.asc plain|internal
#
# Checks that the conversion is clean (status 0; stderr exactly
# tests/corpus/expect/NAME.ready.stderr, or empty without that file), that
# every face line became one SMOOTH_TRIANGLE but those a warning left out,
# that every triangle's texture is declared once as a DKB identifier, that
# no corner normal is zero, that the .dat includes the .inc by its file name
# and ends with one VIEW_POINT and at least one light source.
set -u
. "$(dirname "$0")/corpus_run.sh"

corpus_start ready "$@"
corpus_convert --render-ready
corpus_check_stderr "$(dirname "$scene")/expect/$stem.ready.stderr"

dat="$work/$stem.dat"
declarations="$work/$stem.inc"
[ "$mode" = internal ] && declarations=$dat
if [ ! -f "$dat" ] || [ ! -f "$declarations" ]; then
  fail "no $dat or $declarations"
  corpus_end
fi

# Every face line is a triangle, but those left out with a warning.
faces=$(tr -d '\r' <"$scene" | grep '^Face' | grep -v -c -e 'list:')
left_out=$(grep -c 'the face is left out$' "$tmp/stderr")
triangles=$(grep -c -x -F '   SMOOTH_TRIANGLE ' "$dat")
[ $((faces - left_out)) -eq "$triangles" ] ||
  fail "$faces face lines, $left_out left out, but $triangles SMOOTH_TRIANGLE lines"

# The textures the triangles name, each declared once, each an identifier.
grep -A1 -x -F '   TEXTURE ' "$dat" | grep '^      [^ ]' | sed 's/^ *//' | sort -u >"$tmp/used"
grep '^   DECLARE ' "$declarations" | sed 's/^   DECLARE \(.*\) = TEXTURE$/\1/' >"$tmp/declared"
sort -u "$tmp/declared" | cmp -s - "$tmp/declared" || true
[ "$(sort "$tmp/declared" | uniq -d)" = "" ] || fail "a texture is declared twice"
missing=$(comm -23 "$tmp/used" <(sort -u "$tmp/declared"))
[ -z "$missing" ] || fail "textures used but not declared: $missing"
if grep -v -q -E '^[A-Za-z_][A-Za-z0-9_]{0,38}$' "$tmp/declared"; then
  fail "declared names that are no DKB identifier: $(grep -v -E '^[A-Za-z_][A-Za-z0-9_]{0,38}$' "$tmp/declared")"
fi

# No corner normal is zero: the renderer draws such a triangle black.
if grep -q -E '^   <.*> <  0\.0000   0\.0000   0\.0000>$' "$dat"; then
  fail "a corner normal is zero"
fi

if [ "$mode" = plain ]; then
  [ "$(sed -n 4p "$dat")" = "INCLUDE \"$stem.inc\"" ] || fail "the .inc is not included by its name"
fi
[ "$(grep -c -x 'VIEW_POINT' "$dat")" = 1 ] || fail "not exactly one VIEW_POINT"
grep -q -x '   LIGHT_SOURCE' "$dat" || fail "no light source"

corpus_end

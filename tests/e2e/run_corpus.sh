#!/usr/bin/env bash
# Smoke test of scenecvt on one real 3D Studio export, in one mode.
#
# Usage: run_corpus.sh BIN_DIR SCENE.asc plain|internal
#
# Checks that the conversion is clean (status 0, exactly the expected output
# files, stderr exactly tests/corpus/expect/NAME.stderr, or empty without that
# file), that every face line the reader keeps became one SMOOTH_TRIANGLE, that
# every mesh header became one COMPOSITE, that the .dat ends with the final
# material listing, and the hand-derived lines listed in
# tests/corpus/expect/NAME.checks (see the README there for its directives).
# Real exports name their materials after edge flags ("BC:1_CA:0"), which the
# DKB renderer rejects: their stderr holds one warning per such name.
set -u
. "$(dirname "$0")/corpus_run.sh"

corpus_start "" "$@"
checks="$(dirname "$scene")/expect/$stem.checks"
corpus_convert
corpus_check_stderr "$(dirname "$scene")/expect/$stem.stderr"

dat="$work/$stem.dat"
inc="$work/$stem.inc"
txt="$work/$stem.txt"
if [ "$mode" = plain ]; then
  want_files=$(printf '%s\n' "$file" "$stem.dat" "$stem.inc" "$stem.txt" | LC_ALL=C sort)
else
  want_files=$(printf '%s\n' "$file" "$stem.dat" "$stem.txt" | LC_ALL=C sort)
fi
got_files=$(cd "$work" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
if [ "$want_files" != "$got_files" ]; then
  fail "output files differ"
  diff <(echo "$want_files") <(echo "$got_files")
fi
if [ ! -f "$dat" ] || [ ! -f "$txt" ]; then
  fail "no $dat or $txt"
  corpus_end
fi

# The input with DOS line ends removed, as the reader sees its lines.
tr -d '\r' <"$scene" >"$tmp/input"

# Face lines the reader keeps: first letter F, neither "list:" nor "Fall" in them.
faces=$(grep '^F' "$tmp/input" | grep -v -e 'list:' -e 'Fall' | wc -l)
triangles=$(grep -c -x -F '   SMOOTH_TRIANGLE ' "$dat")
[ "$faces" -eq "$triangles" ] || fail "$faces face lines but $triangles SMOOTH_TRIANGLE lines"

# Mesh headers: first letter T without "Target:". Every corpus mesh is complete.
meshes=$(grep '^T' "$tmp/input" | grep -v -c 'Target:')
composites=$(grep -c -x -F 'COMPOSITE' "$dat")
[ "$meshes" -eq "$composites" ] || fail "$meshes mesh headers but $composites COMPOSITE lines"
planes=$(grep -c '^      PLANE ' "$dat")
[ "$planes" -eq $((6 * meshes)) ] || fail "$planes PLANE lines for $meshes meshes"

# One console line per named object line.
named=$(grep -c '^N' "$tmp/input")
working=$(grep -c '^Working on: ' "$tmp/stdout")
[ "$named" -eq "$working" ] || fail "$named named objects but $working 'Working on:' lines"

banner=$'\n\n3D Studio to DKB scene translator\nVersion 1.1b, by the scenecvt developers\n\n'
cmp -s <(printf '%s' "$banner") <(head -c ${#banner} "$tmp/stdout") ||
  fail "stdout does not start with the banner"

# Header: three INCLUDE lines, and the include file in plain mode.
header=$'INCLUDE "colors.dat"\nINCLUDE "shapes.dat"\nINCLUDE "textures.dat"'
if [ "$mode" = plain ]; then
  header+=$'\n'"INCLUDE \"$stem.inc\""
  lines=4
else
  lines=3
fi
[ "$(head -n $lines "$dat")" = "$header" ] || fail "header differs"
if [ "$mode" = internal ] && grep -q '^INCLUDE' <(sed -n 4p "$dat"); then
  fail "internal mode header has a fourth INCLUDE line"
fi

# The materials in slot order, from the checks file.
materials=()
while IFS= read -r line; do
  case "$line" in
    'materials: '*) materials+=("${line#materials: }") ;;
  esac
done <"$checks"

declaration() {
  printf '   DECLARE %s = TEXTURE\n      COLOUR White\n      PHONG 1.0\n   END_TEXTURE\n\n' "$1"
}

# The final listing: plain mode ends the .dat with the comment and writes the
# declarations to the .inc; internal mode lists every name after the comment and
# declares each once inside the .dat, in slot order.
final=$'\n{Deal with the following materials: }\n'
if [ "$mode" = plain ]; then
  [ "$(tail -c ${#final} "$dat"; echo x)" = "${final}x" ] ||
    fail ".dat does not end with the final listing"
  : >"$tmp/inc.expected"
  for m in "${materials[@]}"; do declaration "$m" >>"$tmp/inc.expected"; done
  if ! cmp -s "$tmp/inc.expected" "$inc"; then
    fail ".inc differs from the declarations of: ${materials[*]}"
    diff "$tmp/inc.expected" "$inc" | head -20
  fi
else
  : >"$tmp/listing.expected"
  printf '\n{Deal with the following materials: }\n' >>"$tmp/listing.expected"
  for m in "${materials[@]}"; do printf ' { %s }\n' "$m" >>"$tmp/listing.expected"; done
  size=$(stat -c %s "$tmp/listing.expected")
  if ! cmp -s "$tmp/listing.expected" <(tail -c "$size" "$dat"); then
    fail ".dat does not end with the final listing of: ${materials[*]}"
    tail -n $((${#materials[@]} + 2)) "$dat"
  fi
  grep '^   DECLARE ' "$dat" >"$tmp/declared"
  printf '   DECLARE %s = TEXTURE\n' "${materials[@]}" >"$tmp/declared.expected"
  cmp -s "$tmp/declared" "$tmp/declared.expected" ||
    fail "declarations in the .dat differ from: ${materials[*]}"
fi

# The hand-derived lines.
first_smooth=$(grep -n -m1 -x -F '   SMOOTH_TRIANGLE ' "$dat" | cut -d: -f1)
first_plane=$(grep -m1 '^      PLANE ' "$dat")
txt1=$(head -n 1 "$txt")
txt2=$(sed -n 2p "$txt")
while IFS= read -r line; do
  case "$line" in
    '#'* | '' | 'materials: '*) ;;
    'dat: '*)
      want=${line#dat: }
      grep -q -x -F -e "$want" "$dat" || fail "no line '$want' in .dat" ;;
    tri1.[1-6]': '* | tri1.[1-6]'= '*)
      k=${line:5:1}
      want=${line:8}
      got=$(sed -n "$((first_smooth + k))p" "$dat")
      if [ "${line:6:1}" = ':' ]; then
        [ "${got:0:${#want}}" = "$want" ] ||
          fail "line $k of the first triangle is '$got', expected to start with '$want'"
      else
        [ "$got" = "$want" ] || fail "line $k of the first triangle is '$got', expected '$want'"
      fi ;;
    'plane1: '*)
      want=${line#plane1: }
      [ "$first_plane" = "$want" ] || fail "first plane is '$first_plane', expected '$want'" ;;
    'txt.1: '*)
      want=${line#txt.1: }
      [ "$txt1" = "$want" ] || fail "first .txt line is '$txt1', expected '$want'" ;;
    'txt.2: '*)
      want=${line#txt.2: }
      [ "${txt2:0:${#want}}" = "$want" ] ||
        fail "second .txt line starts '${txt2:0:${#want}}', expected '$want'" ;;
    *) fail "unknown directive in $checks: $line" ;;
  esac
done <"$checks"

corpus_end

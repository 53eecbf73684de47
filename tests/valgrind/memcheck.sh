#!/usr/bin/env bash
# Runs scenecvt under valgrind's memcheck, in both material modes, in the
# default and the render-ready mode, and with --pov (plain in the default
# mode, internal in the render-ready mode), on the bundled example scenes, on every
# distinct input of the end-to-end cases, on the real exports of the corpus,
# on the damaged scenes of the fuzz seeds, on the real binary files of
# tests/corpus/3ds and binary_fuzz's made and damaged seeds (as
# fuzz/make_seeds_3ds.sh writes them; plain and internal, DKB and --pov), on
# a generated scene of 100,000
# faces (the .txt written on a thread of its own, the POV-Ray lists in chunks
# on two), on the real binary files with --frame and --animation, and on one
# of 2,500 boxes (their .txt dumps queued for a thread in
# several batches); then the bundled scenes and a
# missing one as several scenes into an output folder, in one run per mode.
# Any memcheck error or definite or indirect leak fails; so does a bundled,
# end-to-end or corpus scene that does not convert.
# Usage: memcheck.sh BIN_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd)/scenecvt
src=$(cd "$2" && pwd)

# memcheck FILE WANT_STATUS MODE: converts a copy of FILE as scene.asc (a
# binary file as scene.3ds) in a directory of its own; prints a FAIL line
# and the report on failure.
memcheck() {
  local file=$1 want=$2 mode=$3
  local input=scene.asc dir
  case $file in *.asc | *.ASC) ;; *) input=scene.3ds ;; esac
  local args=("$input")
  case $mode in *internal) args+=(-i) ;; esac
  case $mode in ready* | pov-ready*) args+=(--render-ready) ;; esac
  case $mode in pov*) args+=(--pov) ;; esac
  case $mode in frame) args+=(--frame 150) ;; animation) args+=(--pov --animation) ;; esac
  dir=$(mktemp -d)
  cp "$file" "$dir/$input"
  (cd "$dir" && valgrind -q --error-exitcode=1 --leak-check=full \
     --errors-for-leak-kinds=definite,indirect --log-file="$dir/log" \
     "$bin" "${args[@]}" </dev/null >/dev/null 2>&1)
  local status=$? ok=1
  if [ -s "$dir/log" ]; then
    echo "FAIL ${file#"$src"/} ($mode): memcheck reports"
    head -40 "$dir/log"
    ok=0
  elif [ "$want" != any ] && [ "$status" != "$want" ]; then
    echo "FAIL ${file#"$src"/} ($mode): exit status $status, expected $want"
    ok=0
  fi
  rm -rf "$dir"
  [ $ok = 1 ]
}
if [ "${3:-}" = --one ]; then  # one run, as xargs starts it below
  memcheck "$4" "$5" "$6"
  exit
fi

# One file per distinct content: many cases share an input. Each file runs in
# all six modes, four runs at a time.
list=$(mktemp)
big=$(mktemp --suffix=.asc)
boxes=$(mktemp --suffix=.asc)
seeds=$(mktemp -d)
trap 'rm -rf "$list" "$big" "$boxes" "$seeds"' EXIT
declare -A seen=()
while IFS= read -r -d '' file; do
  sum=$(md5sum <"$file")
  [ -n "${seen[$sum]:-}" ] && continue
  seen[$sum]=1
  want=0
  case $file in */fuzz/seeds/*) want=any ;; esac  # huge counts end in Abort
  for mode in plain internal ready ready-internal pov pov-ready-internal; do
    printf '%s\0%s\0%s\0' "$file" $want $mode >>"$list"
  done
done < <(find "$src/examples" "$src/tests/e2e/cases" "$src/tests/corpus" "$src/fuzz/seeds" -type f \
           \( -name '*.asc' -o -name '*.ASC' \) -not -path '*/expected/*' -print0 | sort -z)

# The binary files: always render-ready, so the four modes of the two
# formats and the two material modes. The real ones convert; every damaged
# one ends with status 1.
if ! bash "$src/fuzz/make_seeds_3ds.sh" "$(dirname "$bin")/tests/tools/make_3ds" "$seeds"; then
  echo "FAIL: cannot make the seeds of binary_fuzz"
  exit 1
fi
while IFS= read -r -d '' file; do
  want=0
  case $(basename "$file") in damaged-* | made-damaged-*) want=1 ;; esac
  for mode in plain internal pov pov-ready-internal; do
    printf '%s\0%s\0%s\0' "$file" $want $mode >>"$list"
  done
done < <(find "$src/tests/corpus/3ds" "$seeds" -type f -not -name '*.md' -print0 | sort -z)

# The real binary files at a frame of their keyframer, in DKB, and as a
# POV-Ray animation of all their frames.
for file in "$src"/tests/corpus/3ds/*; do
  case $file in *.3ds | *.prj) ;; *) continue ;; esac
  for mode in frame animation; do printf '%s\0%s\0%s\0' "$file" 0 $mode >>"$list"; done
done

# A mesh large enough that its .txt is written on a thread of its own, and
# small meshes enough for several batches of dumps, from the bench's scene
# generator.
if ! "$(dirname "$bin")/bench/make_scene" 100000 "$big" ||
   ! "$(dirname "$bin")/bench/make_scene" --shape small 30000 "$boxes"; then
  echo "FAIL: cannot generate the scenes of 100000 and 30000 faces"
  exit 1
fi
for scene in "$big" "$boxes"; do
  for mode in plain internal ready ready-internal pov pov-ready-internal; do
    printf '%s\0%s\0%s\0' "$scene" 0 $mode >>"$list"
  done
done

runs=$(($(tr -cd '\0' <"$list" | wc -c) / 3))
if [ "$runs" = 0 ]; then
  echo "FAIL: no scene found under $src"
  exit 1
fi
# batch MODE: the bundled scenes, a missing one among them, into one folder;
# the internal run is quiet and render-ready too.
batch() {
  local mode=$1 dir opt=()
  [ "$mode" = internal ] && opt=(-i --quiet --render-ready)
  dir=$(mktemp -d)
  cp "$src/examples/"*.asc "$dir/"
  (cd "$dir" && valgrind -q --error-exitcode=1 --leak-check=full \
     --errors-for-leak-kinds=definite,indirect --log-file="$dir/log" \
     "$bin" -o out missing ./*.asc "${opt[@]}" </dev/null >/dev/null 2>&1)
  local status=$? ok=1
  if [ -s "$dir/log" ]; then
    echo "FAIL several scenes ($mode): memcheck reports"
    head -40 "$dir/log"
    ok=0
  elif [ "$status" != 1 ]; then  # the missing scene
    echo "FAIL several scenes ($mode): exit status $status, expected 1"
    ok=0
  fi
  rm -rf "$dir"
  [ $ok = 1 ]
}

if xargs -0 -n 3 -P 4 bash "$0" "$1" "$2" --one <"$list" && batch plain && batch internal; then
  echo "memcheck clean on $runs runs and two runs of several scenes"
else
  exit 1
fi

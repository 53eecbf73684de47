#!/usr/bin/env bash
# End-to-end checks of the failures a run can meet: memory exhausted at each
# of the five allocations (under a real address-space limit), outputs that
# cannot be written, an input that cannot be read, and command lines that
# would overwrite the input. Usage: failures.sh BIN_DIR
set -u
bin_dir=$(cd "$1" && pwd)
export PATH="$bin_dir:$PATH"
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

banner=$'\n\n3D Studio to DKB scene translator\nVersion 1.1b, by the scenecvt developers\n\n'
report=$'Input from:  scene.asc\nOutput to:   scene.dat\nExternal to: scene.inc\nText Output: scene.txt\n\nPlease wait; Processing...\n'
header=$'INCLUDE "colors.dat"\nINCLUDE "shapes.dat"\nINCLUDE "textures.dat"\nINCLUDE "scene.inc"\n'

# expect NAME WHAT WANTED GOT
expect() {
  if [ "$3" != "$4" ]; then
    echo "FAIL $1: $2"
    diff <(printf '%s' "$3") <(printf '%s' "$4") | head -20
    failed=1
  fi
}

# run_in DIR [ulimit-KiB|-] ARGS...: runs scenecvt in DIR; sets out, err, status.
run_in() {
  local dir=$1 limit=$2
  shift 2
  if [ "$limit" = - ]; then
    (cd "$dir" && scenecvt "$@" </dev/null >"$work/stdout" 2>"$work/stderr")
  else
    (cd "$dir" && ulimit -v "$limit" && scenecvt "$@" </dev/null >"$work/stdout" 2>"$work/stderr")
  fi
  status=$?
  out=$(cat "$work/stdout"; echo x); out=${out%x}
  err=$(cat "$work/stderr"; echo x); err=${err%x}
}

fresh() {
  rm -rf "$work/case" && mkdir "$work/case"
  printf '%s' "$1" >"$work/case/scene.asc"
}

# Memory: each header asks for more than the address-space limit allows at one
# of the five arrays. Per vertex the coordinates take 13 bytes (with their
# flag) and the vertex normals 12; per face the face normals 12, the face list
# 13 and the materials list 4.
limit=$((1024 * 1024))  # KiB: 1 GiB of address space
header_x="$header"$'{ "Big" }\n'
alloc_case() {  # NAME VERTICES FACES CODE MESSAGE
  fresh $'Named object: "Big"\nTri-mesh, Vertices: '"$2"'     Faces: '"$3"$'\n'
  run_in "$work/case" "$limit" scene
  expect "$1" "exit status" "$4" "$status"
  expect "$1" "stdout" "$banner$report"$'Working on: "Big"\n'"$5"$'\n' "$out"
  expect "$1" "stderr" "" "$err"
  expect "$1" "scene.dat keeps what was written" "$header_x" "$(cat "$work/case/scene.dat")"$'\n'
  expect "$1" "scene.inc empty" "" "$(cat "$work/case/scene.inc")"
}
alloc_case coordinates 200000000 1 1 "Insufficient memory for coordinates."
alloc_case face-normals 3 200000000 2 "Insufficient memory for face normals."
alloc_case vertex-normals 60000000 1 3 "Insufficient memory for vertex normals."
alloc_case face-list 3 60000000 4 "Insufficient memory for face list."
alloc_case materials-list 3 38000000 5 "Insufficient memory for materials list."
# Counts outside 32 bits are not wrapped (4294967299 would wrap to 3), and a
# negative count fails like memory that is not there: no limit needed.
limit=unlimited
alloc_case wide-vertex-count 4294967299 1 1 "Insufficient memory for coordinates."
alloc_case negative-vertex-count -1 1 1 "Insufficient memory for coordinates."
alloc_case negative-face-count 3 -5 2 "Insufficient memory for face normals."

# A header that claims far more than its lines fill costs no memory: the
# arrays are never touched where no line wrote (20 million vertices and faces
# claim about 1 GB; the run must stay far below that).
fresh $'Tri-mesh, Vertices: 3     Faces: 1\nVertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\nFace 0: A:0 B:1 C:2 AB:1 m\nTri-mesh, Vertices: 20000000     Faces: 20000000\nVertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\nFace 19999999: A:0 B:1 C:2 AB:1 m\n'
if [ -x /usr/bin/time ]; then
  (cd "$work/case" && /usr/bin/time -f '%M' -o "$work/rss" scenecvt scene >/dev/null 2>"$work/stderr")
  expect lazy-memory "exit status" 0 "$?"
  expect lazy-memory "one warning" "scenecvt: scene.asc:6: warning: 19999999 of the 20000000 faces of this mesh never came; they are left out" "$(cat "$work/stderr")"
  rss=$(tail -n 1 "$work/rss")
  [ "$rss" -lt 100000 ] || { echo "FAIL lazy-memory: peak resident size ${rss} KiB"; failed=1; }
else
  echo "lazy-memory skipped: /usr/bin/time is not installed"
fi

# Writes that fail are reported with the file's name, and the run fails.
fresh $'Named object: "Box"\n'
ln -s /dev/full "$work/case/out.dat"
run_in "$work/case" - scene out
expect dev-full "exit status" 1 "$status"
expect dev-full "stderr" $'scenecvt: out.dat: error: write failed: No space left on device\n' "$err"

# An input that cannot be read is an error, not an empty scene.
rm -rf "$work/case" && mkdir -p "$work/case/dir.asc"
run_in "$work/case" - dir
expect read-error "exit status" 1 "$status"
expect read-error "stderr" $'scenecvt: dir.asc:1: error: read failed: Is a directory\n' "$err"

# Command lines that would destroy data stop before anything is created.
lost_case() {  # NAME MESSAGE ARGS...
  local name=$1 message=$2
  shift 2
  rm -rf "$work/case" && mkdir "$work/case"
  printf 'Named object: "Box"\n' >"$work/case/scene.dat"
  printf 'Named object: "Box"\n' >"$work/case/notes.txt"
  run_in "$work/case" - "$@"
  expect "$name" "exit status" 1 "$status"
  expect "$name" "stderr" "scenecvt: error: $message; nothing written"$'\n' "$err"
  expect "$name" "files" $'notes.txt\nscene.dat' "$(cd "$work/case" && ls)"
  expect "$name" "input kept" 'Named object: "Box"' "$(cat "$work/case/scene.dat")"
}
lost_case input-is-output "output file scene.dat is the input file" scene.dat
lost_case input-is-output-via-outfile "output file ./scene.dat is the input file" scene.dat ./scene.dat
lost_case input-is-text "text output file notes.txt is the input file" notes.txt
lost_case output-is-include "output file x.inc is also the include output file" scene.dat x.inc
lost_case output-is-text-internal "output file x.txt is also the text output file" scene.dat x.txt -i

[ $failed = 0 ] && echo "all failure checks passed"
exit $failed

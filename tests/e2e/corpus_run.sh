# Sourced by the corpus checks: converts one real export in a folder of its
# own and checks the console's error stream.
#
# corpus_start TAG BIN_DIR SCENE.asc plain|internal: TAG ("" or "ready")
# names the check in its messages and folder. Sets bin_dir, scene,
# mode, file (the scene's file name), stem, tmp (kept when a check fails) and
# work (the run's folder, holding a copy of the scene), and fail().
corpus_start() {
  local tag=$1
  shift
  if [ $# -ne 3 ] || { [ "$3" != plain ] && [ "$3" != internal ]; }; then
    echo "usage: $0 BIN_DIR SCENE.asc plain|internal" >&2
    exit 2
  fi
  bin_dir=$(cd "$1" && pwd) || exit 2
  scene=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  mode=$3
  file=$(basename "$scene")
  stem=${file%%.*}
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/corpus${tag:+-$tag}.$stem.$mode.XXXXXX") || exit 2
  work="$tmp/work"
  mkdir "$work"
  cp "$scene" "$work/$file"
  label="$stem${tag:+ $tag}"
  failed=0
}

fail() {
  echo "FAIL [$label $mode]: $*"
  failed=1
}

# corpus_convert OPTION...: runs scenecvt in the run's folder on the scene
# with the options (and -i in internal mode); sets status, leaves the
# console's text in $tmp/stdout and $tmp/stderr.
corpus_convert() {
  local args=("$@" "$file")
  [ "$mode" = internal ] && args+=(-i)
  (cd "$work" && PATH="$bin_dir:$PATH" exec scenecvt "${args[@]}") \
    </dev/null >"$tmp/stdout" 2>"$tmp/stderr"
  status=$?
}

# corpus_check_stderr WANT: status 0 and stderr exactly the file WANT, or
# empty where there is no such file.
corpus_check_stderr() {
  [ "$status" -eq 0 ] || fail "exit status $status"
  if [ -f "$1" ]; then
    if ! cmp -s "$1" "$tmp/stderr"; then
      fail "stderr differs from $1:"
      diff -u --text --label expected --label actual "$1" "$tmp/stderr" | head -20
    fi
  elif [ -s "$tmp/stderr" ]; then
    fail "stderr is not empty:"
    head -20 "$tmp/stderr"
  fi
}

# corpus_end: the status of the checks; the run's folder is kept when one failed.
corpus_end() {
  if [ "$failed" -ne 0 ]; then
    echo "kept the run's directory: $tmp"
    exit 1
  fi
  rm -rf "$tmp"
  exit 0
}

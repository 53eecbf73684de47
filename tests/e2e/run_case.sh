#!/usr/bin/env bash
# Runs one end-to-end case of scenecvt and compares everything it leaves behind.
#
# Usage: run_case.sh BIN_DIR CASE_DIR
#
# CASE_DIR holds:
#   args          the arguments, one per line (an empty file: no argument)
#   input/        the files the run starts with; a directory holding only a file
#                 named .keep stands for an empty directory (the .keep is removed)
#   expect/stdout the exact console output
#   expect/status the exit status
#   expect/stderr the exact error output (optional: without it stderr must be empty)
#   expect/files/ every file the run must create, byte for byte (optional: without
#                 it the run must create nothing)
#
# The program runs as "scenecvt" found on PATH, in a fresh copy of input/, with
# stdin from /dev/null. The work directory must afterwards hold exactly the input
# files, unchanged, plus the expected files. On failure the temporary directory is
# kept and its path printed.
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 BIN_DIR CASE_DIR" >&2
  exit 2
fi
bin_dir=$(cd "$1" && pwd) || exit 2
case_dir=$(cd "$2" && pwd) || exit 2
name=$(basename "$case_dir")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/e2e.$name.XXXXXX") || exit 2
work="$tmp/work"
mkdir "$work"
if [ -d "$case_dir/input" ]; then
  cp -R "$case_dir/input/." "$work/"
fi
find "$work" -type f -name .keep -delete

args=()
if [ -s "$case_dir/args" ]; then
  mapfile -t args <"$case_dir/args"
fi

# Lists every entry below a directory as "TYPE PATH", sorted bytewise.
tree_of() {
  (cd "$1" && find . -mindepth 1 -printf '%y %P\n') | LC_ALL=C sort
}

tree_of "$work" >"$tmp/tree.before"

(cd "$work" && PATH="$bin_dir:$PATH" exec scenecvt "${args[@]}") \
  </dev/null >"$tmp/stdout" 2>"$tmp/stderr"
status=$?

failed=0
fail() {
  echo "FAIL [$name]: $*"
  failed=1
}

# compare WHAT EXPECTED ACTUAL: byte comparison, then a readable diff.
compare() {
  if ! cmp -s "$2" "$3"; then
    fail "$1 differs (expected $2, got $3)"
    cmp "$2" "$3" 2>&1 | head -1
    diff -u --text --label expected --label actual "$2" "$3" | head -60
  fi
}

compare stdout "$case_dir/expect/stdout" "$tmp/stdout"

want_status=$(tr -d ' \n\r' <"$case_dir/expect/status")
if [ "$status" != "$want_status" ]; then
  fail "exit status $status, expected $want_status"
fi

if [ -f "$case_dir/expect/stderr" ]; then
  compare stderr "$case_dir/expect/stderr" "$tmp/stderr"
elif [ -s "$tmp/stderr" ]; then
  fail "stderr is not empty:"
  head -20 "$tmp/stderr"
fi

# The expected tree: what was there before the run plus the expected files and
# the directories that hold them.
expect_files="$case_dir/expect/files"
{
  cat "$tmp/tree.before"
  if [ -d "$expect_files" ]; then
    tree_of "$expect_files"
  fi
} | LC_ALL=C sort -u >"$tmp/tree.expected"
tree_of "$work" >"$tmp/tree.after"
if ! cmp -s "$tmp/tree.expected" "$tmp/tree.after"; then
  fail "the work directory does not hold exactly the expected entries"
  diff -u --label expected --label actual "$tmp/tree.expected" "$tmp/tree.after"
fi

# Contents: expected files as expected, every other input file unchanged.
while read -r type path; do
  [ "$type" = f ] || continue
  [ -f "$work/$path" ] || continue
  if [ -f "$expect_files/$path" ]; then
    compare "file $path" "$expect_files/$path" "$work/$path"
  else
    compare "input file $path" "$case_dir/input/$path" "$work/$path"
  fi
done <"$tmp/tree.expected"

if [ "$failed" -ne 0 ]; then
  echo "kept the run's directory: $tmp"
  exit 1
fi
rm -rf "$tmp"
exit 0

#!/usr/bin/env bash
# Converts one bundled example scene in a fresh directory and compares stdout,
# stderr (which must be empty) and every output byte for byte with the files
# under examples/expected/NAME/.
#
# Usage: run_example.sh BIN_DIR EXAMPLES_DIR NAME
#
# examples/expected/NAME/ holds "stdout" and the output files. Their names say
# how the example is run: with NAME.inc among them it is "scenecvt NAME",
# without it internal mode, "scenecvt NAME -i". The run itself is the
# end-to-end harness's (tests/e2e/run_case.sh), which also checks that the
# run creates exactly the expected files.
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 BIN_DIR EXAMPLES_DIR NAME" >&2
  exit 2
fi
bin_dir=$1
examples=$(cd "$2" && pwd) || exit 2
name=$3
expected=$examples/expected/$name
harness=$(dirname "$0")/../e2e/run_case.sh

for f in "$examples/$name.asc" "$expected/stdout" "$expected/$name.dat" "$expected/$name.txt"; do
  if [ ! -f "$f" ]; then
    echo "FAIL [$name]: $f is missing"
    exit 1
  fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/example.$name.XXXXXX") || exit 2
case_dir=$tmp/$name  # the harness names the case after its directory
mkdir -p "$case_dir/input" "$case_dir/expect/files"
cp "$examples/$name.asc" "$case_dir/input/"
if [ -f "$expected/$name.inc" ]; then
  printf '%s\n' "$name" >"$case_dir/args"
else
  printf '%s\n' "$name" -i >"$case_dir/args"
fi
echo 0 >"$case_dir/expect/status"
cp "$expected/stdout" "$case_dir/expect/stdout"
for f in "$expected"/*; do
  [ "$(basename "$f")" = stdout ] || cp "$f" "$case_dir/expect/files/"
done

if bash "$harness" "$bin_dir" "$case_dir"; then
  rm -rf "$tmp"
  exit 0
fi
echo "the case it ran: $case_dir"
exit 1

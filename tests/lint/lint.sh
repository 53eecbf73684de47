#!/usr/bin/env bash
# The sources pass clang-format (the repository's .clang-format) and clang-tidy
# (its .clang-tidy). Usage: lint.sh SOURCE_DIR. Skips a tool that is missing.
set -u
cd "$1" || exit 1
failed=0

if command -v clang-format >/dev/null; then
  files=$(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
            'fuzz/*.cpp' 'fuzz/*.h' 'bench/*.cpp' 2>/dev/null || find src tests fuzz bench -name '*.[ch]*')
  if ! clang-format --dry-run -Werror $files; then
    echo "clang-format: the files above differ from the format; run clang-format -i on them"
    failed=1
  fi
else
  echo "clang-format not installed: format not checked"
fi

if command -v clang-tidy >/dev/null; then
  # One file a process, four at a time: a file takes seconds to analyse.
  if ! printf '%s\n' src/*/*.cpp |
      xargs -P 4 -I{} clang-tidy --quiet {} -- -std=c++20 -Isrc 2>/dev/null; then
    echo "clang-tidy: see the findings above"
    failed=1
  fi
else
  echo "clang-tidy not installed: not checked"
fi
[ $failed = 0 ] && echo "lint passed"
exit $failed

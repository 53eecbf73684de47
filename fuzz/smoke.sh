#!/usr/bin/env bash
# Builds the three fuzz targets with clang and gives each a short run: every
# seed once (the generated ones included), then SECONDS of fuzzing from the
# seeds. A crash, a sanitizer report, a leak or a timeout fails, and the
# input that caused it is left in BUILD_DIR/fuzz-artifacts/.
# Usage: smoke.sh BUILD_DIR [SECONDS]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$1
secs=${2:-60}

cmake -S "$src" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCENECVT_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target convert_fuzz scan_fuzz binary_fuzz make_3ds
bash "$src/fuzz/make_seeds.sh" "$build/seeds-big"
rm -rf "$build/seeds-3ds"
bash "$src/fuzz/make_seeds_3ds.sh" "$build/tests/tools/make_3ds" "$build/seeds-3ds"

artifacts=$build/fuzz-artifacts
rm -rf "$build/fuzz-corpus" "$artifacts"
mkdir -p "$build/fuzz-corpus/convert" "$build/fuzz-corpus/scan" "$build/fuzz-corpus/binary" \
  "$artifacts"
common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/")

echo "convert_fuzz: every seed once"
"$build/fuzz/convert_fuzz" "${common[@]}" -runs=0 "$src/fuzz/seeds" "$build/seeds-big" \
  >"$build/convert_seeds.log" 2>&1 || { tail -n 60 "$build/convert_seeds.log"; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' "$build/convert_seeds.log"

echo "convert_fuzz: ${secs} s from the seeds"
"$build/fuzz/convert_fuzz" "${common[@]}" -max_total_time="$secs" -max_len=8192 \
  -dict="$src/fuzz/convert.dict" "$build/fuzz-corpus/convert" "$src/fuzz/seeds" \
  >"$build/convert_fuzz.log" 2>&1 || { tail -n 60 "$build/convert_fuzz.log"; exit 1; }
grep -E '^(Done|stat::)' "$build/convert_fuzz.log"

# The binary seeds: the real files, and the made and damaged ones.
binary_seeds=("$src/tests/corpus/3ds" "$build/seeds-3ds")
echo "binary_fuzz: every seed once"
"$build/fuzz/binary_fuzz" "${common[@]}" -runs=0 "${binary_seeds[@]}" \
  >"$build/binary_seeds.log" 2>&1 || { tail -n 60 "$build/binary_seeds.log"; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' "$build/binary_seeds.log"

echo "binary_fuzz: ${secs} s from the seeds"
"$build/fuzz/binary_fuzz" "${common[@]}" -max_total_time="$secs" -max_len=65536 \
  -dict="$src/fuzz/binary.dict" "$build/fuzz-corpus/binary" "${binary_seeds[@]}" \
  >"$build/binary_fuzz.log" 2>&1 || { tail -n 60 "$build/binary_fuzz.log"; exit 1; }
grep -E '^(Done|stat::)' "$build/binary_fuzz.log"

echo "scan_fuzz: ${secs} s"
"$build/fuzz/scan_fuzz" "${common[@]}" -max_total_time="$secs" -dict="$src/fuzz/scan.dict" \
  "$build/fuzz-corpus/scan" >"$build/scan_fuzz.log" 2>&1 || { tail -n 60 "$build/scan_fuzz.log"; exit 1; }
grep -E '^(Done|stat::)' "$build/scan_fuzz.log"

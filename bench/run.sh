#!/usr/bin/env bash
# The speed benchmark. Converts generated scenes with a Release build and sets
# each time beside a plain copy of the same bytes: reading the input and
# writing outputs of the same sizes, the floor for any converter, and times
# the render-ready mode beside the default one, and the POV-Ray output (--pov)
# of both modes beside the DKB output. On the 1M-face scene it also times the
# build that reads and writes its numbers through the C library, and checks
# that both builds write the same bytes in every mode; and, where povray is
# installed, how long POV-Ray takes to parse that scene's .pov.
#
# Usage, from the project root: bash bench/run.sh [WORKDIR]  (default build-bench)
# BENCH_FACES="100000 1000000 4000000" sets the scene sizes. The scenes stay in
# WORKDIR/scenes for the next run; the outputs are deleted after each size.
set -euo pipefail

die() {
  echo "bench/run.sh: $*" >&2
  exit 1
}
note() { echo "$*" >&2; } # progress on stderr: stdout has the results only

[[ -f CMakeLists.txt && -f bench/make_scene.cpp ]] || die "run me from the project root"
for tool in cmake cmp awk stat; do
  command -v "$tool" >/dev/null || die "$tool not found (Debian: cmake diffutils gawk coreutils)"
done

work=${1:-build-bench}
mkdir -p "$work/scenes" || die "cannot create $work/scenes"
work=$(cd "$work" && pwd)
read -ra faces_list <<<"${BENCH_FACES:-100000 1000000 4000000}"
((${#faces_list[@]} > 0)) || die "BENCH_FACES is empty"
for faces in "${faces_list[@]}"; do
  [[ $faces =~ ^[1-9][0-9]*$ ]] || die "BENCH_FACES: \"$faces\" is not a face count"
done
# The libc build and the linearity refer to the 1M scene, or to the last
# size when BENCH_FACES leaves it out.
ref=1000000
[[ " ${faces_list[*]} " == *" $ref "* ]] || ref=${faces_list[-1]}

log=$work/build.log
: >"$log"
# build DIR TARGET [CMAKE OPTIONS...]
build() {
  local dir=$1 target=$2
  shift 2
  note "building $dir (log in $log)"
  if ! { cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" &&
    cmake --build "$dir" -j4 --target "$target"; } >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    die "the build in $dir failed (whole log: $log)"
  fi
}
build "$work/fast" all
build "$work/libc" scenecvt -DSCENECVT_LIBC_REFERENCE=ON
make_scene=$work/fast/bench/make_scene
measure=$work/fast/bench/measure
scratch=$work/scratch

# best_of COUNT DIR MEASURE-ARGS...: runs measure COUNT times inside DIR,
# emptied before each run; sets best_wall (s) and max_rss (kB). The outputs
# of the last run stay in DIR. Each run starts after a sync, so that the
# pages an earlier run left to be written do not slow a later one.
best_of() {
  local count=$1 dir=$2 runs="" line
  shift 2
  for ((run = 0; run < count; ++run)); do
    rm -rf "$dir" && mkdir -p "$dir" && sync
    line=$(cd "$dir" && "$measure" "$@") || die "measure $1 failed in $dir"
    [[ $line == *" status=0" ]] || die "in $dir, \"${*:3}\" failed: $line"
    runs+=$line$'\n'
  done
  read -r best_wall max_rss < <(printf '%s' "$runs" | awk -F'[ =]' \
    '{ if (NR == 1 || $2 < w) w = $2; if ($8 > r) r = $8 } END { print w, r }')
}

rows="" pov_rows="" libc_wall="" libc_pov_wall="" pov_parse=""
for faces in "${faces_list[@]}"; do
  name=faces$faces
  scene=$work/scenes/$name.asc
  if [[ ! -s $scene ]]; then
    note "generating $scene"
    "$make_scene" "$faces" "$scene.part" || die "cannot generate $scene"
    mv "$scene.part" "$scene"
  fi
  outputs=("$name.dat" "$name.inc" "$name.txt")

  # A small scene takes a few tens of milliseconds: more runs find its best.
  runs=$((faces < 1000000 ? 15 : 5))
  note "converting $name.asc (fast build, $runs runs)"
  best_of "$runs" "$scratch/fast" run -- "$work/fast/scenecvt" "$scene"
  fast_wall=$best_wall fast_rss=$max_rss
  line=$(cd "$scratch/fast" && stat --printf '%s ' "${outputs[@]}") || die "outputs missing"
  read -ra sizes <<<"$line"

  note "converting $name.asc in render-ready mode (fast build, $runs runs)"
  best_of "$runs" "$scratch/ready" run -- "$work/fast/scenecvt" --render-ready "$scene"
  ready_wall=$best_wall ready_rss=$max_rss

  pov_outputs=("$name.pov" "$name.inc" "$name.txt")
  note "converting $name.asc --pov (fast build, $runs runs)"
  best_of "$runs" "$scratch/pov" run -- "$work/fast/scenecvt" --pov "$scene"
  pov_wall=$best_wall pov_rss=$max_rss
  pov_size=$(stat --printf '%s' "$scratch/pov/$name.pov") || die "outputs missing"
  note "converting $name.asc --pov in render-ready mode (fast build, $runs runs)"
  best_of "$runs" "$scratch/pov-ready" run -- "$work/fast/scenecvt" --pov --render-ready "$scene"
  pov_ready_wall=$best_wall pov_ready_rss=$max_rss

  if ((faces == ref)); then
    note "converting $name.asc (libc build, 3 runs)"
    best_of 3 "$scratch/libc" run -- "$work/libc/scenecvt" "$scene"
    libc_wall=$best_wall
    for out in "${outputs[@]}"; do
      if ! cmp "$scratch/fast/$out" "$scratch/libc/$out" >&2; then
        die "MISMATCH: the fast and the libc build write different $out" \
          "(both kept: $scratch/fast, $scratch/libc)"
      fi
    done
    note "converting $name.asc in render-ready mode (libc build, 1 run)"
    best_of 1 "$scratch/libc" run -- "$work/libc/scenecvt" --render-ready "$scene"
    for out in "${outputs[@]}"; do
      if ! cmp "$scratch/ready/$out" "$scratch/libc/$out" >&2; then
        die "MISMATCH: in render-ready mode the fast and the libc build write different $out" \
          "(both kept: $scratch/ready, $scratch/libc)"
      fi
    done
    note "converting $name.asc --pov (libc build, 3 runs)"
    best_of 3 "$scratch/libc" run -- "$work/libc/scenecvt" --pov "$scene"
    libc_pov_wall=$best_wall
    for out in "${pov_outputs[@]}"; do
      if ! cmp "$scratch/pov/$out" "$scratch/libc/$out" >&2; then
        die "MISMATCH: with --pov the fast and the libc build write different $out" \
          "(both kept: $scratch/pov, $scratch/libc)"
      fi
    done
    note "converting $name.asc --pov in render-ready mode (libc build, 1 run)"
    best_of 1 "$scratch/libc" run -- "$work/libc/scenecvt" --pov --render-ready "$scene"
    for out in "${pov_outputs[@]}"; do
      if ! cmp "$scratch/pov-ready/$out" "$scratch/libc/$out" >&2; then
        die "MISMATCH: with --pov in render-ready mode the fast and the libc build write" \
          "different $out (both kept: $scratch/pov-ready, $scratch/libc)"
      fi
    done
    rm -rf "$scratch/libc"
    if command -v povray >/dev/null; then
      # Parsing is all the time: a picture of 32x24 takes nothing to render.
      # POV-Ray writes its statistics only beside the picture.
      note "parsing $name.pov in POV-Ray (one run)"
      : >"$scratch/empty.ini"
      line=$(cd "$scratch/pov" && POVINI="$scratch/empty.ini" "$measure" run -- povray \
        +I"$name.pov" +O"$name.png" +FN +W32 +H24 -D -V -GR +GSpov_stats.txt) ||
        die "measure povray failed"
      [[ $line == *" status=0" ]] || die "povray failed on $name.pov: $line"
      parse=$(awk '/Parse Time:/ && match($0, /\([0-9.]+ seconds\)/) {
        print substr($0, RSTART + 1, RLENGTH - 10); exit }' "$scratch/pov/pov_stats.txt")
      pov_parse=$(awk -F'[ =]' -v parse="$parse" \
        '{ printf "%s s parse, %.2f s wall, %.0f MiB peak", parse, $2, $8 / 1024 }' <<<"$line")
    else
      pov_parse="not measured: povray is not installed"
    fi
  fi
  rm -rf "$scratch/fast" "$scratch/ready" "$scratch/pov" "$scratch/pov-ready"

  note "copying $name.asc to outputs of the same sizes ($runs runs)"
  best_of "$runs" "$scratch/copy" copy "$scene" "${sizes[@]}" -- "${outputs[@]}"
  rm -rf "$scratch/copy"
  in_bytes=$(stat --printf '%s' "$scene")
  rows+="$faces $in_bytes $((sizes[0] + sizes[1] + sizes[2])) $fast_wall $best_wall $fast_rss"
  rows+=" $ready_wall $ready_rss"$'\n'
  pov_rows+="$faces ${sizes[0]} $pov_size $fast_wall $pov_wall $pov_rss $ready_wall $pov_ready_wall"
  pov_rows+=" $pov_ready_rss"$'\n'
done

printf '%s' "$rows" | awk -v ref="$ref" -v libc="$libc_wall" '
  BEGIN {
    printf "%10s %8s %8s %8s %8s %9s %8s %8s %8s %10s %9s\n", "faces", "in MiB", "out MiB",
      "fast s", "copy s", "fast/copy", "ns/face", "RSS MiB", "ready s", "ready/fast", "ready RSS"
  }
  {
    faces[NR] = $1; ns[NR] = $4 * 1e9 / $1
    if ($1 == ref) { ref_ns = ns[NR]; ref_wall = $4 }
    printf "%10d %8.1f %8.1f %8.4f %8.4f %9.2f %8.1f %8.1f %8.4f %10.2f %9.1f\n", $1, $2 / 2^20,
      $3 / 2^20, $4, $5, $4 / $5, ns[NR], $6 / 1024, $7, $7 / $4, $8 / 1024
  }
  END {
    printf "\n%d faces, libc build: %.3f s, libc/fast %.2f\n", ref, libc, libc / ref_wall
    printf "\ntime per face against the %d-face scene:\n", ref
    for (i = 1; i <= NR; i++) {
      dev = (ns[i] / ref_ns - 1) * 100
      printf "%10d %+7.1f%%\n", faces[i], dev
      if (dev < 0) dev = -dev
      if (dev > worst) worst = dev
    }
    printf "largest deviation: %.1f%%\n", worst
  }'

printf '%s' "$pov_rows" | awk -v ref="$ref" -v libc="$libc_pov_wall" -v parse="$pov_parse" '
  BEGIN {
    printf "\n--pov: the POV-Ray output beside the DKB output, default and render-ready mode\n"
    printf "%10s %8s %8s %8s %8s %8s %8s %8s %9s %10s %9s\n", "faces", "dat MiB", "pov MiB",
      "dkb s", "pov s", "pov/dkb", "RSS MiB", "ready s", "pov rr s", "pov/ready", "rr RSS"
  }
  {
    if ($1 == ref) ref_wall = $5
    printf "%10d %8.1f %8.1f %8.4f %8.4f %8.2f %8.1f %8.4f %9.4f %10.2f %9.1f\n", $1, $2 / 2^20,
      $3 / 2^20, $4, $5, $5 / $4, $6 / 1024, $7, $8, $8 / $7, $9 / 1024
  }
  END {
    printf "\n%d faces --pov, libc build: %.3f s, libc/fast %.2f\n", ref, libc, libc / ref_wall
    printf "POV-Ray 3.7 on that .pov: %s\n", parse
  }'

found=""
for bin in "$work/fast/bench"/*; do
  [[ -f $bin && -x $bin && $bin != "$make_scene" && $bin != "$measure" ]] || continue
  found=yes
  printf '\nmicrobenchmarks: %s\n' "${bin##*/}"
  "$bin" --benchmark_min_time=0.05 || die "${bin##*/} failed"
done
[[ -n $found ]] || printf '\nGoogle Benchmark not found: no microbenchmarks\n'

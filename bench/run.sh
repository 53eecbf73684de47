#!/usr/bin/env bash
# The speed benchmark. Converts generated scenes of three shapes with a Release
# build, each run paired with a plain copy of the same bytes: reading the input
# and writing outputs of the sizes that run wrote, the floor for any converter.
#
#   export   the bench's scene: a few small meshes and one large one, each
#            face with its Material: and Smoothing: lines;
#   terrain  one mesh over about half as many vertices as faces, four-decimal
#            coordinates, a short material text on each face line;
#   small    boxes of 12 faces, each face with its Material: and Smoothing:.
#
# Each shape at 1M faces is converted in the default mode, --render-ready,
# --pov and --pov --render-ready. A cell of the table is the median of
# BENCH_PAIRS (default 7) alternating pairs: the copy, then the conversion,
# the outputs deleted and a sync before each of them, so that neither side
# pays for an earlier run's files. The ratio is the median of the pairs'
# ratios, the peak memory the largest of the runs. Then the time per face of
# each shape in the default mode from 100k to 4M faces (BENCH_FACES), each
# size paired the same way; the build that reads and writes its numbers
# through the C library must write the same bytes as the fast one on every
# shape in every mode; where povray is installed, how long POV-Ray takes to
# parse the export scene's .pov; how the POV-Ray output's costs grow with
# colliding names and many meshes (bench/names.sh); the same scenes as
# binary .3ds files in both formats (render-ready, as binary files always
# are); and the
# microbenchmarks, if built. Where valgrind is installed, each cell of the
# table and each binary row also gets the instructions the conversion
# executes a face, in all its threads, counted by callgrind: exact and the
# same from run to run, whatever else runs on the machine
# (BENCH_CALLGRIND=0 leaves them out; they take about half a minute a cell).
#
# Usage, from the project root: bash bench/run.sh [WORKDIR]  (default build-bench)
# BENCH_SHAPES="export terrain" picks shapes; BENCH_CPUS=0,1 runs every copy
# and conversion on those CPUs only (taskset), as on a machine of 2 cores. The scenes stay in
# WORKDIR/scenes for the next run; the outputs are deleted as it goes.
set -euo pipefail

die() {
  echo "bench/run.sh: $*" >&2
  exit 1
}
note() { echo "$*" >&2; } # progress on stderr: stdout has the results only

[[ -f CMakeLists.txt && -f bench/make_scene.cpp ]] || die "run me from the project root"
for tool in cmake cmp awk stat sort; do
  command -v "$tool" >/dev/null || die "$tool not found (Debian: cmake diffutils gawk coreutils)"
done

work=${1:-build-bench}
mkdir -p "$work/scenes" || die "cannot create $work/scenes"
work=$(cd "$work" && pwd)
read -ra faces_list <<<"${BENCH_FACES:-100000 1000000 4000000}"
read -ra shapes <<<"${BENCH_SHAPES:-export terrain small}"
pairs=${BENCH_PAIRS:-7}
((${#faces_list[@]} > 0)) || die "BENCH_FACES is empty"
((${#shapes[@]} > 0)) || die "BENCH_SHAPES is empty"
[[ $pairs =~ ^[1-9][0-9]*$ ]] || die "BENCH_PAIRS: \"$pairs\" is not a count"
for faces in "${faces_list[@]}"; do
  [[ $faces =~ ^[1-9][0-9]*$ ]] || die "BENCH_FACES: \"$faces\" is not a face count"
done
for shape in "${shapes[@]}"; do
  [[ $shape =~ ^(export|terrain|small)$ ]] || die "BENCH_SHAPES: no shape \"$shape\""
done
# The table of modes and the libc check are at 1M faces, or at the last size
# when BENCH_FACES leaves it out; the time per face is set against it.
ref=1000000
[[ " ${faces_list[*]} " == *" $ref "* ]] || ref=${faces_list[-1]}
modes=("" "--render-ready" "--pov" "--pov --render-ready")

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
if [[ -n ${BENCH_CPUS:-} ]]; then
  command -v taskset >/dev/null || die "BENCH_CPUS: taskset not found (Debian: util-linux)"
  taskset -c "$BENCH_CPUS" true || die "BENCH_CPUS: \"$BENCH_CPUS\" is not a set of CPUs"
  measure_on=(taskset -c "$BENCH_CPUS" "$measure")
else
  measure_on=("$measure")
fi
scratch=$work/scratch
callgrind=""
if [[ ${BENCH_CALLGRIND:-1} != 0 ]] && command -v valgrind >/dev/null; then callgrind=yes; fi

# scene SHAPE FACES: sets scene to the path of that scene, made if need be.
scene() {
  scene=$work/scenes/$1-$2.asc
  if [[ ! -s $scene ]]; then
    note "generating $scene"
    "$make_scene" --shape "$1" "$2" "$scene.part" || die "cannot generate $scene"
    mv "$scene.part" "$scene"
  fi
}

# scene3ds SHAPE FACES: sets scene to the path of that scene as a binary
# 3D Studio file (its large mesh split into meshes of at most 65535 faces),
# made if need be.
scene3ds() {
  scene=$work/scenes/$1-$2.3ds
  if [[ ! -s $scene ]]; then
    note "generating $scene"
    "$make_scene" --format 3ds --shape "$1" "$2" "$scene.part" || die "cannot generate $scene"
    mv "$scene.part" "$scene"
  fi
}

# fresh DIR: an empty DIR, and no dirty pages of earlier runs.
fresh() {
  rm -rf "$1" && mkdir -p "$1" && sync
}

# paired COUNT DIR SCENE PROGRAM [ARGS...]: COUNT alternating pairs of the
# copy floor and PROGRAM ARGS SCENE, both inside DIR. A first run, not timed,
# gives the outputs' names and sizes. Sets cell to "run copy ratio user sys
# rss_kb in_bytes out_bytes" (medians; rss the largest). The outputs of the
# last run stay in DIR.
paired() {
  local count=$1 dir=$2 scene=$3 line lines="" out_bytes=0 i
  shift 3
  local -a outs=() sizes=()
  fresh "$dir"
  line=$(cd "$dir" && "$measure" run -- "$@" "$scene") || die "measure failed in $dir"
  [[ $line == *" status=0" ]] || die "\"$* $scene\" failed: $line"
  while IFS= read -r -d '' out; do
    outs+=("${out##*/}")
  done < <(find "$dir" -maxdepth 1 -type f -print0 | sort -z)
  ((${#outs[@]} > 0)) || die "\"$* $scene\" wrote nothing"
  line=$(cd "$dir" && stat --printf '%s ' "${outs[@]}") || die "outputs missing in $dir"
  read -ra sizes <<<"$line"
  for size in "${sizes[@]}"; do out_bytes=$((out_bytes + size)); done
  for ((i = 0; i < count; ++i)); do
    fresh "$dir"
    line=$(cd "$dir" && "${measure_on[@]}" copy "$scene" "${sizes[@]}" -- "${outs[@]}") ||
      die "measure copy failed in $dir"
    lines+="copy $line"$'\n'
    fresh "$dir"
    line=$(cd "$dir" && "${measure_on[@]}" run -- "$@" "$scene") || die "measure failed in $dir"
    [[ $line == *" status=0" ]] || die "\"$* $scene\" failed: $line"
    lines+="run $line"$'\n'
  done
  cell=$(printf '%s' "$lines" | awk -F'[ =]' -v in_bytes="$(stat --printf '%s' "$scene")" \
    -v out_bytes="$out_bytes" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++)
        for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    $1 == "copy" { c[++nc] = $3 }
    $1 == "run" { r[++nr] = $3; u[nr] = $5; s[nr] = $7; if ($9 > rss) rss = $9; q[nr] = $3 / c[nr] }
    END {
      printf "%.4f %.4f %.3f %.4f %.4f %d %d %d\n", median(r, nr), median(c, nc), median(q, nr),
        median(u, nr), median(s, nr), rss, in_bytes, out_bytes
    }')
}

# instructions DIR SCENE PROGRAM [ARGS...]: sets instr to the instructions
# that PROGRAM ARGS SCENE executes inside DIR, in all its threads (callgrind
# runs them one at a time), or to "-" without callgrind.
instructions() {
  local dir=$1 scene=$2 line
  shift 2
  instr=-
  [[ -n $callgrind ]] || return 0
  note "  instructions by callgrind"
  fresh "$dir"
  line=$(cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" "$scene" \
    2>&1 >/dev/null | grep -E 'I +refs:') || die "callgrind failed on \"$* $scene\" in $dir"
  instr=$(tr -d , <<<"$line" | awk '{ print $NF }')
}

# same DIR1 DIR2 WHAT: the two folders hold the same files with the same bytes.
same() {
  local a=$1 b=$2 what=$3 f
  [[ $(cd "$a" && find . -type f | sort) == $(cd "$b" && find . -type f | sort) ]] ||
    die "MISMATCH: $what: the fast and the libc build write different files ($a, $b kept)"
  for f in "$a"/*; do
    cmp "$f" "$b/${f##*/}" >&2 ||
      die "MISMATCH: $what: the fast and the libc build write different ${f##*/} ($a, $b kept)"
  done
}

table="" libc_rows="" pov_parse=""
declare -A default_cell # shape -> its default mode's cell at ref faces
declare -A ready_run    # "shape mode" -> the run time of the .asc's render-ready cell
for shape in "${shapes[@]}"; do
  scene "$shape" "$ref"
  for mode in "${modes[@]}"; do
    read -ra args <<<"$mode"
    note "$shape $ref: ${mode:-default mode}, $pairs pairs against the copy"
    paired "$pairs" "$scratch/fast" "$scene" "$work/fast/scenecvt" "${args[@]}"
    [[ -n $mode ]] || default_cell[$shape]=$cell
    [[ $mode == --render-ready ]] && ready_run["$shape dkb"]=${cell%% *}
    [[ $mode == "--pov --render-ready" ]] && ready_run["$shape --pov"]=${cell%% *}
    note "$shape $ref: ${mode:-default mode}, the libc build (one run, same bytes?)"
    fresh "$scratch/libc"
    line=$(cd "$scratch/libc" && "$measure" run -- "$work/libc/scenecvt" "${args[@]}" "$scene") ||
      die "measure failed in $scratch/libc"
    [[ $line == *" status=0" ]] || die "the libc build failed on $scene: $line"
    same "$scratch/fast" "$scratch/libc" "$shape $ref ${mode:-default mode}"
    libc_rows+="$shape ${mode:-default} ${cell%% *} ${line#wall=}"$'\n'
    instructions "$scratch/fast" "$scene" "$work/fast/scenecvt" "${args[@]}"
    table+="$shape ${mode:-default} $cell $instr"$'\n'
    if [[ $shape == export && $mode == --pov ]]; then
      if command -v povray >/dev/null; then
        # Parsing is all the time: a picture of 32x24 takes nothing to render.
        # POV-Ray writes its statistics only beside the picture.
        note "parsing the .pov in POV-Ray (one run)"
        : >"$scratch/empty.ini"
        pov=$(cd "$scratch/fast" && echo *.pov)
        line=$(cd "$scratch/fast" && POVINI="$scratch/empty.ini" "$measure" run -- povray \
          +I"$pov" +O"${pov%.pov}.png" +FN +W32 +H24 -D -V -GR +GSpov_stats.txt) ||
          die "measure povray failed"
        [[ $line == *" status=0" ]] || die "povray failed on $pov: $line"
        parse=$(awk '/Parse Time:/ && match($0, /\([0-9.]+ seconds\)/) {
          print substr($0, RSTART + 1, RLENGTH - 10); exit }' "$scratch/fast/pov_stats.txt")
        pov_parse=$(awk -F'[ =]' -v parse="$parse" \
          '{ printf "%s s parse, %.2f s wall, %.0f MiB peak", parse, $2, $8 / 1024 }' <<<"$line")
      else
        pov_parse="not measured: povray is not installed"
      fi
    fi
  done
done
rm -rf "$scratch/libc" "$scratch/empty.ini"

# The same scenes as binary files, which are always converted render-ready:
# their rows stand beside the .asc rows of that mode.
binary_rows=""
for shape in "${shapes[@]}"; do
  scene3ds "$shape" "$ref"
  for mode in "" "--pov"; do
    read -ra args <<<"$mode"
    note "$shape $ref .3ds: ${mode:-DKB}, $pairs pairs against the copy"
    paired "$pairs" "$scratch/fast" "$scene" "$work/fast/scenecvt" "${args[@]}"
    fresh "$scratch/libc"
    line=$(cd "$scratch/libc" && "$measure" run -- "$work/libc/scenecvt" "${args[@]}" "$scene") ||
      die "measure failed in $scratch/libc"
    [[ $line == *" status=0" ]] || die "the libc build failed on $scene: $line"
    same "$scratch/fast" "$scratch/libc" "$shape $ref .3ds ${mode:-DKB}"
    instructions "$scratch/fast" "$scene" "$work/fast/scenecvt" "${args[@]}"
    binary_rows+="$shape ${mode:-dkb} ${ready_run["$shape ${mode:-dkb}"]:-0} $cell $instr"$'\n'
  done
done
rm -rf "$scratch/libc"

sweep=""
for shape in "${shapes[@]}"; do
  for faces in "${faces_list[@]}"; do
    if ((faces == ref)); then
      cell=${default_cell[$shape]}
    else
      scene "$shape" "$faces"
      note "$shape $faces: default mode, $pairs pairs against the copy"
      paired "$pairs" "$scratch/fast" "$scene" "$work/fast/scenecvt"
    fi
    sweep+="$shape $faces $cell"$'\n'
  done
done
rm -rf "$scratch"

cpus=${BENCH_CPUS:+, on CPUs $BENCH_CPUS}
printf '%s' "$table" | awk -v ref="$ref" -v pairs="$pairs" -v cpus="$cpus" '
  BEGIN {
    printf "%d faces, median of %d alternating pairs against the copy floor%s\n", ref, pairs, cpus
    printf "%-8s %-20s %7s %7s %7s %7s %7s %6s %6s %8s %10s\n", "shape", "mode", "in MiB", "out MiB",
      "run s", "copy s", "ratio", "user s", "sys s", "peak MiB", "instr/face"
  }
  {
    mode = $2; for (i = 3; i <= NF - 9; i++) mode = mode " " $i
    k = NF - 8
    per_face = $(k + 8) == "-" ? "-" : sprintf("%.1f", $(k + 8) / ref)
    printf "%-8s %-20s %7.1f %7.1f %7.3f %7.3f %7.2f %6.3f %6.3f %8.1f %10s\n", $1, mode,
      $(k + 6) / 2^20, $(k + 7) / 2^20, $k, $(k + 1), $(k + 2), $(k + 3), $(k + 4), $(k + 5) / 1024,
      per_face
    if ($(k + 2) > worst) worst = $(k + 2)
    if ($(k + 5) > peak) peak = $(k + 5)
  }
  END { printf "largest ratio: %.2f, largest peak: %.1f MiB\n", worst, peak / 1024 }'

printf '%s' "$binary_rows" | awk -v ref="$ref" '
  BEGIN {
    printf "\nthe same scenes as binary files (.3ds), %d faces, render-ready as always; asc s: the\n", ref
    printf ".asc render-ready cell of that format above, and the .3ds run over it:\n"
    printf "%-8s %-8s %7s %7s %7s %7s %7s %6s %6s %8s %7s %7s %10s\n", "shape", "format", "in MiB",
      "out MiB", "run s", "copy s", "ratio", "user s", "sys s", "peak MiB", "asc s", "vs asc",
      "instr/face"
  }
  {
    k = NF - 8
    per_face = $(k + 8) == "-" ? "-" : sprintf("%.1f", $(k + 8) / ref)
    printf "%-8s %-8s %7.1f %7.1f %7.3f %7.3f %7.2f %6.3f %6.3f %8.1f %7.3f %7.2f %10s\n", $1, $2,
      $(k + 6) / 2^20, $(k + 7) / 2^20, $k, $(k + 1), $(k + 2), $(k + 3), $(k + 4), $(k + 5) / 1024,
      $3, ($3 > 0 ? $k / $3 : 0), per_face
  }'

printf '%s' "$libc_rows" | awk -F'[ =]' '
  BEGIN { printf "\nthe libc build, one run each (its bytes are the same as the fast build'"'"'s):\n" }
  {
    mode = $2; for (i = 3; i <= NF - 10; i++) mode = mode " " $i
    k = NF - 9
    printf "%-8s %-20s %7.3f s, fast %7.3f s, libc/fast %.2f\n", $1, mode, $(k + 1), $k,
      $(k + 1) / $k
  }'

printf '%s' "$sweep" | awk -v ref="$ref" '
  BEGIN {
    printf "\ntime per face, default mode, median of pairs\n"
    printf "%-8s %9s %7s %7s %7s %8s %8s %8s\n", "shape", "faces", "run s", "copy s", "ratio",
      "ns/face", "vs ref", "peak MiB"
  }
  {
    n++; shape[n] = $1; faces[n] = $2; run[n] = $3; copy[n] = $4; ratio[n] = $5; rss[n] = $8
    ns[n] = $3 * 1e9 / $2
    if ($2 == ref) ref_ns[$1] = ns[n]
  }
  END {
    for (i = 1; i <= n; i++) {
      dev = (ns[i] / ref_ns[shape[i]] - 1) * 100
      printf "%-8s %9d %7.3f %7.3f %7.2f %8.1f %+7.1f%% %8.1f\n", shape[i], faces[i], run[i],
        copy[i], ratio[i], ns[i], dev, rss[i] / 1024
      if (dev < 0) dev = -dev
      if (dev > worst[shape[i]]) worst[shape[i]] = dev
    }
    for (s in worst) printf "%s: largest deviation from %d faces %.1f%%\n", s, ref, worst[s]
  }'

printf '\nPOV-Ray 3.7 on the export scene'"'"'s .pov: %s\n' "${pov_parse:-not measured}"

printf '\nnames and meshes by the count (bench/names.sh):\n'
bash bench/names.sh "$work/fast" || die "bench/names.sh failed"

found=""
for bin in "$work/fast/bench"/*; do
  [[ -f $bin && -x $bin && $bin != "$make_scene" && $bin != "$measure" ]] || continue
  found=yes
  printf '\nmicrobenchmarks: %s\n' "${bin##*/}"
  "$bin" --benchmark_min_time=0.05 || die "${bin##*/} failed"
done
[[ -n $found ]] || printf '\nGoogle Benchmark not found: no microbenchmarks\n'

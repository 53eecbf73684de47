#!/usr/bin/env bash
# The keyframer's frames, rendered. --frame N of three scenes, in POV-Ray and
# (where one is built) in the DKB renderer, each picture checked on what it
# shows:
#   - animation/flight.table (made into a .3ds by make_3ds): a red bar flies
#     from left to right turning a quarter turn, a green box is hidden from
#     frame 10 on, a blue one shrinks to nothing at frame 20; the bar shows
#     where its track puts it, narrower once it has turned, the green box
#     only before frame 10, the blue one before frame 20;
#   - sr-PASKA2.3ds: three ships fly past a still camera; at frame 0 none is
#     in view, later each shows where the node positions of an independent
#     prototype put it, projected through the camera of the scene written;
#   - sr-U2CITY2.prj: the camera flies through the city; the camera written
#     at each frame stands where the prototype's track puts it, every
#     picture differs from the one before, and after the last key (400) the
#     camera holds.
# Then --animation of each: POV-Ray renders the whole flight (+KFI0 +KFF20)
# and a few frames of the others (+SF/+EF), each picture the same as the
# one of --frame N, and every frame of the flight has the bar where its
# track puts it.
#
# Usage: animation.sh BIN_DIR SOURCE_DIR MAKE_3DS [DKB_DIR]
# Exit status 77 (skipped) without povray or python3. ANIMATION_KEEP=DIR keeps
# the pictures.
set -u
bin=$(cd "$1" && pwd)/scenecvt
src=$(cd "$2" && pwd)
make_3ds=$3
dkb=${4:-${SCENECVT_DKB_DIR:-}}
for tool in povray python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
[ -n "$dkb" ] && [ -x "$dkb/dkbtrace" ] && dkb=$(cd "$dkb" && pwd) || dkb=""
here=$src/tests/render
placed="python3 $here/placed.py"
picture="python3 $here/picture.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.ini"
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

# convert NAME INPUT OPTION...: the outputs NAME.* of INPUT in $work.
convert() {
  local name=$1 input=$2
  shift 2
  (cd "$work" && "$bin" "$input" "$name" "$@" </dev/null >"$name.out" 2>"$name.err") ||
    fail "$name: scenecvt exit status $?: $(head -3 "$work/$name.err")"
}

# pov NAME [OPTION...]: NAME.pov rendered into NAME.png (an animation's
# frames into NAMEnnn.png), with no message from POV-Ray.
pov() {
  local name=$1
  shift
  (cd "$work" && POVINI="$work/empty.ini" povray +I"$name.pov" +O"$name.png" +W160 +H120 -D -V \
     +A0.3 "$@" </dev/null >/dev/null 2>"$name.log") || fail "$name: povray exit status $?"
  grep -E 'Parse Warning|Parse Error|Possible Parse Error|Fatal error' "$work/$name.log" &&
    fail "$name: POV-Ray's messages above"
}

# dkb NAME: NAME.dat rendered into NAME.tga, with nothing on stderr.
dkb() {
  (cd "$work" && "$dkb/dkbtrace" +i"$1.dat" +o"$1.tga" +ft +w160 +h120 +l"$dkb" </dev/null \
     >/dev/null 2>"$1.log") || fail "$1: dkbtrace exit status $?"
  [ -s "$work/$1.log" ] && fail "$1: the DKB renderer says: $(head -3 "$work/$1.log")"
}

# check WHAT...: a placed.py or picture.py check in $work; its lines are
# printed, and a failure fails the test.
check() {
  local out
  out=$(cd "$work" && "$@" 2>&1) || fail "$out"
  printf '%s\n' "$out"
}

# same A B: two pictures of one frame agree pixel for pixel but for noise.
same() {
  local out
  out=$(cd "$work" && $picture compare "$1" "$2")
  echo "$1 against $2: $out"
  awk -v t="$out" 'BEGIN { split(t, w, /[ ,]+/); exit !(w[3] >= 0.999 && w[10] <= 0.5) }' ||
    fail "$1 and $2 differ"
}

# width PICTURE COLOUR: the width of the box around the pixels of COLOUR.
width() {
  (cd "$work" && $placed at "$3" "$1" "$2" 1000 0 0,0,0 | sed -n 's/.* spans x \([0-9]*\) to \([0-9]*\),.*/\2 \1/p' |
     awk '{ print $1 - $2 }')
}

kinds=(pov)
[ -n "$dkb" ] && kinds+=(dat)
[ -z "$dkb" ] && echo "no DKB renderer: the DKB pictures are not checked"

# ---- the flight of a scene of the test's own making
"$make_3ds" "$here/animation/flight.table" "$work/flight.3ds" || fail "make_3ds"
for f in 0 5 10 15 20; do
  convert "fp$f" flight.3ds --pov --frame "$f"
  convert "fd$f" flight.3ds --frame "$f"
  pov "fp$f"
  [ -n "$dkb" ] && dkb "fd$f"
  x=$((-40 + 4 * f))
  for kind in "${kinds[@]}"; do
    scene=fp$f.pov image=fp$f.png
    [ "$kind" = dat ] && scene=fd$f.dat image=fd$f.tga
    check $placed at "$scene" "$image" red 3 14 "$x,0,0"
    if [ "$f" -lt 10 ]; then
      check $placed at "$scene" "$image" green 3 10 0,0,25
    else
      check $placed none "$image" green
    fi
    if [ "$f" -lt 20 ]; then
      check $placed at "$scene" "$image" blue 2 10 0,0,-25
    else
      check $placed none "$image" blue
    fi
  done
done
for kind in "${kinds[@]}"; do
  scene=fp0.pov first=fp0.png last=fp20.png
  [ "$kind" = dat ] && scene=fd0.dat first=fd0.tga last=fd20.tga
  w0=$(width "$first" red "$scene") w20=$(width "$last" red "$scene")
  echo "the red bar is $w0 pixels wide at frame 0, $w20 once it has turned ($kind)"
  [ -n "$w0" ] && [ -n "$w20" ] && [ $((2 * w0)) -ge $((3 * w20)) ] ||
    fail "the red bar has not turned end on ($w0 and $w20 pixels wide)"
done
convert fa flight.3ds --pov --animation
grep -q 'POV-Ray renders each with: povray +Ifa.pov +KFI0 +KFF20' "$work/fa.out" ||
  fail "fa: the console does not give the command line: $(cat "$work/fa.out")"
pov fa +KFI0 +KFF20
for f in $(seq 0 20); do
  n=$(printf '%02d' "$f")
  [ -f "$work/fa$n.png" ] || { fail "fa: no picture of frame $f"; continue; }
  check $placed at fp0.pov "fa$n.png" red 3 14 "$((-40 + 4 * f)),0,0"
done
for f in 0 5 10 15 20; do same "fa$(printf '%02d' "$f").png" "fp$f.png"; done

# ---- sr-PASKA2.3ds: the ships where the prototype's tracks put them
cp "$src/tests/corpus/3ds/sr-PASKA2.3ds" "$work/"
ships_at() {  # FRAME NEAR FAR POINT...
  local f=$1
  shift
  for kind in "${kinds[@]}"; do
    if [ "$kind" = pov ]; then
      check $placed at "pp$f.pov" "pp$f.png" ship "$@"
    else
      check $placed at "pd$f.dat" "pd$f.tga" ship "$@"
    fi
  done
}
for f in 0 100 150 200 260; do
  convert "pp$f" sr-PASKA2.3ds --pov --frame "$f"
  convert "pd$f" sr-PASKA2.3ds --frame "$f"
  pov "pp$f"
  [ -n "$dkb" ] && dkb "pd$f"
done
check $placed none pp0.png ship
[ -n "$dkb" ] && check $placed none pd0.tga ship
grep -q 'camera "Camera01" sees none of the scene' "$work/pp0.err" ||
  fail "pp0: no warning that the camera sees none of the scene at frame 0"
grep -q 'sees none' "$work/pp200.err" && fail "pp200: the camera is said to see none of the ships"
ships_at 100 6 0 -10.87,424.04,5.90
ships_at 150 6 40 17.09,-81.35,5.90
ships_at 200 4 14 31.73,-1409.82,5.90 -81.02,-1567.43,-28.28 35.51,-1199.29,-44.20
# At frame 260 the ships are a pixel or two: POV-Ray's antialiased picture
# shows each, the DKB renderer's (without antialiasing) misses some.
check $placed at pp260.pov pp260.png ship 3 4 -24.16,-10003.47,5.90 -139.25,-9107.84,-9.69 \
  148.08,-9437.37,-14.02
convert pa sr-PASKA2.3ds --pov --animation
grep -q 'sees none' "$work/pa.err" && fail "pa: the camera is said to see none of the animation"
for f in 100 200 260; do
  pov pa +KFI0 +KFF260 +SF$f +EF$f
  same "pa$f.png" "pp$f.png"
done
# With the material declarations in the scene (-i) too.
convert pi sr-PASKA2.3ds --pov --animation -i
pov pi +KFI0 +KFF260 +SF200 +EF200
same pi200.png pp200.png

# ---- sr-U2CITY2.prj: the camera follows its track
cp "$src/tests/corpus/3ds/sr-U2CITY2.prj" "$work/"
while read -r f want; do
  convert "cp$f" sr-U2CITY2.prj --pov --frame "$f"
  convert "cd$f" sr-U2CITY2.prj --frame "$f"
  for scene in "cp$f.pov" "cd$f.dat"; do
    got=$(cd "$work" && $placed camera "$scene")
    echo "$scene: camera $got (the prototype's $want)"
    awk -v a="$got" -v b="$want" 'BEGIN { n = split(a, x, " "); split(b, y, " ");
      for (i = 1; i <= n; i++) if ((x[i] - y[i]) ^ 2 > 0.0004) exit 1 }' ||
      fail "$scene: the camera is not where its track puts it"
  done
  pov "cp$f"
  check $picture check "cp$f.png" 160 120
  [ -n "$dkb" ] && dkb "cd$f" && check $picture check "cd$f.tga" 160 120
done <<'EOF'
0 -2560.45 -4699.81 604.55 -2557.30 -3967.84 120.18
150 -2291.55 -3306.38 306.19 -2129.88 -3138.85 119.89
275 -1517.95 -2660.31 88.91 -1411.57 -2614.71 112.30
375 -947.49 -2102.83 241.04 -837.62 -1798.80 121.82
450 -897.58 -1987.35 242.86 -663.08 -1537.60 120.18
500 -897.58 -1987.35 242.86 -663.08 -1537.60 120.18
EOF
before=""
for f in 0 150 275 375 450; do
  if [ -n "$before" ]; then
    out=$(cd "$work" && $picture compare "cp$before.png" "cp$f.png")
    echo "frame $before against $f: $out"
    case $out in *"pixels alike 1.0000, object overlap 1.0000, mean grey difference 0.0"*)
      fail "the pictures of frames $before and $f are the same: the camera has not moved" ;;
    esac
  fi
  before=$f
done
same cp450.png cp500.png
convert ca sr-U2CITY2.prj --pov --animation
# Each mesh is declared once, whatever places it: Tree01g and its ten copies
# are one mesh2 placed eleven times.
meshes=$(grep -c 'mesh2 {' "$work/ca.pov") declared=$(grep -c '^#declare Mesh_' "$work/ca.pov")
placements=$(grep -c 'mesh2 {' "$work/cp0.pov") trees=$(grep -c 'object { Mesh_Tree01g ' "$work/ca.pov")
echo "the city's animation declares $declared meshes ($meshes mesh2) for $placements placements;" \
  "Tree01g is placed $trees times"
[ "$meshes" = "$declared" ] && [ "$declared" -lt "$placements" ] && [ "$trees" = 11 ] ||
  fail "ca: the meshes are not declared once each"
for f in 0 275 500; do
  pov ca +KFI0 +KFF500 +SF$f +EF$f
  same "ca$(printf '%03d' "$f").png" "cp$f.png"
done

if [ -n "${ANIMATION_KEEP:-}" ]; then cp "$work"/*.png "$work"/*.tga "$ANIMATION_KEEP/" 2>/dev/null; fi
[ $failed = 0 ] && echo "every frame shows what its tracks say"
exit $failed

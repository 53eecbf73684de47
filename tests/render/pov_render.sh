#!/usr/bin/env bash
# Converts one scene with --pov and renders it in POV-Ray 3.7: the renderer
# must exit 0, give no warning or error about the converter's text, and draw a
# picture that is not one flat colour; where a NAME.where file lies beside
# the scene, its coloured boxes must show where it says (picture.py where).
#
# Usage: pov_render.sh BIN_DIR SCENE.asc plain|internal [OPTION...]
#        pov_render.sh --parse DIR
# The OPTIONs go to the converter (--render-ready). The second form only
# renders the POV-Ray scenes below DIR, the files whose first line is
# "#version 3.7;" (the expected files of the end-to-end cases): exit 0 and no
# message, whatever the picture.
#
# The default mode writes a camera only where the scene has one. A scene
# without one is rendered through a wrapper that includes it and adds a
# viewpoint framing its vertices and a light: POV-Ray's own camera stands at
# the origin, mostly inside the objects. The line printed says so.
#
# POV_RENDER_KEEP=DIR keeps each picture in DIR, named after the scene, the
# mode and the options. Exit status 77 (the test is skipped) without povray
# or python3.
set -u
here=$(cd "$(dirname "$0")" && pwd)
for tool in povray python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: apt-get install povray python3)"
    exit 77
  fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/pov_render.XXXXXX") || exit 2
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

# render DIR FILE.pov PNG: runs POV-Ray in DIR (where #include finds the
# .inc), reproducibly (POVINI names an empty .ini: no povray.ini of the folder
# or of $HOME), at a small size, without display; sets pov_status and leaves
# its messages, wrapped lines joined, in $tmp/messages.
render() {
  : >"$tmp/empty.ini"
  (cd "$1" && POVINI="$tmp/empty.ini" povray +I"$2" +O"$3" +FN +W160 +H120 -D -V +A0.3 \
     -GS -GR -GD </dev/null >/dev/null 2>"$tmp/pov.log")
  pov_status=$?
  # A message goes on in lines that start with one blank.
  awk '/^ [^ ]/ && n { m[n] = m[n] $0; next } { m[++n] = $0 } END { for (i = 1; i <= n; i++) print m[i] }' \
    "$tmp/pov.log" | grep -E 'Parse Warning|Possible Parse Error|Parse Error|Fatal error' \
    >"$tmp/messages"
}

if [ "${1:-}" = --parse ] && [ $# = 2 ]; then
  count=0
  while IFS= read -r -d '' file; do
    [ "$(head -n 1 "$file")" = '#version 3.7;' ] || continue
    count=$((count + 1))
    # Through a copy of a plain name: POV-Ray's command line cannot take
    # every file name (a quote); it finds the includes in the folder it runs in.
    cp "$file" "$tmp/scene.pov"
    render "$(dirname "$file")" "$tmp/scene.pov" "$tmp/out.png"
    [ "$pov_status" = 0 ] || fail "$file: povray exit status $pov_status"
    [ -s "$tmp/messages" ] && fail "$file: POV-Ray says:"$'\n'"$(cat "$tmp/messages")"
    echo "$file: povray exit $pov_status"
  done < <(find "$2" -type f -print0 | sort -z)
  [ $count -gt 0 ] || fail "no POV-Ray scene below $2"
  rm -rf "$tmp"
  exit $failed
fi

if [ $# -lt 3 ]; then
  echo "usage: $0 BIN_DIR SCENE.asc plain|internal [OPTION...]" >&2
  exit 2
fi
bin_dir=$(cd "$1" && pwd) || exit 2
scene=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mode=$3
shift 3
file=$(basename "$scene")
stem=${file%%.*}
work="$tmp/work"
mkdir "$work"
cp "$scene" "$work/$file"
args=("$file" --pov "$@")
[ "$mode" = internal ] && args+=(-i)
(cd "$work" && "$bin_dir/scenecvt" "${args[@]}" </dev/null >"$tmp/stdout" 2>"$tmp/stderr")
status=$?
[ $status = 0 ] || fail "$stem $mode: scenecvt exit status $status: $(cat "$tmp/stderr")"

target=$stem.pov
how=""
if ! grep -q '^camera {' "$work/$stem.pov"; then
  # The box of every vertex of the mesh2s, seen from the front left and above.
  view=$(awk -F'[<,>]' '
    /^  vertex_vectors \{/ { on = 1; next }
    on && /^  \}/ { on = 0 }
    on && /^    </ {
      for (i = 0; i < 3; i++) {
        v = $(i + 2) + 0
        if (!seen || v < lo[i]) lo[i] = v
        if (!seen || v > hi[i]) hi[i] = v
      }
      seen = 1
    }
    END {
      if (!seen) { print "none"; exit }
      r = 0
      for (i = 0; i < 3; i++) { c[i] = (lo[i] + hi[i]) / 2; r += (hi[i] - lo[i]) ^ 2 }
      r = sqrt(r) / 2; if (r == 0) r = 1
      d = 2.2 * r
      printf "<%.9g,%.9g,%.9g> <%.9g,%.9g,%.9g> <%.9g,%.9g,%.9g>\n", c[0] - 0.5 * d,
        c[1] - 0.75 * d, c[2] + 0.43 * d, c[0], c[1], c[2], c[0] - 0.5 * d, c[1] - 0.5 * d,
        c[2] + 2 * d
    }' "$work/$stem.pov")
  if [ "$view" != none ]; then
    read -r eye centre lamp <<<"$view"
    {
      echo '#version 3.7;'
      echo "#include \"$stem.pov\""
      echo "camera { perspective location $eye sky <0,0,1> right -x*image_width/image_height"
      echo "  angle 60 look_at $centre }"
      echo "light_source { $lamp color rgb 1 }"
    } >"$work/view.pov"
    target=view.pov
    how=" (no camera in the scene: viewpoint and light added by the test)"
  fi
fi

render "$work" "$target" "$work/$stem.png"
[ "$pov_status" = 0 ] || fail "$stem $mode: povray exit status $pov_status"
[ -s "$tmp/messages" ] && fail "$stem $mode: POV-Ray says:"$'\n'"$(cat "$tmp/messages")"
picture=$(python3 "$here/picture.py" check "$work/$stem.png" 160 120 2>&1) ||
  fail "$stem $mode: not a picture of more than one colour: $picture"
where="$(dirname "$scene")/$stem.where"
if [ -f "$where" ]; then
  read -ra places <"$where"
  boxes=$(python3 "$here/picture.py" where "$work/$stem.png" "${places[@]}" 2>&1) ||
    fail "$stem $mode: the boxes are not where $where says:"$'\n'"$boxes"
fi
label="$stem $mode${*:+ $*}"
echo "$label: povray exit $pov_status; ${picture#"$work/"}$how"
[ -n "${boxes:-}" ] && echo "${boxes//"$work/"/}"
# For looking at the pictures: POV_RENDER_KEEP=DIR keeps each in DIR.
if [ -n "${POV_RENDER_KEEP:-}" ] && [ -f "$work/$stem.png" ]; then
  cp "$work/$stem.png" "$POV_RENDER_KEEP/${label// /.}.png"
fi

if [ "$failed" != 0 ]; then
  echo "kept the run's directory: $tmp"
  exit 1
fi
rm -rf "$tmp"
exit 0

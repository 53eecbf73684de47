#!/usr/bin/env bash
# Every warning the program gives: each goes to stderr as
# "scenecvt: INPUT:LINE: warning: TEXT", names the input as it was opened and
# the line it is about, and nothing of it reaches stdout, in both modes.
#
# The scenes are built here line by line; `line TEXT PHRASE` records that the
# line just added must draw the warning holding PHRASE, `at N PHRASE` one
# about an earlier line N (a mesh's header). A guard at the end checks that
# the phrases cover every warning in src/, so a new one must join them.
# Usage: warnings.sh BIN_DIR
set -u
bin_dir=$(cd "$1" && pwd)
src_dir=$(cd "$(dirname "$0")/../../src" && pwd)
export PATH="$bin_dir:$PATH"
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL $*"
  failed=1
}

new_scene() {  # [OPTION...]: long options for both runs of the scene
  scene=""
  n=0
  wanted=()
  option="$*"
}
declare -A checked=()  # every phrase wanted in any scene
line() {  # TEXT [PHRASE]
  scene+="$1"$'\n'
  n=$((n + 1))
  if [ $# -gt 1 ]; then at $n "$2"; fi
}
at() {  # LINE PHRASE
  wanted+=("$1|$2")
  checked[$2]=1
}
tri() {  # the three vertex lines of a triangle
  line 'Vertex 0:  X:0 Y:0 Z:0'
  line 'Vertex 1:  X:1 Y:0 Z:0'
  line 'Vertex 2:  X:0 Y:1 Z:0'
}

# check NAME: converts the scene in both modes and checks what each run says.
check() {
  local name=$1 mode
  rm -rf "$work/case" && mkdir -p "$work/case/maps"
  printf '%s' "$scene" >"$work/case/maps/scene.asc"
  for mode in plain internal; do
    local args=(maps/scene)
    [ $mode = internal ] && args+=(-i)
    # shellcheck disable=SC2206  # the options are words without blanks
    [ -n "$option" ] && args+=($option)
    (cd "$work/case" && scenecvt "${args[@]}" </dev/null >"$work/stdout" 2>"$work/stderr")
    local status=$?
    [ $status = 0 ] || fail "$name $mode: exit status $status"
    # stdout holds the console text alone.
    if grep -v -E -e '^$' -e '^3D Studio to DKB scene translator$' -e '^Version 1\.1b' \
        -e '^(Input from|Output to|External to|Text Output): +' -e '^Please wait; Processing\.\.\.$' \
        -e '^internal material definition selected$' -e '^Working on: ' \
        -e '^Face expected; vector encountered$' -e '^Normals all cancel \(\?\)$' -e '^No colour in the names? of ' -e '^Cameras: ' "$work/stdout"; then
      fail "$name $mode: the lines above on stdout are no console text"
    fi
    # Every stderr line is a warning that names the input and a line.
    if grep -v -E '^scenecvt: maps/scene\.asc:[1-9][0-9]*: warning: ' "$work/stderr"; then
      fail "$name $mode: the lines above on stderr do not name the input and a line"
    fi
    # Each warning wanted comes once, about its line, and no other comes.
    local want
    for want in "${wanted[@]}"; do
      local at_line=${want%%|*} phrase=${want#*|}
      if ! grep -F -e "scenecvt: maps/scene.asc:$at_line: warning: " "$work/stderr" |
          grep -q -F -e "$phrase"; then
        fail "$name $mode: no warning about line $at_line holding \"$phrase\""
      fi
    done
    local total
    total=$(wc -l <"$work/stderr")
    [ "$total" = ${#wanted[@]} ] ||
      fail "$name $mode: $total warnings, wanted ${#wanted[@]}:"$'\n'"$(cat "$work/stderr")"
    # The POV-Ray output's warnings speak of POV-Ray: DKB only where they say
    # that the output does as the DKB output does.
    case " $option " in
      *" --pov "*)
        if grep -v -e 'as DKB looks through the last' -e 'as from the DKB output' \
            -e 'as the DKB output does not' "$work/stderr" | grep -F DKB; then
          fail "$name $mode: the warnings above blame DKB in the POV-Ray output"
        fi
        ;;
    esac
    cp "$work/stderr" "$work/stderr.$mode"
  done
  cmp -s "$work/stderr.plain" "$work/stderr.internal" ||
    fail "$name: the warnings differ between the modes"
}

# Scene A: names, the camera, lines outside meshes, malformed meshes.
new_scene
line 'Named object: "Cam{1}"' 'holds a brace'
line 'Camera (50.000004mm)'
line 'Position:  X:1 Y:2 Z:3'
line 'Target:  X:1 Y:2 Z:3' 'has no length'
line 'Named object: "Cam{1}"'  # a brace is reported once per name
line 'Vertex 0:  X:0 Y:0 Z:0' 'vertex line outside a mesh'
line 'Face 0:    A:0 B:1 C:2 AB:1 x' 'face line outside a mesh'
line 'Named object: "Box"'
line 'Tri-mesh, Vertices: 4     Faces: 4'
box=$n
tri
line 'Vertex 9:  X:5 Y:5 Z:5' 'vertices; line ignored'
line 'Face 7:    A:0 B:1 C:2 AB:1 x' 'faces; line ignored'
line 'Face 0:    A:0 B:1 C:2 AB:1' 'is empty, but DKB needs an identifier'
line 'Face 1:    A:0 B:1 C:8 AB:1 y' 'has a corner outside the mesh'
line 'Face 2:    A:0 B:1 C:3 AB:1 z'
line 'Face 3:    A:0 B:2 C:1 AB:1 SPHERE' 'is a reserved word of DKB'
at $box 'use a vertex that no vertex line gave'
# Faces 0 and 3 are one triangle both ways round: at each of its vertices the
# normals cancel.
for v in 1 2 3; do at $((box + v)) 'has the zero normal'; done
line 'Tri-mesh, Vertices: 3     Faces: 3'
at $n 'faces of this mesh never came'
tri
line 'Face 0:    A:0 B:1 C:2 AB:1 1abc' 'but a DKB identifier'
line 'Face 2:    A:0 B:1 C:2 AB:1 White' 'is a standard name of'
line 'Tri-mesh, Vertices: 3     Faces: 2'
at $n 'is not complete when the next header comes'
tri
line 'Tri-mesh, Vertices: 3     Faces: 0'
at $n 'has no faces, so it is never complete'
check scene-a

# Scene B: more materials than DKB declares, a mesh open at the end, and
# carriage returns inside lines (one warning, about the first such line).
new_scene
line $'x\ry' 'before its end, which 3D Studio writes only'
line $'Page 3\r\r'
line 'Tri-mesh, Vertices: 3     Faces: 127'
tri
for ((f = 0; f < 126; ++f)); do line "Face $f:    A:0 B:1 C:2 AB:1 m$f"; done
line 'Face 126:    A:0 B:1 C:2 AB:1 m126' 'DKB declares at most'
line 'Named object: "Flat"'
line 'Tri-mesh, Vertices: 3     Faces: 1'
line 'Vertex 0:  X:0 Y:0 Z:0' 'has the zero normal'
line 'Vertex 1:  X:1 Y:1 Z:1' 'has the zero normal'
line 'Vertex 2:  X:2 Y:2 Z:2' 'has the zero normal'
line 'Face 0:    A:0 B:1 C:2 AB:1 m0' 'has no area, so it has no normal'
line 'Tri-mesh, Vertices: 3     Faces: 2'
at $n 'not complete at the end of the input'
tri
line 'Face 0:    A:0 B:1 C:2 AB:1 m0'
check scene-b

# Scene C, in render-ready mode: cameras, lights and the lines of real
# exports that the default mode drops, faces the renderer would refuse, and
# more materials than DKB declares.
new_scene --render-ready
line 'Named object: "Cam"'
line 'Camera (50mm)'
line 'Position:  X:1 Y:2 Z:3'
line 'Target:  X:1 Y:2 Z:3' 'the camera stands on its target'
line 'Camera (-5mm)' "mm cannot be; 3D Studio's"
first_camera=$n  # the camera looked through
line 'Position:  X:0 Y:-10 Z:0'
line 'Target:  X:0 Y:0 Z:0'
line 'Bank angle: 30 degrees'  # rolls the camera just kept
line 'Camera' 'the camera line gives no lens'
line 'Position:  X:0 Y:-10 Z:1e31'
line 'Target:  X:0 Y:0 Z:0' "the camera's position or target is too far out"
line 'Camera (35mm)'
line 'Position:  X:0 Y:-20 Z:5'
line 'Target:  X:0 Y:0 Z:0'
line 'Bank angle: nan degrees' 'bank angle is not a number'
line 'Target:  X:0 Y:0 Z:0' 'target line outside a camera'
line 'Position:  X:0 Y:0 Z:0' 'position line outside a camera or light'
line 'Light color: Red=1 Green=1 Blue=1' 'light color line outside a light'
line 'Direct light'
line 'Position:  X:1e31 Y:0 Z:0'
line 'Light color: Red=1 Green=1 Blue=1' "the light's position is too far out"
line 'Direct light'
line 'Position:  X:5 Y:5 Z:5'
line 'Light color: Red=1e31 Green=1 Blue=1' "the light's colour cannot be written"
line 'Bank angle: 5 degrees' 'bank angle line after no camera'
line 'Direct light'
at $n 'this light has no light color line'
line 'Spotlight to: X:0 Y:0 Z:0' 'a spotlight: DKB lights shine every way'
line 'Position:  X:5 Y:5 Z:5'
line 'Camera (50mm)'
at $n 'this camera has no target line'
line 'Named object: "Box"'
line 'Material:"x"' 'line after no face line of a mesh'
line 'Tri-mesh, Vertices: 4     Faces: 4'
tri
line 'Vertex 3:  X:inf Y:0 Z:0'
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0'
line 'Smoothing:  1, 40' 'is not a number from 1 to 32'
line 'Face 1:    A:0 B:1 C:3 AB:1 BC:1 CA:0' 'which the DKB renderer cannot read'
line 'Face 2:    A:0 B:0 C:1 AB:1 BC:1 CA:0' 'is degenerate as written'
line 'Face 3:    A:0 B:2 C:1 AB:1 BC:1 CA:0'
line 'Tri-mesh, Vertices: 3     Faces: 1'
at $n 'no face of this mesh is left to write'
line 'Vertex 0:  X:1 Y:1 Z:1'
line 'Vertex 1:  X:1 Y:1 Z:1'
line 'Vertex 2:  X:1.00001 Y:1 Z:1'
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0' 'is degenerate as written'
# A triangle and its back in one group: the normals at each vertex cancel.
line 'Tri-mesh, Vertices: 3     Faces: 2'
line 'Vertex 0:  X:0 Y:0 Z:0' 'the normals of the smoothed faces at vertex'
line 'Vertex 1:  X:1 Y:0 Z:0' 'the normals of the smoothed faces at vertex'
line 'Vertex 2:  X:0 Y:1 Z:0' 'the normals of the smoothed faces at vertex'
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0'
line 'Smoothing:  1'
line 'Face 1:    A:0 B:2 C:1 AB:1 BC:1 CA:0'
line 'Smoothing:  1'
# A face whose normal cancels in single precision, though it has an area:
# 3 * 5592405.5 rounds to 16777216.
line 'Tri-mesh, Vertices: 3     Faces: 1'
line 'Vertex 0:  X:0 Y:0 Z:0'
line 'Vertex 1:  X:3 Y:1 Z:0'
line 'Vertex 2:  X:16777216 Y:5592405.5 Z:0'
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0' 'has no normal in single precision'
# The faces without a Material: line above brought the default material,
# the names m0 to m124 fill DKB's declarations, and m125 is one more.
line 'Tri-mesh, Vertices: 3     Faces: 127'
tri
for ((f = 0; f < 127; ++f)); do
  line "Face $f:    A:0 B:1 C:2 AB:1 BC:1 CA:0"
  line "Material:\"m$f\""
  [ $f = 125 ] && at $n "th material: DKB declares at most"
done
# The face at X:16777216 lies farther from the camera than the renderer draws.
at $first_camera 'draws nothing farther than 10000000 from the camera'
check scene-c

# Scene D, for the POV-Ray output of the default mode, which writes each
# camera and light at once: numbers POV-Ray cannot read.
new_scene --pov
line 'Named object: "Cam"'
line 'Camera (50mm)'
line 'Position:  X:1 Y:2 Z:3'
line 'Target:  X:1 Y:2 Z:3' "so POV-Ray's camera would look nowhere"
line 'Camera (35mm)'
line 'Position:  X:inf Y:0 Z:0'
line 'Target:  X:0 Y:0 Z:0' "the camera's position or target is not a finite number"
line 'Camera (50mm)'
line 'Position:  X:0 Y:-10 Z:0'
line 'Target:  X:0 Y:0 Z:0'
line 'Camera (35mm)'  # keeps the last: the console says so
line 'Position:  X:0 Y:-20 Z:0'
line 'Target:  X:0 Y:0 Z:0'
line 'Direct light'
line 'Light color: Red=nan Green=1 Blue=1' "the light's position or colour is not a finite"
line 'Tri-mesh, Vertices: 3     Faces: 1'
line 'Vertex 0:  X:0 Y:1e39 Z:0' 'has a coordinate that is not a finite number, which POV-Ray'
line 'Vertex 1:  X:1 Y:0 Z:0'
line 'Vertex 2:  X:0 Y:1 Z:0'
line 'Face 0:    A:0 B:1 C:2 AB:1 sphere' 'has no area, so it has no normal'  # not a number
for v in 1 2 3; do at $((n - 4 + v)) 'has the zero normal'; done
# A camera that POV-Ray takes: the scene has one (without, a note would say
# so, for the whole input).
line 'Camera (50mm)'
line 'Position:  X:1 Y:-9 Z:3'
line 'Target:  X:0 Y:0 Z:0'
check scene-d

# Scene E: material definitions from a library (--materials) that lacks a
# name the scene uses. The library is a material library of one material,
# "RED": its top chunk (0x3DAA), a material (0xAFFF), its name (0xA000) and
# a texture map (0xA200) of an image (0xA300), which DKB cannot show.
printf '\xaa\x3d\x2b\x00\x00\x00\xff\xaf\x25\x00\x00\x00\x00\xa0\x0a\x00\x00\x00RED\x00' \
  >"$work/library.mli"
printf '\x00\xa2\x15\x00\x00\x00\x00\xa3\x0f\x00\x00\x00WOOD.GIF\x00' >>"$work/library.mli"
new_scene "--render-ready --materials=$work/library.mli"
line 'Named object: "Box"'
line 'Tri-mesh, Vertices: 3     Faces: 2'
tri
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1'
line 'Material:"red"' 'is not shown'  # found in any case
line 'Face 1:    A:0 B:2 C:1 AB:1 BC:1 CA:1'
line 'Material:"BLUE"' 'is not defined in'
check scene-e

# Scene F: the camera looks away from the only mesh.
new_scene --render-ready
line 'Mapped' 'Mapped line outside a mesh'
line 'Named object: "Away"'
line 'Camera (50mm)' 'sees none of the scene'
line 'Position:  X:0 Y:-10 Z:0'
line 'Target:  X:0 Y:-20 Z:0'
line 'Named object: "Box"'
line 'Tri-mesh, Vertices: 3     Faces: 1'
tri
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1'
check scene-f

# Scene G, for the POV-Ray output of the render-ready mode: what it leaves
# out or does not apply, said of POV-Ray.
new_scene --pov --render-ready
line 'Named object: "Cam"'
line 'Camera (50mm)'
line 'Position:  X:0 Y:-10 Z:inf'
line 'Target:  X:0 Y:0 Z:0' "the camera's position or target is not a finite number"
line 'Camera (50mm)'
line 'Position:  X:0 Y:-10 Z:0.000001'
line 'Target:  X:0 Y:-10 Z:0' "so POV-Ray's camera would look nowhere"
line 'Direct light'
line 'Position:  X:5 Y:5 Z:5'
line 'Light color: Red=nan Green=1 Blue=1' "the light's position or colour is not a finite"
line 'Direct light'
line 'Spotlight to: X:0 Y:0 Z:0' 'the POV-Ray output of an ASCII scene does not apply its beam'
line 'Position:  X:5 Y:5 Z:5'
line 'Light color: Red=1 Green=1 Blue=1'
line 'Named object: "Box"'
line 'Tri-mesh, Vertices: 4     Faces: 3'
tri
line 'Vertex 3:  X:3e38 Y:0 Z:0'
line 'Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0'
line 'Face 1:    A:0 B:1 C:3 AB:1 BC:1 CA:0' 'far out of what POV-Ray draws; the face is left out'
line 'Face 2:    A:0 B:0 C:1 AB:1 BC:1 CA:0' 'decimals, the precision of this mode for either'
check scene-g

# Checked by command_lines.sh, where the main output is a pipe.
checked['the main output is no file that can be rewritten']=1

# The guard: every phrase stands in src/, and there are as many warnings in
# src/ as phrases.
phrases=("${!checked[@]}")
for phrase in "${phrases[@]}"; do
  grep -r -q -F --include='*.cpp' -e "$phrase" "$src_dir" || fail "guard: \"$phrase\" is in no warning of src/"
done
# The binary reader's warnings are checked by its unit tests, on binary files.
calls=$(grep -r -o -E --include='*.cpp' '\bWarn\(' "$src_dir" | grep -v '/binary/' |
  grep -v -c '/run/messages\.cpp:')
[ "$calls" = ${#phrases[@]} ] ||
  fail "guard: src/ has $calls calls of Warn but ${#phrases[@]} warnings are checked here; add the new one"

[ $failed = 0 ] && echo "all warning checks passed"
exit $failed

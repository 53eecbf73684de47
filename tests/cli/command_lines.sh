#!/usr/bin/env bash
# Command lines of the real binary, one per row of the table below: the long
# options and where they stand, usage errors that say what was wrong, outfiles
# that would overwrite a scene or that name a folder, several scenes into an
# output folder, inputs whose extension is in upper case, inputs that hold no
# scene, the geometry warnings, and --quiet.
#
# Each row runs in a fresh folder holding the files of its second column and
# checks the exit status, the entries the run created (exactly those), that
# no file it started with changed, and what stderr and stdout hold.
# Usage: command_lines.sh BIN_DIR
set -u
bin_dir=$(cd "$1" && pwd)
src_dir=$(cd "$(dirname "$0")/../.." && pwd)
export PATH="$bin_dir:$PATH"
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL $*"
  failed=1
}

# The fixture files, by kind: NAME=KIND in the table (a NAME alone is a
# scene, a NAME ending in / a folder); NAME@TARGET is a symbolic link to
# TARGET (as ln -s writes it), NAME%FILE a second name of FILE (ln).
mkdir "$work/kinds"
cp "$src_dir/examples/scene.asc" "$work/kinds/scene"
: >"$work/kinds/empty"
# A text whose lines start with the letters that select the scene lines'
# handlers (T a mesh header, F a face, V a vertex, D a light, C a camera...),
# but never with the words of a scene line.
printf '%s\n' '# Scenes' '' 'This is 3 of 1 set of exports of 3D Studio, converted for DKB.' \
  'For each face, see below.' 'Vertices first.' 'Do not edit them.' 'Look at the pictures.' \
  'Put them beside the renderer.' 'Cut long lines. The end.' >"$work/kinds/text"
# The start of a binary 3D Studio file: the main chunk (0x4D4D) and its length,
# the version chunk (0x0002), the editor chunk (0x3D3D).
printf 'MM\x2a\x00\x00\x00\x02\x00\x0a\x00\x00\x00\x03\x00\x00\x00=\x3d\x10\x00\x00\x00' \
  >"$work/kinds/3ds"
# A whole binary scene: the fork of the binary corpus.
cp "$src_dir/tests/corpus/3ds/brender-fork.3ds" "$work/kinds/3dsfull"
# A binary scene of one triangle without a keyframer (written by make_3ds).
printf '%b' '\x4d\x4d\x74\x00\x00\x00\x02\x00\x0a\x00\x00\x00\x03\x00\x00\x00\x3d\x3d\x64\x00' \
  '\x00\x00\x3e\x3d\x0a\x00\x00\x00\x03\x00\x00\x00\x00\x01\x0a\x00\x00\x00\x00\x00\x80\x3f' \
  '\x00\x40\x4a\x00\x00\x00\x54\x00\x00\x41\x42\x00\x00\x00\x10\x41\x2c\x00\x00\x00\x03\x00' \
  '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00' \
  '\x00\x00\x00\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x20\x41\x10\x00\x00\x00\x01\x00' \
  '\x00\x00\x01\x00\x02\x00\x00\x00' >"$work/kinds/nokf"
# One face whose corners lie on a line: no face normal, and none at its vertices.
printf '%s\n' 'Named object: "Flat"' 'Tri-mesh, Vertices: 3     Faces: 1' \
  'Vertex 0:  X:0 Y:0 Z:0' 'Vertex 1:  X:1 Y:1 Z:1' 'Vertex 2:  X:2 Y:2 Z:2' \
  'Face 0:    A:0 B:1 C:2 AB:1 Steel' >"$work/kinds/flat"
# One triangle of one material, no camera and no light.
printf '%s\n' 'Named object: "Tri"' 'Tri-mesh, Vertices: 3     Faces: 1' \
  'Vertex 0:  X:0 Y:0 Z:0' 'Vertex 1:  X:1 Y:0 Z:0' 'Vertex 2:  X:0 Y:1 Z:0' \
  'Face 0:    A:0 B:1 C:2 AB:1 Steel' >"$work/kinds/tri"
# The text, then a scene: what the text drew comes when the scene does.
cat "$work/kinds/text" "$work/kinds/flat" >"$work/kinds/text-scene"
# A negative face count fails as exhausted memory for the face normals (its
# console line and status 2), and its error says why.
printf '%s\n' 'Named object: "Big"' 'Tri-mesh, Vertices: 3     Faces: -5' >"$work/kinds/neg"

# Lists the entries below the current folder, folders with a final /.
entries() {
  find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort
}

# holds NAME WHAT WANTED GOT: GOT holds every " ;; "-separated part of WANTED;
# "-" wants GOT empty, "=TEXT" wants it to be exactly TEXT and a line end ("="
# alone: empty).
holds() {
  local name=$1 what=$2 wanted=$3 got=$4
  case $wanted in
    -) [ -z "$got" ] || fail "$name: $what is not empty:"$'\n'"$got" ;;
    =) [ -z "$got" ] || fail "$name: $what is not empty:"$'\n'"$got" ;;
    =*) [ "$got" = "${wanted#=}"$'\n' ] || fail "$name: $what is not \"${wanted#=}\":"$'\n'"$got" ;;
    *)
      local part rest=$wanted
      while [ -n "$rest" ]; do
        part=${rest%% ;; *}
        [ "$part" = "$rest" ] && rest="" || rest=${rest#* ;; }
        case $got in
          *"$part"*) ;;
          *) fail "$name: $what lacks \"$part\":"$'\n'"$got" ;;
        esac
      done
      ;;
  esac
}

# row NAME FILES ARGS STATUS CREATED STDERR STDOUT (see the table).
row() {
  local name=$1 files=$2 args=$3 want_status=$4 created=$5 want_err=$6 want_out=$7
  local dir=$work/run spec file kind
  rm -rf "$dir" && mkdir "$dir"
  for spec in $files; do
    case $spec in
      *@*) mkdir -p "$(dirname "$dir/${spec%%@*}")" && ln -s "${spec#*@}" "$dir/${spec%%@*}"; continue ;;
      *%*) mkdir -p "$(dirname "$dir/${spec%%\%*}")" && ln "$dir/${spec#*%}" "$dir/${spec%%\%*}"; continue ;;
    esac
    file=${spec%%=*}
    kind=scene
    [ "$file" != "$spec" ] && kind=${spec#*=}
    if [ "${file%/}" != "$file" ]; then
      mkdir -p "$dir/$file"
    else
      mkdir -p "$(dirname "$dir/$file")"
      cp "$work/kinds/$kind" "$dir/$file"
    fi
  done
  local before
  before=$(cd "$dir" && entries)
  (cd "$dir" && find . -type f -exec md5sum {} + | LC_ALL=C sort) >"$work/sums"
  local argv=()
  read -r -a argv <<<"$args"
  (cd "$dir" && scenecvt "${argv[@]}" </dev/null >"$work/stdout" 2>"$work/stderr")
  local status=$?
  [ "$status" = "$want_status" ] || fail "$name: exit status $status, wanted $want_status"
  local want_entries got_entries
  want_entries=$( { printf '%s\n' "$before"; eval "printf '%s\n' $created"; } | grep -v '^$' |
                    LC_ALL=C sort -u)
  got_entries=$(cd "$dir" && entries)
  [ "$got_entries" = "$want_entries" ] ||
    fail "$name: entries after the run differ:"$'\n'"$(diff <(echo "$want_entries") <(echo "$got_entries"))"
  (cd "$dir" && md5sum --quiet -c "$work/sums" >/dev/null 2>&1) ||
    fail "$name: a file the run started with has changed"
  local err out
  err=$(cat "$work/stderr"; echo x)
  out=$(cat "$work/stdout"; echo x)
  holds "$name" stderr "$want_err" "${err%x}"
  [ "$want_out" = - ] || holds "$name" stdout "$want_out" "${out%x}"
}

# The table. Columns, separated by "|":
#   NAME | FILES the folder holds | ARGS | STATUS | CREATED (brace patterns, may
#   be empty) | STDERR holds ("-": empty) | STDOUT holds ("-": anything)
# Parts of STDERR and STDOUT are separated by " ;; "; "=TEXT" is the exact text.
sum0='Scenes: 2, objects: 6, triangles: 12, warnings: 0, failures: 0'
while IFS='|' read -r name files args status created err out; do
  trim() { local t=$1; t=${t#"${t%%[! ]*}"}; printf '%s' "${t%"${t##*[! ]}"}"; }
  name=$(trim "$name")
  case $name in '' | '#'*) continue ;; esac
  row "$name" "$(trim "$files")" "$(trim "$args")" "$(trim "$status")" "$(trim "$created")" \
    "$(trim "$err")" "$(trim "$out")"
done <<EOF
# Long options anywhere, the short forms alone, usage errors that say what was wrong.
help-short        | scene.asc             | -h                       | 0 |                              | -   | Usage: ;; --output-dir DIR
version-short     | scene.asc             | -V                       | 0 |                              | -   | scenecvt 1.1b ;; by the scenecvt developers
version-long      | scene.asc             | --version                | 0 |                              | -   | scenecvt 1.1b
inline-last       | scene.asc             | scene --inline           | 0 | scene.{dat,txt}              | -   | internal material definition selected
inline-first      | scene.asc             | --inline scene           | 0 | scene.{dat,txt}              | -   | internal material definition selected
unknown-long      | scene.asc             | scene --frobnicate       | 1 |                              | scenecvt: error: unknown option --frobnicate ;; Try 'scenecvt --help' | Usage:  scenecvt infile[.ASC] [outfile[.DAT]]
no-argument       | scene.asc             |                          | 1 |                              | scenecvt: error: no input file given ;; Try 'scenecvt --help' | Usage:
third-not-option  | scene.asc             | scene out extra          | 1 |                              | the third argument "extra" is no option ;; scenecvt -o DIR FILE... ;; Try 'scenecvt --help' | Usage:
four-arguments    | scene.asc             | scene out -i extra       | 1 |                              | 4 arguments, but at most three are read ;; Try 'scenecvt --help' | Usage:
option-first      | scene.asc             | -i scene                 | 1 |                              | scenecvt: -i.asc: error: cannot open: No such file or directory (the input comes first; options go after the file names) | Cannot open input file -i.asc!
output-dir-alone  | scene.asc             | scene --output-dir       | 1 |                              | scenecvt: error: --output-dir needs a folder | Usage:
output-dir-twice  | scene.asc             | --output-dir x --output-dir=y scene | 1 |                   | scenecvt: error: the output folder is given twice | Usage:
both-folders      | scene.asc             | --output-dir x -o y scene | 1 |                             | scenecvt: error: the output folder is given twice (--output-dir and -o) | Usage:
o-twice           | scene.asc             | -o x -o y scene          | 1 |                              | scenecvt: error: the output folder is given twice | Usage:
o-without-folder  | scene.asc             | scene out extra -o       | 1 |                              | scenecvt: error: -o needs a folder | Usage:
# An existing scene is never an outfile; a new .asc name still is (form 3).
two-scenes        | a.asc b.asc           | a.asc b.asc              | 1 |                              | scenecvt: error: output file b.asc is an existing 3D Studio scene, which would be overwritten; nothing written (to convert several scenes, name an output folder: scenecvt -o DIR a.asc b.asc) | -
upper-scene       | a.asc B.ASC           | a B.ASC -i               | 1 |                              | output file B.ASC is an existing 3D Studio scene | -
new-asc-outfile   | a.asc                 | a new.asc                | 0 | new.{asc,inc,txt}            | -   | Output to:   new.asc
outfile-stem      | a.asc b.asc           | a b                      | 0 | b.{dat,inc,txt}              | -   | Output to:   b.dat
# An outfile that ends in a separator or names a folder gets the outputs inside.
into-slash        | maps/scene.asc out/   | maps/scene out/          | 0 | out/scene.{dat,inc,txt}      | -   | Output to:   out/scene.dat ;; External to: out/scene.inc
into-folder       | maps/scene.asc out/   | maps/scene out           | 0 | out/scene.{dat,inc,txt}      | -   | Output to:   out/scene.dat
into-folder-i     | maps/scene.asc out/   | maps/scene out -i        | 0 | out/scene.{dat,txt}          | -   | Output to:   out/scene.dat ;; Text Output: out/scene.txt
into-dot          | maps/scene.asc        | maps/scene .             | 0 | scene.{dat,inc,txt}          | -   | Output to:   ./scene.dat
into-missing      | scene.asc             | scene out/               | 1 |                              | scenecvt: out/scene.dat: error: cannot create: No such file or directory | Cannot create output file out/scene.dat!
dos-folder        | scene.asc             | scene /proc              | 1 |                              | scenecvt: /proc/scene.dat: error: cannot create | Cannot create output file /proc/scene.dat!
dos-option-i      | scene.asc             | scene /i                 | 0 | scene.{dat,txt}              | -   | internal material definition selected
dos-no-folder     | scene.asc             | scene /no-such-folder    | 0 | scene.{dat,inc,txt}          | -   | Output to:   scene.dat
# "\" separates folders as "/" does, in every form and in batches.
backslash-folder  | r.asc a/              | r a\                     | 0 | a/r.{dat,inc,txt}            | -   | Output to:   a/r.dat ;; External to: a/r.inc
backslash-input   | maps/r.asc            | maps\r                   | 0 | r.{dat,inc,txt}              | -   | Input from:  maps/r.asc
backslash-batch   | maps/r.asc            | -o out\ maps\r           | 0 | out/ out/r.{dat,inc,txt}     | -   | Input from:  maps/r.asc ;; Output to:   out/r.dat
backslash-deep    | r.asc                 | --output-dir=new\deep r  | 0 | new/ new/deep/ new/deep/r.{dat,inc,txt} | - | Output to:   new/deep/r.dat
backslash-dos     | r.asc                 | r /x\y                   | 1 |                              | scenecvt: /x/y.dat: error: cannot create | Cannot create output file /x/y.dat!
# The POV-Ray include line names the .inc written, or says why POV-Ray cannot open it.
pov-non-ascii     | scene.asc             | scene né --pov           | 0 | né.{pov,txt} né-pov.inc     | =scenecvt: né-pov.inc: warning: POV-Ray reads the characters of a file name beyond ASCII as blanks, so it cannot open this one: use an output name of ASCII characters, or -i | -
pov-non-ascii-i   | scene.asc             | scene né --pov -i        | 0 | né.{pov,txt}                 | -   | -
# Several scenes into an output folder.
batch-o           | a.asc b.asc           | -o out a.asc b.asc       | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | Output to:   out/a.dat ;; Output to:   out/b.dat ;; $sum0
batch-long        | a.asc b.asc           | --output-dir out a b     | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | $sum0
batch-long-equals | a.asc b.asc           | a --output-dir=out b     | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | $sum0
batch-o-last      | a.asc b.asc           | a.asc b.asc -o out       | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | $sum0
batch-o-middle    | scene.asc             | scene -o out             | 0 | out/ out/scene.{dat,inc,txt} | -   | Scenes: 1, objects: 3, triangles: 6, warnings: 0, failures: 0
batch-internal    | a.asc b.asc           | -o out a -i b            | 0 | out/ out/{a,b}.{dat,txt}     | -   | internal material definition selected
batch-deep        | a.asc                 | -o new/deep a            | 0 | new/ new/deep/ new/deep/a.{dat,inc,txt} | - | Output to:   new/deep/a.dat
batch-existing    | a.asc out/            | -o out a                 | 0 | out/a.{dat,inc,txt}          | -   | Output to:   out/a.dat
batch-go-on       | a.asc b.asc           | -o out a missing b       | 1 | out/ out/{a,b}.{dat,inc,txt} | scenecvt: missing.asc: error: cannot open: No such file or directory | Cannot open input file missing.asc! ;; Scenes: 3, objects: 6, triangles: 12, warnings: 0, failures: 1
batch-worst       | neg.asc=neg a.asc     | -o out neg a missing     | 2 | out/ out/{a,neg}.{dat,inc,txt} | scenecvt: neg.asc:2: error: the mesh header gives -5 faces, but a count cannot be negative | Insufficient memory for face normals. ;; Scenes: 3, objects: 4, triangles: 6, warnings: 0, failures: 2
batch-warnings    | flat.asc=flat a.asc   | -o out flat a            | 0 | out/ out/{a,flat}.{dat,inc,txt} | scenecvt: flat.asc:6: warning: face 0 | Scenes: 2, objects: 4, triangles: 7, warnings: 4, failures: 0
batch-file-warning | a_scene_whose_name_is_longer_than_dkb_reads.asc a.asc | --render-ready -o out a_scene_whose_name_is_longer_than_dkb_reads a | 0 | out/ out/{a,a_scene_whose_name_is_longer_than_dkb_reads}.{dat,inc,txt} | scenecvt: out/a_scene_whose_name_is_longer_than_dkb_reads.inc: warning: DKB's INCLUDE takes a name of at most 39 characters | Scenes: 2, objects: 6, triangles: 12, warnings: 1, failures: 0
batch-same-stem   | scene.asc maps/scene.asc | -o out scene maps/scene | 1 |                            | scenecvt: error: the inputs scene.asc and maps/scene.asc would both be converted into out/scene.* (names are compared in any case, as on DOS); nothing written | -
batch-same-case   | a.asc A.ASC           | -o out a.asc A.ASC       | 1 |                              | the inputs a.asc and A.ASC would both be converted into out/a.* | -
batch-same-input  | a.asc                 | -o out a a.asc           | 1 |                              | the inputs a.asc and a.asc would both | -
batch-same-dots   | my.a.asc my.b.asc     | -o out my.a.asc my.b.asc | 1 |                              | would both be converted into out/my.* | -
batch-no-input    | a.asc                 | --output-dir out -i      | 1 |                              | scenecvt: error: no input file given | Usage:
batch-dash-input  | a.asc -b.asc          | -o out a.asc -b.asc      | 1 |                              | scenecvt: error: unknown option -b.asc (with an output folder every argument is an input but -i); to convert a file of this name, write it with its folder: ./-b.asc ;; Try 'scenecvt --help' | Usage:
batch-dash-named  | a.asc -b.asc          | -o out a.asc ./-b.asc    | 0 | out/ out/{a,-b}.{dat,inc,txt} | -  | Scenes: 2, objects: 6, triangles: 12, warnings: 0, failures: 0
batch-dir-is-file | a.asc b.asc           | -o a.asc b               | 1 |                              | scenecvt: a.asc: error: cannot create the output folder | -
batch-input-is-output | a.dat             | -o . a.dat               | 1 |                              | scenecvt: error: output file ./a.dat is the input file; nothing written | Scenes: 1, objects: 0, triangles: 0, warnings: 0, failures: 1
# Outputs are told from scenes and from the batch's inputs by the file they are, through links.
link-to-scene     | in.asc other.asc out.dat@other.asc | in out | 1 |                           | scenecvt: error: output file out.dat is a link to the 3D Studio scene ;; /other.asc, which would be overwritten; nothing written | -
link-in-folder    | in.asc other.asc d/in.txt@../other.asc | in d/ | 1 |                         | scenecvt: error: text output file d/in.txt is a link to the 3D Studio scene | -
batch-link-scene  | in.asc other.asc d/in.txt@../other.asc | -o d in.asc | 1 |                   | scenecvt: error: text output file d/in.txt is a link to the 3D Studio scene | -
batch-link-input  | a.asc d/a.txt b.asc@d/a.txt | -o d a.asc b.asc | 1 |                           | scenecvt: error: text output file d/a.txt is the input b.asc of this batch, which converting a.asc would overwrite before it is read; nothing written | -
batch-later-input | a.asc b.asc d/b.dat@../a.asc | -o d a.asc b.asc | 1 |                          | scenecvt: error: output file d/b.dat is a link to the 3D Studio scene | -
batch-hard-link   | a.asc d/a.txt two.asc%d/a.txt | -o d a.asc two.asc | 1 |                        | scenecvt: error: text output file d/a.txt is the input two.asc of this batch | -
own-link          | in.asc out.inc@in.asc | in out           | 1 |                              | scenecvt: error: include output file out.inc is the input file; nothing written | -
# "-o" names a folder only where the command line is none of the four forms.
legacy-o-option   | scene.asc             | scene out -o             | 0 | out.{dat,inc,txt}            | -   | Output to:   out.dat
legacy-o-infile   | -i.asc                | -i -o -i                 | 0 | -o.{dat,txt}                 | scenecvt: -o.dat: warning: the outfile "-o" starts with "-" | Input from:  -i.asc ;; Output to:   -o.dat
legacy-o-two      | scene.asc             | -o out                   | 1 |                              | scenecvt: -o.asc: error: cannot open | Cannot open input file -o.asc!
# "-q" is --quiet where it changes no file a command line of the four forms
# names; elsewhere it keeps its place, and an outfile starting with "-" says
# how it was read.
q-option          | scene.asc             | scene -q                 | 0 | scene.{dat,inc,txt}          | -   | =
q-option-outfile  | scene.asc             | scene out -q             | 0 | out.{dat,inc,txt}            | -   | =
q-option-dos      | scene.asc out/        | scene out -q             | 0 | out/scene.{dat,inc,txt}      | -   | =
q-first-of-four   | scene.asc             | -q scene out -i          | 0 | out.{dat,txt}                | -   | =
q-fourth          | scene.asc             | scene out -i -q          | 0 | out.{dat,txt}                | -   | =
q-middle          | scene.asc             | scene -q out             | 0 | out.{dat,inc,txt}            | -   | =
q-with-long       | scene.asc             | -q --pov scene out -i    | 0 | out.{pov,txt}                | -   | =
q-batch           | a.asc b.asc           | -o out -q a b            | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | =
q-batch-last      | a.asc b.asc           | a b -o out -q            | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | =
q-failure         | scene.asc             | scene out/ -q            | 1 |                              | cannot create | =Cannot create output file out/scene.dat!
q-outfile         | scene.asc             | scene -q -i              | 0 | -q.{dat,txt}                 | =scenecvt: -q.dat: warning: the outfile "-q" starts with "-" as an option does, but as the second of three arguments it names the outputs (the third is the option); to mean it as an option, give its long form (--inline, --quiet), and to mean the name, type ./-q | Output to:   -q.dat
q-outfile-option  | scene.asc             | scene -q -q              | 0 | -q.{dat,inc,txt}             | the outfile "-q" starts with "-" | =
q-infile          | scene.asc             | -q scene                 | 1 |                              | scenecvt: -q.asc: error: cannot open: No such file or directory (the input comes first; options go after the file names) | Cannot open input file -q.asc!
q-infile-there    | -q.asc                | -q                       | 0 | -q.{dat,inc,txt}             | -   | Input from:  -q.asc
dash-outfile      | scene.asc             | scene -x -i              | 0 | -x.{dat,txt}                 | scenecvt: -x.dat: warning: the outfile "-x" starts with "-" | Output to:   -x.dat
dot-dash-outfile  | scene.asc             | scene ./-q -i            | 0 | -q.{dat,txt}                 | -   | Output to:   ./-q.dat
# The extension of an input in any case; a hint where only the name's case differs.
upper-extension   | scene.ASC             | scene                    | 0 | scene.{dat,inc,txt}          | -   | Input from:  scene.ASC
mixed-extension   | maps/scene.Asc        | maps/scene               | 0 | scene.{dat,inc,txt}          | -   | Input from:  maps/scene.Asc
upper-first       | scene.aSc scene.ASC   | scene                    | 0 | scene.{dat,inc,txt}          | -   | Input from:  scene.ASC
exact-first       | scene.asc scene.ASC=flat | scene                 | 0 | scene.{dat,inc,txt}          | -   | Input from:  scene.asc
upper-warnings    | scene.ASC=flat        | scene                    | 0 | scene.{dat,inc,txt}          | scenecvt: scene.ASC:6: warning: face 0 of mesh "Flat" | Input from:  scene.ASC
upper-batch       | scene.ASC             | -o out scene             | 0 | out/ out/scene.{dat,inc,txt} | -   | Input from:  scene.ASC ;; Output to:   out/scene.dat
upper-name        | SCENE.ASC             | scene                    | 1 |                              | scenecvt: scene.asc: error: cannot open: No such file or directory (SCENE.ASC is there: names differ in case here) | Cannot open input file scene.asc!
typed-extension   | scene.ASC             | scene.asc                | 1 |                              | (scene.ASC is there: names differ in case here) | Cannot open input file scene.asc!
# Inputs that hold no line of a 3D Studio ASCII scene.
empty-input       | empty.asc=empty       | empty                    | 0 | empty.{dat,inc,txt}          | =scenecvt: empty.asc: warning: no line of a 3D Studio ASCII scene was found ("Named object:", "Tri-mesh,", "Vertex", "Face"...); the outputs hold no object | -
text-input        | README.md=text        | README.md                | 0 | README.{dat,inc,txt}         | =scenecvt: README.md: warning: no line of a 3D Studio ASCII scene was found ("Named object:", "Tri-mesh,", "Vertex", "Face"...); the outputs hold no object | -
text-then-scene   | notes.asc=text-scene  | notes                    | 0 | notes.{dat,inc,txt}          | scenecvt: notes.asc:4: warning: material name "" is empty ;; scenecvt: notes.asc:3: warning: 1 faces of this mesh use a vertex that no vertex line gave ;; scenecvt: notes.asc:5: warning: vertex line outside a mesh ;; notes.asc:15: warning: face 0 of mesh "Flat" has no area | Working on: "Flat"
# A binary file cut short: read as far as it goes, the damage named, status 1.
binary-input      | model.3ds=3ds         | model.3ds                | 1 | model.{dat,inc,txt}          | scenecvt: model.3ds: byte 0: error: chunk 0x4D4D (scene) claims 42 bytes, but the file ends 22 bytes after its start; it is read up to there | -
# The kind of input is its first chunk's, whatever its name; without an
# extension, scene.asc comes first, then scene.3ds and scene.prj in any case.
binary-lookup     | FORK.3DS=3dsfull      | FORK                     | 0 | FORK.{dat,inc,txt}           | -   | Input from:  FORK.3DS ;; Working on: "fork"
binary-lookup-prj | city.PRJ=3dsfull      | city                     | 0 | city.{dat,inc,txt}           | -   | Input from:  city.PRJ
binary-project    | city.prj=3dsfull      | city --pov               | 0 | city.{pov,txt} city-pov.inc  | -   | Input from:  city.prj
asc-first         | fork.asc fork.3ds=3dsfull | fork                 | 0 | fork.{dat,inc,txt}           | -   | Input from:  fork.asc
binary-named-asc  | fork.asc=3dsfull      | fork                     | 0 | fork.{dat,inc,txt}           | -   | Working on: "fork" ;; Working on: "Light01"
ascii-named-3ds   | scene.3ds             | scene.3ds                | 0 | scene.{dat,inc,txt}          | -   | Input from:  scene.3ds
binary-outfile    | scene.asc other.3ds=3dsfull | scene other.3ds    | 1 |                              | is an existing 3D Studio scene, which would be overwritten | -
binary-batch      | a.asc b.3ds=3dsfull   | -o out a b.3ds           | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | Scenes: 2
# A library's materials and a choice of camera ask for the render-ready mode.
camera-implies    | scene.asc             | scene --camera auto      | 0 | scene.{dat,inc,txt}          | -   | Working on: "Pyramid"
materials-no-file | scene.asc             | scene --materials none.prj | 1 |                            | scenecvt: none.prj: error: cannot open the material library: No such file or directory | -
# --frame N and --animation: their usage errors, and the scenes that have no frames.
frame-no-number   | scene.asc             | scene --frame ten        | 1 |                              | scenecvt: error: --frame needs the number of a frame of the keyframer, such as --frame 120 ;; Try 'scenecvt --help' | Usage:
frame-alone       | scene.asc             | scene --frame            | 1 |                              | scenecvt: error: --frame needs the number of a frame | Usage:
animation-dkb     | scene.asc             | scene --animation        | 1 |                              | scenecvt: error: --animation writes a POV-Ray animation: add --pov (DKB has no animation; --frame N writes one frame for it) | Usage:
frame-animation   | scene.asc             | scene --pov --animation --frame=3 | 1 |                     | scenecvt: error: --frame and --animation exclude each other | Usage:
frame-binary      | fork.3ds=3dsfull      | fork.3ds --frame=12.5    | 0 | fork.{dat,inc,txt}           | -   | Frame 12.5 of the keyframer's 0 to 30 ;; Working on: "fork"
frame-outside     | fork.3ds=3dsfull      | fork.3ds --frame 99      | 0 | fork.{dat,inc,txt}           | =scenecvt: fork.3ds: warning: frame 99 lies outside the keyframer's frames 0 to 30; its tracks are followed there all the same (each holds its first or last key, or comes round where it repeats) | Frame 99 of the keyframer's 0 to 30
frame-ascii       | scene.asc             | scene --frame 12         | 0 | scene.{dat,inc,txt}          | =scenecvt: scene.asc: warning: an ASCII scene has no keyframer, so it has no frames: --frame writes the scene | -
frame-no-keyframer | tri.3ds=nokf         | tri.3ds --frame 4        | 0 | tri.{dat,inc,txt}            | =scenecvt: tri.3ds: warning: the file has no keyframer (chunk 0xB000), so it has no frames: --frame 4 writes the editor's scene | Working on: "T"
animation-binary  | fork.3ds=3dsfull      | fork.3ds --pov --animation | 0 | fork.{pov,txt} fork-pov.inc | -  | Animation of frames 0 to 30; POV-Ray renders each with: povray +Ifork.pov +KFI0 +KFF30
animation-ascii   | scene.asc             | --animation scene --pov  | 0 | scene.{pov,txt} scene-pov.inc | =scenecvt: scene.asc: warning: an ASCII scene has no keyframer, so it has no frames: --animation writes the scene | -
animation-no-keyframer | tri.3ds=nokf     | tri.3ds --pov --animation | 0 | tri.{pov,txt} tri-pov.inc   | =scenecvt: tri.3ds: warning: the file has no keyframer (chunk 0xB000), so it has no frames: --animation writes the editor's scene as its only frame, 0 | Animation of frames 0 to 0
animation-batch   | a.3ds=3dsfull b.asc   | -o out a.3ds b --pov --animation | 0 | out/ out/{a,b}.{pov,txt} out/{a,b}-pov.inc | scenecvt: b.asc: warning: an ASCII scene has no keyframer | Animation of frames 0 to 30 ;; Scenes: 2
# The geometry messages name the file, the line, the mesh and the face or vertex.
geometry          | flat.asc=flat         | flat                     | 0 | flat.{dat,inc,txt}           | scenecvt: flat.asc:6: warning: face 0 of mesh "Flat" has no area, so it has no normal ("Face expected; vector encountered") ;; scenecvt: flat.asc:3: warning: vertex 0 of mesh "Flat" has the zero normal: no face written uses it, or the normals of its faces cancel ("Normals all cancel (?)") ;; flat.asc:4: warning: vertex 1 ;; flat.asc:5: warning: vertex 2 | Face expected; vector encountered ;; Normals all cancel (?)
# The POV-Ray output's declarations have a name of their own.
pov-names         | scene.asc             | --pov scene              | 0 | scene.{pov,txt} scene-pov.inc | - | Output to:   scene.pov ;; External to: scene-pov.inc
pov-outfile       | scene.asc             | scene out.x --pov        | 0 | out.{x,txt} out-pov.inc      | -   | External to: out-pov.inc
pov-folder        | scene.asc out/        | --pov scene out          | 0 | out/scene.{pov,txt} out/scene-pov.inc | - | External to: out/scene-pov.inc
pov-batch         | a.asc b.asc           | --pov -o out a b         | 0 | out/ out/{a,b}.{pov,txt} out/{a,b}-pov.inc | - | External to: out/b-pov.inc
# Without a camera POV-Ray looks from the origin: the default mode says so.
pov-no-camera     | tri.asc=tri           | --pov tri                | 0 | tri.{pov,txt} tri-pov.inc    | =scenecvt: tri.asc: warning: the scene has no camera, so POV-Ray looks through its own, which stands at the origin and looks along +z, mostly from inside the objects or past them; --render-ready adds a camera that frames the scene | -
pov-ready-camera  | tri.asc=tri           | --pov --render-ready tri | 0 | tri.{pov,txt} tri-pov.inc    | -   | -
dkb-no-camera     | tri.asc=tri           | tri                      | 0 | tri.{dat,inc,txt}            | -   | -
# --quiet: no console text but the lines that report a failure.
quiet             | scene.asc             | --quiet scene            | 0 | scene.{dat,inc,txt}          | -   | =
quiet-internal    | scene.asc             | scene -i --quiet         | 0 | scene.{dat,txt}              | -   | =
quiet-geometry    | flat.asc=flat         | --quiet flat             | 0 | flat.{dat,inc,txt}           | flat.asc:6: warning: face 0 | =
quiet-batch       | a.asc b.asc           | --quiet -o out a b       | 0 | out/ out/{a,b}.{dat,inc,txt} | -   | =
quiet-missing     | scene.asc             | --quiet missing          | 1 |                              | scenecvt: missing.asc: error: cannot open | =Cannot open input file missing.asc!
quiet-memory      | neg.asc=neg           | --quiet neg              | 2 | neg.{dat,inc,txt}            | scenecvt: neg.asc:2: error: the mesh header gives -5 faces, but a count cannot be negative; the conversion stops here (correct the count in the header) | =Insufficient memory for face normals.
quiet-usage       | scene.asc             | --quiet a b c            | 1 |                              | the third argument "c" is no option | =Usage:  scenecvt infile[.ASC] [outfile[.DAT]]
quiet-create      | scene.asc             | --quiet scene out/       | 1 |                              | cannot create | =Cannot create output file out/scene.dat!
EOF

# Each scene of a batch is converted as a run of its own: its outputs are
# byte for byte those of "scenecvt NAME out/NAME" (and "-i"), whatever came
# before it. (The .dat names its .inc as created, folder and all.)
for mode in plain internal; do
  rm -rf "$work/run" && mkdir -p "$work/run/one/out"
  for n in flat neg scene; do cp "$work/kinds/$n" "$work/run/$n.asc"; done
  opt=()
  [ $mode = internal ] && opt=(-i)
  (cd "$work/run" && scenecvt -o out flat neg scene "${opt[@]}" >/dev/null 2>&1)
  for n in flat neg scene; do
    (cd "$work/run/one" && scenecvt "../$n" "out/$n" "${opt[@]}" >/dev/null 2>&1)
  done
  [ "$(ls "$work/run/out")" = "$(ls "$work/run/one/out")" ] ||
    fail "batch $mode: the outputs are not those of the runs of their own"
  for f in "$work/run/one/out/"*; do
    cmp -s "$f" "$work/run/out/$(basename "$f")" ||
      fail "batch $mode: out/$(basename "$f") differs from the output of a run of its own"
  done
done

# The two formats of one scene in one folder: each run leaves the files of
# the other as a run alone writes them (the .txt, which both write, is the
# same), in silence.
for mode in plain internal; do
  opt=()
  [ $mode = internal ] && opt=(-i)
  rm -rf "$work/run" && mkdir -p "$work/run/both" "$work/run/dkb" "$work/run/pov"
  for d in both dkb pov; do cp "$work/kinds/scene" "$work/run/$d/scene.asc"; done
  (cd "$work/run/dkb" && scenecvt scene "${opt[@]}" >/dev/null 2>&1)
  (cd "$work/run/pov" && scenecvt --pov scene "${opt[@]}" >/dev/null 2>&1)
  # Without --pov, with it, and without it again: after the second run the
  # DKB files must be those of the first, after the third the POV-Ray files
  # those of the second.
  ran=""
  for step in dkb pov dkb; do
    flag=()
    [ $step = pov ] && flag=(--pov)
    (cd "$work/run/both" && scenecvt "${flag[@]}" scene "${opt[@]}" >/dev/null 2>"$work/stderr")
    [ -s "$work/stderr" ] && fail "both formats $mode, a $step run: $(cat "$work/stderr")"
    ran="$ran $step"
    for format in dkb pov; do
      case $ran in *$format*) ;; *) continue ;; esac
      for f in "$work/run/$format/"*; do
        cmp -s "$f" "$work/run/both/${f##*/}" ||
          fail "both formats $mode, after the runs$ran: ${f##*/} is not that of a $format run alone"
      done
    done
  done
done

# An output that holds the other format's text says so before it is
# written over: an outfile that names the other format's scene, or the
# declarations a POV-Ray run of an earlier version left as NAME.inc.
# overwrite NAME FIRST "FROM TO" SECOND WANTED: in a folder of scene.asc,
# runs the arguments FIRST, renames FROM to TO (unless ""), then runs SECOND,
# which must exit 0 with exactly WANTED on stderr.
overwrite() {
  local name=$1 first=$2 move=$3 second=$4 wanted=$5 a
  rm -rf "$work/run" && mkdir "$work/run" && cp "$work/kinds/scene" "$work/run/scene.asc"
  read -r -a a <<<"$first"
  (cd "$work/run" && scenecvt "${a[@]}" >/dev/null 2>&1)
  read -r -a a <<<"$move"
  [ ${#a[@]} = 2 ] && (cd "$work/run" && mv "${a[0]}" "${a[1]}")
  read -r -a a <<<"$second"
  (cd "$work/run" && scenecvt "${a[@]}" >/dev/null 2>"$work/stderr")
  local status=$?
  [ $status = 0 ] || fail "$name: exit status $status"
  [ "$(cat "$work/stderr")" = "$wanted" ] || fail "$name: stderr is:"$'\n'"$(cat "$work/stderr")"
}
overwrite dkb-over-pov "--pov scene" "" "scene scene.pov" \
  'scenecvt: scene.pov: warning: this file holds a POV-Ray scene, and this run overwrites it with DKB text (for POV-Ray text add --pov; to keep both, name another outfile)'
overwrite pov-over-dkb "scene" "" "--pov scene scene.dat" \
  'scenecvt: scene.dat: warning: this file holds a DKB scene, and this run overwrites it with POV-Ray text (for DKB text leave out --pov; to keep both, name another outfile)'
overwrite old-pov-inc "--pov scene" "scene-pov.inc scene.inc" "scene" \
  'scenecvt: scene.inc: warning: this file holds POV-Ray declarations, and this run overwrites them with DKB ones: the POV-Ray scene that includes them will not render until it is converted again'
overwrite pov-over-dkb-inc "scene scene-pov" "" "--pov scene" \
  'scenecvt: scene-pov.inc: warning: this file holds DKB declarations, and this run overwrites them with POV-Ray ones: the DKB scene that includes them will not render until it is converted again'
overwrite same-format "--pov scene" "" "--pov scene" ''

# The default mode's POV-Ray camera of an ASCII scene frames it as the DKB
# VIEW_POINT does, whatever the lens; that of a binary scene, whose DKB
# camera takes the lens, takes it too.
rm -rf "$work/run" && mkdir "$work/run"
cp "$work/kinds/scene" "$work/run/scene.asc"
cp "$src_dir/tests/corpus/3ds/sr-PASKA2.3ds" "$work/run/"
(cd "$work/run" && scenecvt --pov scene && scenecvt --pov sr-PASKA2.3ds) >/dev/null 2>&1
for want in "scene.pov:  angle 2*degrees(atan(1.33/2))" \
            "sr-PASKA2.pov:  angle 2*degrees(atan(18/50.000004))"; do
  file=${want%%:*}
  grep -q -x -F -e "${want#*:}" "$work/run/$file" ||
    fail "$file: no line \"${want#*:}\": $(grep angle "$work/run/$file")"
done

# With --pov, each camera blanks out the one before where it stood; a main
# output that cannot be rewritten (a pipe) keeps both where the first has left
# the output's buffer (behind a name of 2 MB), and the warning says so.
rm -rf "$work/run" && mkdir "$work/run"
{
  printf '%s\n' 'Camera (50mm)' 'Position:  X:0 Y:-10 Z:0' 'Target:  X:0 Y:0 Z:0'
  printf 'Named object: "%s"\n' "$(head -c 2000000 /dev/zero | tr '\0' x)"
  printf '%s\n' 'Camera (35mm)' 'Position:  X:0 Y:-20 Z:0' 'Target:  X:0 Y:0 Z:0'
} >"$work/run/two.asc"
mkfifo "$work/run/two.pov"
(cd "$work/run" && { cat two.pov >piped & scenecvt two --pov >/dev/null 2>stderr; wait; })
[ "$(grep -c '^camera {' "$work/run/piped")" = 2 ] ||
  fail "pipe: the output through a pipe does not hold both cameras"
grep -q -F 'scenecvt: two.asc:5: warning: the main output is no file that can be rewritten, so the cameras before this one stay in it, and POV-Ray warns of them; it looks through this one, the last' \
  "$work/run/stderr" || fail "pipe: no warning that both cameras stay:"$'\n'"$(cat "$work/run/stderr")"

[ $failed = 0 ] && echo "all command line checks passed"
exit $failed

// The command line and the names of the input and of the three outputs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// If the last path component holds a dot, everything from its first dot on
// is replaced by `ext`; otherwise `ext` is appended. "my.scene.asc" with
// ".dat" gives "my.dat"; "../out/res" gives "../out/res.dat".
std::string ReplaceExtension(std::string_view name, std::string_view ext);

// If the last path component holds a dot, `name` is kept as it is;
// otherwise `ext` is appended.
std::string SupplyExtension(std::string_view name, std::string_view ext);

// The last path component: outputs named after the input go to the current
// directory, wherever the input lies.
std::string BaseName(std::string_view name);

// An option starts with "-", or with "/" as on DOS unless the argument holds
// a second "/" or "\" (then it is an absolute path such as "/tmp/out").
bool IsOption(std::string_view arg);

// An option whose second character is "I" or "i" selects internal mode.
bool SelectsInternal(std::string_view option);

// True if `name` ends in "/" or "\": it can only be a folder.
bool EndsInSeparator(std::string_view name);

// True if `name` ends in ".asc", ".3ds", ".prj" or ".mli", in any case: a
// 3D Studio scene, project or material library.
bool NamesScene(std::string_view name);

// The four forms of the command line, below: one to three arguments, a third
// one an option.
bool IsLegacyForm(const std::vector<std::string_view>& args);

// The long options, taken out of the command line wherever they stand, and
// the arguments that remain, which form the four forms below. An argument
// that starts with "--" and is not one of them is a usage error.
struct Options {
  bool help = false;          // --help, or -h as the only argument
  bool version = false;       // --version, or -V as the only argument
  bool inline_mode = false;   // --inline: as the option -i
  bool render_ready = false;  // --render-ready
  bool pov = false;           // --pov: POV-Ray 3.7 scene language in place of DKB's
  bool quiet = false;         // --quiet, or -q (TakeOptions): no console text but errors
  bool output_dir_given = false;
  std::string output_dir;  // --output-dir DIR, --output-dir=DIR or -o DIR
  std::string materials;   // --materials FILE: material definitions for ASCII scenes
  std::string camera;      // --camera NAME or auto: the camera to look through
  bool frame_given = false;
  double frame = 0.0;      // --frame N: the keyframer's frame a binary scene is written at
  bool animation = false;  // --animation: the POV-Ray output renders every frame
  int long_options = 0;    // how many long options the command line holds
};

struct Arguments {
  Options options;
  std::vector<std::string_view> rest;  // the other arguments, in their order
  std::string error;                   // what makes the command line unusable; empty if none
};

// Takes the long options out, then "-o DIR" where what remains is none of
// the four forms: a valid form keeps its meaning ("scenecvt -i -o -i" is the
// input -i.asc, the outfile -o and the option -i), so "-o" names a folder
// only where the command line would otherwise be refused. Then "-q", which
// is --quiet with an output folder, as the option of the four forms
// ("scenecvt scene -q", "scenecvt scene out -q", where it stays among the
// arguments and selects nothing else), and where the arguments without it
// form one of the four forms and with it none ("scenecvt -q scene out -i");
// elsewhere it keeps its place as a name ("scenecvt scene -q -i" names the
// outfile -q, "scenecvt -q scene" the input -q.asc).
Arguments TakeOptions(const std::vector<std::string_view>& args);

struct CommandLine {
  bool valid = false;               // false: print the usage line
  std::string error;                // when not valid: what is wrong, for the user
  bool internal = false;            // an option selected internal mode
  bool supplied_extension = false;  // the input's ".asc" was added to the name typed
  std::string outfile;              // forms 3 and 4: the outfile as typed
  std::string input_name;
  std::string output_name;
  std::string include_name;  // empty in internal mode
  std::string text_name;
};

// `args` are the arguments after the program's name. The four valid forms:
//   infile                   outputs named after the input's base name
//   infile option            the same, and the option
//   infile outfile           outputs named after outfile
//   infile outfile option    the same, and the option
// An outfile that ends in "/" or "\" is a folder: the outputs go into it,
// named after the input (see PutInFolder). `inline_mode` (--inline) selects
// internal mode as the option -i does. `second_is_outfile` makes a second
// argument that looks like a DOS option ("/out") the outfile: the caller
// has found a folder of that name. The main output's extension is
// `scene_ext` (".pov" for the POV-Ray output) where the name does not keep
// its own; the include output's is "-pov.inc" for the POV-Ray output, ".inc"
// otherwise, in place of the name's own.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args, bool inline_mode = false,
                             bool second_is_outfile = false, std::string_view scene_ext = ".dat");

// Names the outputs after the input's base name, in `folder` ("" for the
// current one): "maps/scene.asc" in "out" gives "out/scene.dat", "out/scene.inc"
// (unless internal) and "out/scene.txt"; the main output takes `scene_ext`,
// and with ".pov" the include output is "out/scene-pov.inc".
void PutInFolder(CommandLine& cl, std::string_view folder, std::string_view scene_ext = ".dat");

// The command line with an output folder: every argument that is not an
// option is an input, converted into the folder; the options apply to all.
// An option that selects nothing (-x, -b.asc) is an error, not dropped.
struct Batch {
  std::vector<CommandLine> runs;  // one per input, in order
  std::string error;              // what makes the batch unusable; empty if none
  bool names_clash = false;       // the error is two inputs that would share their outputs
};

Batch ParseBatch(const std::vector<std::string_view>& args, std::string_view folder,
                 bool inline_mode = false, std::string_view scene_ext = ".dat");

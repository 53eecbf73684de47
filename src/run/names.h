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
// a second "/" (then it is an absolute path such as "/tmp/out").
bool IsOption(std::string_view arg);

// An option whose second character is "I" or "i" selects internal mode.
bool SelectsInternal(std::string_view option);

// The long options, taken out of the command line wherever they stand, and
// the arguments that remain, which form the four forms below. An argument
// that starts with "--" and is not one of them is a usage error.
struct Options {
  bool help = false;          // --help, or -h as the only argument
  bool version = false;       // --version, or -V as the only argument
  bool inline_mode = false;   // --inline: as the option -i
  bool render_ready = false;  // --render-ready
  bool pov = false;           // --pov: POV-Ray 3.7 scene language in place of DKB's
  bool quiet = false;         // --quiet: no console text but errors
  bool output_dir_given = false;
  std::string output_dir;  // --output-dir DIR or --output-dir=DIR
  int long_options = 0;    // how many long options the command line holds
};

struct Arguments {
  Options options;
  std::vector<std::string_view> rest;  // the other arguments, in their order
  std::string error;                   // what makes the command line unusable; empty if none
};

Arguments TakeOptions(const std::vector<std::string_view>& args);

struct CommandLine {
  bool valid = false;     // false: print the usage line
  bool internal = false;  // an option selected internal mode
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
// `inline_mode` (--inline) selects internal mode as the option -i does.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args, bool inline_mode = false);

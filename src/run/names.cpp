#include "run/names.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {
// Where the last path component of `name` begins: after the last "/" or "\".
std::size_t LastComponent(std::string_view name) {
  std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// A path as the file system takes it: "\" separates folders as "/" does,
// but only "/" does on this system.
std::string Slashed(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
}  // namespace

std::string ReplaceExtension(std::string_view name, std::string_view ext) {
  // The search starts in the last component, so dots in folder names do not count: "../out/res"
  // has none to find. A name such as ".scene" has its first dot at 0 and becomes the extension
  // alone.
  std::size_t dot = name.find('.', LastComponent(name));
  std::string result(name.substr(0, dot));  // npos keeps the whole name
  result += ext;
  return result;
}

std::string SupplyExtension(std::string_view name, std::string_view ext) {
  std::string result(name);
  if (name.find('.', LastComponent(name)) == std::string_view::npos) result += ext;
  return result;
}

std::string BaseName(std::string_view name) {
  return std::string(name.substr(LastComponent(name)));
}

bool IsOption(std::string_view arg) {
  if (arg.empty()) return false;
  if (arg[0] == '-') return true;
  return arg[0] == '/' && arg.find_first_of("/\\", 1) == std::string_view::npos;
}

bool SelectsInternal(std::string_view option) {
  return IsOption(option) && option.size() >= 2 && (option[1] == 'I' || option[1] == 'i');
}

bool EndsInSeparator(std::string_view name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

namespace {
std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values, which a byte above 127 can be as a plain char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}
}  // namespace

bool NamesScene(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string end = Lower(name.substr(name.size() - 4));
  return end == ".asc" || end == ".3ds" || end == ".prj" || end == ".mli";
}

bool IsLegacyForm(const std::vector<std::string_view>& args) {
  const std::size_t n = args.size();
  return n >= 1 && n <= 3 && (n < 3 || IsOption(args[2]));
}

namespace {
// Sets the flag of a long option without a value; false if `arg` is none.
bool TakeFlag(std::string_view arg, Options& o) {
  struct Flag {
    std::string_view name;
    bool Options::*flag;
  };
  static constexpr Flag kFlags[] = {
      {"--help", &Options::help},
      {"--version", &Options::version},
      {"--inline", &Options::inline_mode},
      {"--render-ready", &Options::render_ready},
      {"--pov", &Options::pov},
      {"--quiet", &Options::quiet},
      {"--animation", &Options::animation},
  };
  for (const Flag& f : kFlags) {
    if (arg == f.name) {
      o.*f.flag = true;
      return true;
    }
  }
  return false;
}
}  // namespace

namespace {
constexpr std::string_view kShortOutputDir = "-o";

// "-o DIR", where the arguments left are none of the four forms.
void TakeShortOutputDir(Arguments& a) {
  std::vector<std::string_view>& rest = a.rest;
  std::size_t at = 0;
  while (at < rest.size() && rest[at] != kShortOutputDir) ++at;
  if (at == rest.size()) return;
  if (a.options.output_dir_given) {
    a.error = "the output folder is given twice (--output-dir and -o)";
    return;
  }
  if (IsLegacyForm(rest)) return;
  if (at + 1 == rest.size() || rest[at + 1].empty()) {
    a.error = "-o needs a folder";
    return;
  }
  a.options.output_dir_given = true;
  a.options.output_dir = Slashed(rest[at + 1]);
  rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at),
             rest.begin() + static_cast<std::ptrdiff_t>(at + 2));
  for (std::string_view arg : rest) {
    if (arg == kShortOutputDir) a.error = "the output folder is given twice";
  }
}
}  // namespace

namespace {
// The number of --frame N: a decimal number, whole or not, and nothing
// after it; false for anything else.
bool ReadFrame(std::string_view text, double& frame) {
  const std::string copy(text);
  if (copy.empty() || copy.find_first_not_of("+-.0123456789eE") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  frame = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(frame);
}

// An option with a value, "--name VALUE" or "--name=VALUE", at args[i]: the
// number of arguments it takes (0 if args[i] is not that option); `value`
// is empty where none follows.
int TakeValue(const std::vector<std::string_view>& args, std::size_t i, std::string_view name,
              std::string_view& value) {
  const std::string_view arg = args[i];
  if (arg == name) {
    value = i + 1 < args.size() ? args[i + 1] : std::string_view();
    return 2;
  }
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return 1;
  }
  return 0;
}
}  // namespace

namespace {
constexpr std::string_view kShortQuiet = "-q";

// "-q" as --quiet wherever that changes no file a command line of the four
// forms names: with an output folder; as the option of the four forms (the
// last of two or three arguments, where any option but -i selects nothing),
// where it stays, so that the form keeps its outfile; and where the
// arguments are none of the four forms but are one without it.
void TakeShortQuiet(Arguments& a) {
  std::vector<std::string_view>& rest = a.rest;
  std::vector<std::string_view> without;
  for (std::string_view arg : rest) {
    if (arg != kShortQuiet) without.push_back(arg);
  }
  if (without.size() == rest.size()) return;
  if (a.options.output_dir_given || (!IsLegacyForm(rest) && IsLegacyForm(without))) {
    rest = std::move(without);
    a.options.quiet = true;
  } else if (IsLegacyForm(rest) && rest.size() >= 2 && rest.back() == kShortQuiet) {
    a.options.quiet = true;
  }
}
}  // namespace

Arguments TakeOptions(const std::vector<std::string_view>& args) {
  Arguments a;
  Options& o = a.options;
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "-V")) {
    (args[0] == "-h" ? o.help : o.version) = true;
    return a;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.substr(0, 2) != "--") {
      a.rest.push_back(arg);
      continue;
    }
    ++o.long_options;
    if (TakeFlag(arg, o)) continue;
    std::string_view value;
    const int taken = TakeValue(args, i, "--output-dir", value);
    if (taken > 0) {
      if (value.empty()) {
        a.error = "--output-dir needs a folder";
        return a;
      }
      if (o.output_dir_given) {
        a.error = "the output folder is given twice";
        return a;
      }
      o.output_dir_given = true;
      o.output_dir = Slashed(value);
      i += static_cast<std::size_t>(taken - 1);
      continue;
    }
    const int camera = TakeValue(args, i, "--camera", value);
    if (camera > 0) {
      if (value.empty()) {
        a.error = "--camera needs the name of a camera of the scene, or auto";
        return a;
      }
      o.camera = value;
      i += static_cast<std::size_t>(camera - 1);
      continue;
    }
    const int library = TakeValue(args, i, "--materials", value);
    if (library > 0) {
      if (value.empty()) {
        a.error = "--materials needs a file (.3ds, .prj or .mli)";
        return a;
      }
      if (!o.materials.empty()) {
        a.error = "--materials is given twice";
        return a;
      }
      o.materials = Slashed(value);
      i += static_cast<std::size_t>(library - 1);
      continue;
    }
    const int frame = TakeValue(args, i, "--frame", value);
    if (frame > 0) {
      if (!ReadFrame(value, o.frame)) {
        a.error = "--frame needs the number of a frame of the keyframer, such as --frame 120";
        return a;
      }
      o.frame_given = true;
      i += static_cast<std::size_t>(frame - 1);
      continue;
    }
    a.error = "unknown option " + std::string(arg);
    return a;
  }
  if (o.animation && o.frame_given) {
    a.error =
        "--frame and --animation exclude each other: one writes a still of one frame, the "
        "other every frame";
    return a;
  }
  if (o.animation && !o.pov) {
    a.error =
        "--animation writes a POV-Ray animation: add --pov (DKB has no animation; "
        "--frame N writes one frame for it)";
    return a;
  }
  if ((o.help || o.version) && args.size() > 1) {
    a.error = std::string(o.help ? "--help" : "--version") + " stands alone";
    return a;
  }
  TakeShortOutputDir(a);
  if (a.error.empty()) TakeShortQuiet(a);
  return a;
}

namespace {
constexpr char kSeveral[] =
    "to convert several scenes, name an output folder: scenecvt -o DIR FILE...";

// What is wrong with arguments that form none of the four forms.
std::string WhyNoForm(const std::vector<std::string_view>& args) {
  if (args.empty()) return "no input file given";
  if (args.size() > 3) {
    return std::to_string(args.size()) +
           " arguments, but at most three are read (infile, outfile, option); " + kSeveral;
  }
  // args[2] exists: no arguments and more than three are handled above, and one or two make a
  // valid form, for which this is not called.
  return "the third argument \"" + std::string(args[2]) +
         "\" is no option (an option starts with - or /); " + kSeveral;
}

// The include output's extension. The POV-Ray output's declarations take a
// name of their own, so that a scene converted both ways keeps both sets:
// "room-pov.inc" keeps POV-Ray's ".inc". Not "room.pov.inc": POV-Ray reads
// #include "room.pov" as "room.pov.inc" where that file is there.
std::string_view IncludeExtension(std::string_view scene_ext) {
  return scene_ext == ".pov" ? "-pov.inc" : ".inc";
}

// "out" and "scene.dat" give "out/scene.dat"; "out/" gives the same.
std::string InFolder(std::string_view folder, const std::string& name) {
  // Without this, an empty folder would give "/scene.dat", at the root.
  if (folder.empty()) return name;
  std::string path(folder);
  if (!EndsInSeparator(folder)) path += '/';
  return path + name;
}
}  // namespace

void PutInFolder(CommandLine& cl, std::string_view folder, std::string_view scene_ext) {
  const std::string base = BaseName(cl.input_name);
  cl.output_name = InFolder(folder, ReplaceExtension(base, scene_ext));
  cl.include_name =
      cl.internal ? "" : InFolder(folder, ReplaceExtension(base, IncludeExtension(scene_ext)));
  cl.text_name = InFolder(folder, ReplaceExtension(base, ".txt"));
}

CommandLine ParseCommandLine(const std::vector<std::string_view>& args, bool inline_mode,
                             bool second_is_outfile, std::string_view scene_ext) {
  CommandLine cl;
  std::size_t n = args.size();
  if (!IsLegacyForm(args)) {
    cl.error = WhyNoForm(args);
    return cl;
  }
  cl.valid = true;
  cl.input_name = SupplyExtension(Slashed(args[0]), ".asc");
  cl.supplied_extension = cl.input_name.size() != args[0].size();
  bool named = n == 3 || (n == 2 && (second_is_outfile || !IsOption(args[1])));
  if (n >= 2 && !named) cl.internal = SelectsInternal(args[1]);
  if (n == 3) cl.internal = SelectsInternal(args[2]);
  if (inline_mode) cl.internal = true;
  if (!named) {
    PutInFolder(cl, "", scene_ext);
    return cl;
  }
  cl.outfile = Slashed(args[1]);
  if (EndsInSeparator(cl.outfile)) {
    PutInFolder(cl, cl.outfile, scene_ext);
    return cl;
  }
  cl.output_name = SupplyExtension(cl.outfile, scene_ext);
  if (!cl.internal) cl.include_name = ReplaceExtension(cl.outfile, IncludeExtension(scene_ext));
  cl.text_name = ReplaceExtension(cl.outfile, ".txt");
  return cl;
}

Batch ParseBatch(const std::vector<std::string_view>& args, std::string_view folder,
                 bool inline_mode, std::string_view scene_ext) {
  Batch batch;
  bool internal = inline_mode;
  for (std::string_view arg : args) {
    if (!IsOption(arg)) continue;
    if (SelectsInternal(arg)) {
      internal = true;
      continue;
    }
    // No option the batch knows and no input: it must not vanish.
    batch.error = "unknown option " + std::string(arg) +
                  " (with an output folder every argument is an input but -i); to convert a "
                  "file of this name, write it with its folder: " +
                  (arg[0] == '-' ? "./" : "/") + std::string(arg);
    return batch;
  }
  // Outputs are named after the input up to its first dot; DOS names are
  // one name in any case.
  std::unordered_map<std::string, std::size_t> stems;
  for (std::string_view arg : args) {
    if (IsOption(arg)) continue;
    CommandLine cl;
    cl.valid = true;
    cl.internal = internal;
    cl.input_name = SupplyExtension(Slashed(arg), ".asc");
    cl.supplied_extension = cl.input_name.size() != arg.size();
    PutInFolder(cl, Slashed(folder), scene_ext);
    const auto [seen, fresh] =
        stems.emplace(Lower(ReplaceExtension(BaseName(cl.input_name), "")), batch.runs.size());
    if (!fresh) {
      const CommandLine& first = batch.runs[seen->second];
      batch.error = "the inputs " + first.input_name + " and " + cl.input_name +
                    " would both be converted into " + ReplaceExtension(first.output_name, ".*") +
                    " (names are compared in any case, as on DOS); nothing written";
      batch.names_clash = true;
      return batch;
    }
    batch.runs.push_back(std::move(cl));
  }
  if (batch.runs.empty()) batch.error = "no input file given";
  return batch;
}

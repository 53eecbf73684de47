#include "run/names.h"

namespace {
// Where the last path component of `name` begins: after the last "/" or "\".
std::size_t LastComponent(std::string_view name) {
  std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}
}  // namespace

std::string ReplaceExtension(std::string_view name, std::string_view ext) {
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
  return arg[0] == '/' && arg.find('/', 1) == std::string_view::npos;
}

bool SelectsInternal(std::string_view option) {
  return IsOption(option) && option.size() >= 2 && (option[1] == 'I' || option[1] == 'i');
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
    constexpr std::string_view kOutputDir = "--output-dir";
    if (arg == kOutputDir || arg.substr(0, kOutputDir.size() + 1) == "--output-dir=") {
      if (arg == kOutputDir && i + 1 == args.size()) {
        a.error = "--output-dir needs a folder";
        return a;
      }
      o.output_dir_given = true;
      o.output_dir = arg == kOutputDir ? args[++i] : arg.substr(kOutputDir.size() + 1);
      continue;
    }
    a.error = "unknown option " + std::string(arg);
    return a;
  }
  if ((o.help || o.version) && args.size() > 1) {
    a.error = std::string(o.help ? "--help" : "--version") + " stands alone";
  }
  return a;
}

CommandLine ParseCommandLine(const std::vector<std::string_view>& args, bool inline_mode) {
  CommandLine cl;
  std::size_t n = args.size();
  if (n == 0 || n > 3 || (n == 3 && !IsOption(args[2]))) return cl;
  cl.valid = true;
  cl.input_name = SupplyExtension(args[0], ".asc");
  bool named = n == 3 || (n == 2 && !IsOption(args[1]));
  if (n >= 2 && !named) cl.internal = SelectsInternal(args[1]);
  if (n == 3) cl.internal = SelectsInternal(args[2]);
  if (inline_mode) cl.internal = true;
  if (named) {
    cl.output_name = SupplyExtension(args[1], ".dat");
    if (!cl.internal) cl.include_name = ReplaceExtension(args[1], ".inc");
    cl.text_name = ReplaceExtension(args[1], ".txt");
  } else {
    std::string base = BaseName(cl.input_name);
    cl.output_name = ReplaceExtension(base, ".dat");
    if (!cl.internal) cl.include_name = ReplaceExtension(base, ".inc");
    cl.text_name = ReplaceExtension(base, ".txt");
  }
  return cl;
}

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

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine cl;
  std::size_t n = args.size();
  if (n == 0 || n > 3 || (n == 3 && !IsOption(args[2]))) return cl;
  cl.valid = true;
  cl.input_name = SupplyExtension(args[0], ".asc");
  bool named = n == 3 || (n == 2 && !IsOption(args[1]));
  if (n >= 2 && !named) cl.internal = SelectsInternal(args[1]);
  if (n == 3) cl.internal = SelectsInternal(args[2]);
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

#include "run/files.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "run/messages.h"

namespace {
// The reason the system gave for a file problem, as a second line on stderr
// beneath the console line that names the file.
void PrintReason(Run& run, const std::string& name, const char* what, int error) {
  Error(run, name.c_str(), "%s: %s", what, std::strerror(error));
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A name in the folder of `path` that equals its last component in any
// case but not exactly, "" if none; with `extension_only`, one that differs
// from it in the case of the last three characters only. Of several, the one
// whose last three characters are upper case, then the first in byte order.
// Cold: the directory walk would otherwise take the inliner's budget that
// the line loop's small functions need (5% more instructions per scene).
[[gnu::cold]] std::string NameInAnyCase(const std::string& path, bool extension_only) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string name = p.filename().string();
  const std::size_t stem = extension_only && name.size() >= 3 ? name.size() - 3 : 0;
  auto upper = [](const std::string& entry) {
    return entry.size() >= 3 && entry.compare(entry.size() - 3, 3, "ASC") == 0;
  };
  std::string found;
  std::error_code ec;
  fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry == name || !SameLetters(entry, name) || entry.compare(0, stem, name, 0, stem) != 0)
      continue;
    if (found.empty() || (upper(entry) && !upper(found)) ||
        (upper(entry) == upper(found) && entry < found))
      found = entry;
  }
  return found;
}

// scene.asc not there: scene.ASC, or the extension in another case; "" if
// none is there either.
std::string InAnyCase(const std::string& name) {
  const std::string found = NameInAnyCase(name, true);
  if (found.empty()) return "";
  return name.substr(0, name.size() - 3) + found.substr(found.size() - 3);
}

std::FILE* OpenInAnyCase(Run& run, const std::string& name) {
  const std::string path = InAnyCase(name);
  if (path.empty()) return nullptr;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in != nullptr) run.input_name = path;
  return in;
}

// scene.asc not there in any case: a binary scene or project of that name,
// scene.3ds then scene.prj, in any case.
std::FILE* OpenBinaryInstead(Run& run, const std::string& name) {
  for (const char* ext : {"3ds", "prj"}) {
    const std::string other = name.substr(0, name.size() - 3) + ext;
    std::FILE* in = std::fopen(other.c_str(), "rb");
    if (in != nullptr) {
      run.input_name = other;
      return in;
    }
    in = OpenInAnyCase(run, other);
    if (in != nullptr) return in;
  }
  return nullptr;
}

// The file OpenInput will open for the command line `cl`: the name as
// completed, or where ".asc" was added and is not there, the first of the
// names OpenInput tries next that is there.
std::string InputPath(const CommandLine& cl) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!cl.supplied_extension || fs::exists(cl.input_name, ec)) return cl.input_name;
  std::string path = InAnyCase(cl.input_name);
  const std::string stem = cl.input_name.substr(0, cl.input_name.size() - 3);
  for (const char* ext : {"3ds", "prj"}) {
    if (!path.empty()) break;
    const std::string other = stem + ext;
    path = fs::exists(other, ec) ? other : InAnyCase(other);
  }
  return path.empty() ? cl.input_name : path;
}

// What may help a user whose input cannot be opened: a file whose name
// differs in case only, or an option typed where the input belongs.
std::string OpenHint(const std::string& name) {
  const std::string found = NameInAnyCase(name, false);
  if (!found.empty()) return " (" + found + " is there: names differ in case here)";
  if (name[0] == '-') return " (the input comes first; options go after the file names)";
  return "";
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || (std::filesystem::equivalent(a, b, ec) && !ec);
}

struct Output {
  const char* what;  // how messages call it
  Stream* stream;
  const std::string* name;
};

// The 3D Studio scene that creating the file `name` would overwrite: the
// file itself where its name ends in .asc, or the one a link of that name
// leads to (by its full path); "" where `name` is no existing scene.
std::string SceneAt(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) return "";
  if (NamesScene(name)) return name;
  const std::string target = std::filesystem::canonical(name, ec).string();
  return !ec && NamesScene(target) ? target : "";
}

// An output that is an existing scene, under its own name or through a link,
// is never created. False after an error naming both.
bool SparesScenes(Run& run, const Output& output, const std::string& input) {
  const std::string scene = SceneAt(*output.name);
  if (scene.empty()) return true;
  const char* name = output.name->c_str();
  if (scene == *output.name) {
    Error(run, nullptr,
          "%s %s is an existing 3D Studio scene, which would be overwritten; nothing written "
          "(to convert several scenes, name an output folder: scenecvt -o DIR %s %s)",
          output.what, name, input.c_str(), name);
  } else {
    Error(run, nullptr,
          "%s %s is a link to the 3D Studio scene %s, which would be overwritten; nothing "
          "written (remove the link, or name another output)",
          output.what, name, scene.c_str());
  }
  return false;
}

// Creating an output that is the input, or one output twice, would destroy
// data before a line is read.
bool NamesAreSafe(Run& run, const Output* outputs, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = outputs[i].name->c_str();
    if (SameFile(*outputs[i].name, run.input_name)) {
      Error(run, nullptr, "%s %s is the input file; nothing written", outputs[i].what, name);
      return false;
    }
    if (!SparesScenes(run, outputs[i], run.input_name)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (SameFile(*outputs[i].name, *outputs[j].name)) {
        Error(run, nullptr, "%s %s is also the %s; nothing written", outputs[j].what,
              outputs[j].name->c_str(), outputs[i].what);
        return false;
      }
    }
  }
  return true;
}

// How this program's texts begin, in each format (writer/scene_text.cpp and
// writer/pov_text.cpp): its scenes and its declarations.
struct TextStart {
  Format format;
  bool scene;  // a scene, or the declarations a scene includes
  std::string_view start;
};
constexpr TextStart kTextStarts[] = {
    {kDkb, true, "INCLUDE \"colors.dat\"\n"},
    {kDkb, false, "   DECLARE "},
    {kPov, true, "#version 3.7;\n"},
    {kPov, false, "#declare "},
};

const char* FormatName(Format format) { return format == kPov ? "POV-Ray" : "DKB"; }

// The two formats name their outputs apart, but an outfile may name the
// other format's file, and --pov used to write the POV-Ray declarations
// as NAME.inc: an existing output that holds the other format's text is
// lost when it is created, so the run says so first. Only regular files are
// read (a FIFO would block).
void WarnOtherFormat(Run& run, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return;
  char bytes[32];
  const std::string_view start(bytes, std::fread(bytes, 1, sizeof bytes, f));
  std::fclose(f);
  for (const TextStart& t : kTextStarts) {
    if (t.format == run.format || start.substr(0, t.start.size()) != t.start) continue;
    const char *mine = FormatName(run.format), *theirs = FormatName(t.format);
    if (t.scene) {
      WarnFile(run, name.c_str(),
               "this file holds a %s scene, and this run overwrites it with %s text (for %s text "
               "%s; to keep both, name another outfile)",
               theirs, mine, theirs, t.format == kPov ? "add --pov" : "leave out --pov");
    } else {
      WarnFile(run, name.c_str(),
               "this file holds %s declarations, and this run overwrites them with %s ones: the "
               "%s scene that includes them will not render until it is converted again",
               theirs, mine, theirs);
    }
    return;
  }
}

// The console line for an output that cannot be created.
void CannotCreate(Run& run, const Output& output) {
  const char* name = output.name->c_str();
  if (output.stream == &run.out) {
    std::fprintf(run.console, "Cannot create output file %s!\n", name);
  } else if (output.stream == &run.ext) {
    std::fprintf(run.console, "Cannot create include output file %s!\n", name);
  } else {
    std::fputs("Can't open text output file\n", run.console);  // the name is not shown
  }
}

bool CloseOutput(Run& run, Stream& s) {
  if (Close(s)) return true;
  Error(run, s.name.c_str(), "write failed: %s", std::strerror(s.error));
  return false;
}
}  // namespace

bool OpenInput(Run& run, const CommandLine& cl) {
  run.input_name = cl.input_name;
  run.in = std::fopen(cl.input_name.c_str(), "rb");
  if (run.in != nullptr) return true;
  const int error = errno;
  if (error == ENOENT && cl.supplied_extension) {
    run.in = OpenInAnyCase(run, cl.input_name);
    if (run.in == nullptr) run.in = OpenBinaryInstead(run, cl.input_name);
    if (run.in != nullptr) return true;
  }
  std::fprintf(run.console, "Cannot open input file %s!\n", cl.input_name.c_str());
  const std::string hint = error == ENOENT ? OpenHint(cl.input_name) : "";
  Error(run, cl.input_name.c_str(), "cannot open: %s%s", std::strerror(error), hint.c_str());
  return false;
}

bool IsFolder(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_directory(name, ec);
}

bool MakeFolder(Run& run, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(name, ec);
  if (IsFolder(name)) return true;
  Error(run, name.c_str(), "cannot create the output folder: %s",
        ec ? ec.message().c_str() : "a file of that name is there");
  return false;
}

namespace {
// The outputs of a run of `run`'s settings for the command line `cl`, in the
// order they are created; returns how many.
std::size_t OutputsOf(Run& run, const CommandLine& cl, bool internal, Output (&outputs)[3]) {
  std::size_t count = 0;
  outputs[count++] = {"output file", &run.out, &cl.output_name};
  if (!internal) outputs[count++] = {"include output file", &run.ext, &cl.include_name};
  if (run.txt) outputs[count++] = {"text output file", &run.txtdkb, &cl.text_name};
  return count;
}
}  // namespace

namespace {
// The run whose input is the file `name`, by identity; runs.size() if none.
std::size_t ReaderOf(const std::string& name, const std::vector<CommandLine>& runs) {
  for (std::size_t j = 0; j < runs.size(); ++j) {
    if (SameFile(name, InputPath(runs[j]))) return j;
  }
  return runs.size();
}
}  // namespace

bool BatchIsSafe(Run& run, const std::vector<CommandLine>& runs) {
  namespace fs = std::filesystem;
  // The inputs that exist, by the full path of the file each leads to.
  std::unordered_map<std::string, std::size_t> inputs;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::error_code ec;
    const fs::path path = fs::canonical(InputPath(runs[i]), ec);
    if (!ec) inputs.emplace(path.string(), i);
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Output outputs[3] = {};
    const std::size_t count = OutputsOf(run, runs[i], runs[i].internal, outputs);
    for (std::size_t k = 0; k < count; ++k) {
      const std::string& name = *outputs[k].name;
      if (!SparesScenes(run, outputs[k], InputPath(runs[i]))) return false;
      std::error_code ec;
      const fs::path path = fs::canonical(name, ec);
      if (ec) continue;  // not there: nothing to overwrite
      auto found = inputs.find(path.string());
      std::size_t other = found != inputs.end() ? found->second : runs.size();
      // A second name of the file (a hard link) has a path of its own.
      if (other == runs.size() && fs::hard_link_count(path, ec) > 1) other = ReaderOf(name, runs);
      if (other == runs.size() || other == i) continue;  // a run's own input: its own check
      Error(run, nullptr,
            "%s %s is the input %s of this batch, which converting %s would overwrite before it "
            "is read; nothing written",
            outputs[k].what, name.c_str(), InputPath(runs[other]).c_str(),
            InputPath(runs[i]).c_str());
      return false;
    }
  }
  return true;
}

bool CreateOutputs(Run& run, const CommandLine& cl) {
  Output outputs[3] = {};
  const std::size_t count = OutputsOf(run, cl, run.internal, outputs);
  bool ok = NamesAreSafe(run, outputs, count);
  for (std::size_t i = 0; ok && i < count; ++i) {
    // The text dump is the same in both formats.
    if (outputs[i].stream != &run.txtdkb) WarnOtherFormat(run, *outputs[i].name);
    if (Create(*outputs[i].stream, *outputs[i].name)) continue;
    const int error = errno;
    CannotCreate(run, outputs[i]);
    PrintReason(run, *outputs[i].name, "cannot create", error);
    ok = false;
  }
  if (!ok) CloseFiles(run);  // what was created stays, empty
  return ok;
}

bool CloseFiles(Run& run) {
  if (run.in != nullptr) std::fclose(run.in);
  run.in = nullptr;
  bool ok = CloseOutput(run, run.out);
  if (!CloseOutput(run, run.ext)) ok = false;
  if (!CloseOutput(run, run.txtdkb)) ok = false;
  return ok;
}

std::string FindBeside(const std::string& beside, const std::string& name) {
  namespace fs = std::filesystem;
  const std::string file = BaseName(name);
  if (file.empty()) return "";
  const fs::path folder = fs::path(beside).parent_path();
  const fs::path exact = folder / file;
  std::error_code ec;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  const std::string other = NameInAnyCase(exact.string(), false);
  return other.empty() ? "" : (folder / other).string();
}

std::string PathFrom(const std::string& from, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::absolute(fs::path(from), ec).parent_path();
  const fs::path target = fs::absolute(fs::path(path), ec);
  const fs::path relative = target.lexically_relative(base);
  return relative.empty() ? target.string() : relative.string();
}

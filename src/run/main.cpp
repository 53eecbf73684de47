// scenecvt: translates a 3D Studio ASCII scene (.asc) into a DKB scene
// description (.dat), its material declarations (.inc) and a text dump of its
// triangles (.txt).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "reader/materials.h"
#include "reader/scene.h"
#include "run/messages.h"
#include "run/names.h"
#include "run/run.h"

namespace {
const char kVersion[] = "Version 1.1b, by the scenecvt developers\n";
const char kUsage[] = "Usage:  %s infile[.ASC] [outfile[.DAT]]\n";

void PrintBanner() {
  std::fputs("\n\n3D Studio to DKB scene translator\n", stdout);
  std::fputs(kVersion, stdout);
  std::fputs("\n", stdout);
}

void PrintHelp(const char* program) {
  std::printf(kUsage, program);
  std::fputs(
      "\n"
      "Translates a 3D Studio ASCII scene (.asc) into a DKB scene description (.dat),\n"
      "its material declarations (.inc) and a text dump of its triangles (.txt).\n"
      "\n"
      "  scenecvt infile                 outputs named after infile, in this directory\n"
      "  scenecvt infile -i              the same, material declarations in the .dat\n"
      "  scenecvt infile outfile         outputs named after outfile\n"
      "  scenecvt infile outfile -i      the same, material declarations in the .dat\n"
      "\n"
      "infile gets .asc if its name has no extension; the .dat keeps the extension\n"
      "outfile has, the .inc and .txt replace it. An option starts with - (or / as on\n"
      "DOS); -i or -I selects internal mode, in which no .inc is written.\n"
      "\n"
      "Exit status: 0 converted; 1 usage, a file that cannot be opened, read, created\n"
      "or written, or no memory for the coordinates; 2 to 5 no memory for the face\n"
      "normals, vertex normals, face list or materials list.\n",
      stdout);
}

// The reason the system gave for a file problem, as a second line on stderr
// beneath the console line that names the file.
void PrintReason(Run& run, const std::string& name, const char* what, int error) {
  Error(run, name.c_str(), "%s: %s", what, std::strerror(error));
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || (std::filesystem::equivalent(a, b, ec) && !ec);
}

// Creating an output that is the input, or one output twice, would destroy
// data before a line is read: refuse such a command line.
bool NamesAreSafe(Run& run, const CommandLine& cl) {
  struct Output {
    const char* what;
    const std::string& name;
  };
  std::vector<Output> outputs{{"output file", cl.output_name}};
  if (!run.internal) outputs.push_back({"include output file", cl.include_name});
  if (run.txt) outputs.push_back({"text output file", cl.text_name});
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (SameFile(outputs[i].name, cl.input_name)) {
      Error(run, nullptr, "%s %s is the input file; nothing written", outputs[i].what,
            outputs[i].name.c_str());
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (SameFile(outputs[i].name, outputs[j].name)) {
        Error(run, nullptr, "%s %s is also the %s; nothing written", outputs[j].what,
              outputs[j].name.c_str(), outputs[i].what);
        return false;
      }
    }
  }
  return true;
}

// Closes an output, reporting a failed write or close. True if all went well.
bool CloseOutput(Run& run, Stream& s) {
  if (s.file == nullptr || Close(s)) return true;
  Error(run, s.name.c_str(), "write failed: %s", std::strerror(s.error));
  return false;
}

bool CloseOutputs(Run& run) {
  bool ok = CloseOutput(run, run.out);
  if (!CloseOutput(run, run.ext)) ok = false;
  if (!CloseOutput(run, run.txtdkb)) ok = false;
  return ok;
}

void WriteHeader(Run& run, const CommandLine& cl) {
  Put(run.out, "INCLUDE \"colors.dat\"\nINCLUDE \"shapes.dat\"\nINCLUDE \"textures.dat\"\n");
  if (!run.internal) {
    Put(run.out, "INCLUDE \"");
    Put(run.out, cl.include_name);
    Put(run.out, "\"\n");
  }
}
}  // namespace

int main(int argc, char** argv) {
  Run run;
  Scene scene;  // its bounding box starts empty
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const char* program = argc > 0 ? argv[0] : "scenecvt";
  if (args.size() == 1 && args[0] == "--help") {
    PrintHelp(program);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::fputs(kVersion, stdout);
    return 0;
  }

  PrintBanner();
  CommandLine cl = ParseCommandLine(args);
  if (!cl.valid) {
    std::printf(kUsage, program);
    return 1;
  }

  run.input_name = cl.input_name;
  run.in = std::fopen(cl.input_name.c_str(), "rb");
  if (run.in == nullptr) {
    int error = errno;
    std::printf("Cannot open input file %s!\n", cl.input_name.c_str());
    PrintReason(run, cl.input_name, "cannot open", error);
    return 1;
  }
  if (cl.internal) {
    run.internal = true;
    std::printf("internal material definition selected\n");
  }
  if (!NamesAreSafe(run, cl)) {
    std::fclose(run.in);
    return 1;
  }
  if (!Create(run.out, cl.output_name)) {
    int error = errno;
    std::printf("Cannot create output file %s!\n", cl.output_name.c_str());
    PrintReason(run, cl.output_name, "cannot create", error);
    std::fclose(run.in);
    return 1;
  }
  if (!run.internal && !Create(run.ext, cl.include_name)) {
    int error = errno;
    std::printf("Cannot create include output file %s!\n", cl.include_name.c_str());
    PrintReason(run, cl.include_name, "cannot create", error);
    std::fclose(run.in);
    CloseOutputs(run);
    return 1;
  }
  if (run.txt && !Create(run.txtdkb, cl.text_name)) {
    int error = errno;
    std::printf("Can't open text output file\n");
    PrintReason(run, cl.text_name, "cannot create", error);
    std::fclose(run.in);
    CloseOutputs(run);
    return 1;
  }

  std::printf("Input from:  %s\n", cl.input_name.c_str());
  std::printf("Output to:   %s\n", cl.output_name.c_str());
  if (!run.internal) std::printf("External to: %s\n", cl.include_name.c_str());
  if (run.txt) std::printf("Text Output: %s\n", cl.text_name.c_str());
  std::printf("\nPlease wait; Processing...\n");
  WriteHeader(run, cl);

  bool ok = false;
  try {
    ok = ReadScene(run, scene) == kReadAll;
    if (ok) FinalListing(run, scene.materials);
  } catch (const std::bad_alloc&) {
    // A name or a table too large for the memory there. The unwinding has
    // freed it, so the outputs can still be closed with what they hold.
    std::string where = run.input_name + ":" + std::to_string(scene.line);
    Error(run, where.c_str(), "out of memory");
    ok = false;
  }
  std::fclose(run.in);
  if (!CloseOutputs(run)) ok = false;
  // The console text is output too: a run whose report was lost has failed.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Error(run, "standard output", "write failed: %s", std::strerror(errno));
    ok = false;
  }
  return ok ? 0 : 1;
}

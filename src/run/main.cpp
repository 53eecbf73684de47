// scenecvt: translates a 3D Studio ASCII scene (.asc) into a DKB scene
// description (.dat), its material declarations (.inc) and a text dump of its
// triangles (.txt).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "reader/materials.h"
#include "reader/scene.h"
#include "run/messages.h"
#include "run/names.h"
#include "run/run.h"

namespace {
void PrintBanner() {
  std::fputs(
      "\n\n3D Studio to DKB scene translator\n"
      "Version 1.1b, by the scenecvt developers\n\n",
      stdout);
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
  PrintBanner();

  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  CommandLine cl = ParseCommandLine(args);
  if (!cl.valid) {
    std::printf("Usage:  %s infile[.ASC] [outfile[.DAT]]\n", argc > 0 ? argv[0] : "scenecvt");
    return 1;
  }

  run.input_name = cl.input_name;
  run.in = std::fopen(cl.input_name.c_str(), "rb");
  if (run.in == nullptr) {
    std::printf("Cannot open input file %s!\n", cl.input_name.c_str());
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
    std::printf("Cannot create output file %s!\n", cl.output_name.c_str());
    std::fclose(run.in);
    return 1;
  }
  if (!run.internal && !Create(run.ext, cl.include_name)) {
    std::printf("Cannot create include output file %s!\n", cl.include_name.c_str());
    std::fclose(run.in);
    CloseOutputs(run);
    return 1;
  }
  if (run.txt && !Create(run.txtdkb, cl.text_name)) {
    std::printf("Can't open text output file\n");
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

  bool ok = ReadScene(run, scene) == kReadAll;
  if (ok) FinalListing(run, scene.materials);
  std::fclose(run.in);
  if (!CloseOutputs(run)) ok = false;
  return ok ? 0 : 1;
}

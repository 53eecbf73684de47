#include "run/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "run/messages.h"

namespace {
// The reason the system gave for a file problem, as a second line on stderr
// beneath the console line that names the file.
void PrintReason(Run& run, const std::string& name, const char* what, int error) {
  Error(run, name.c_str(), "%s: %s", what, std::strerror(error));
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

// Creating an output that is the input, or one output twice, would destroy
// data before a line is read.
bool NamesAreSafe(Run& run, const CommandLine& cl, const Output* outputs, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = outputs[i].name->c_str();
    if (SameFile(*outputs[i].name, cl.input_name)) {
      Error(run, nullptr, "%s %s is the input file; nothing written", outputs[i].what, name);
      return false;
    }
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
  std::fprintf(run.console, "Cannot open input file %s!\n", cl.input_name.c_str());
  PrintReason(run, cl.input_name, "cannot open", error);
  return false;
}

bool CreateOutputs(Run& run, const CommandLine& cl) {
  Output outputs[3] = {};
  std::size_t count = 0;
  outputs[count++] = {"output file", &run.out, &cl.output_name};
  if (!run.internal) outputs[count++] = {"include output file", &run.ext, &cl.include_name};
  if (run.txt) outputs[count++] = {"text output file", &run.txtdkb, &cl.text_name};
  bool ok = NamesAreSafe(run, cl, outputs, count);
  for (std::size_t i = 0; ok && i < count; ++i) {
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

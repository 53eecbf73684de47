// scenecvt: translates a 3D Studio ASCII scene (.asc) into a DKB scene
// description (.dat), its material declarations (.inc) and a text dump of its
// triangles (.txt).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "reader/convert.h"
#include "run/files.h"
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
  std::printf("Usage:  %s infile[.ASC] [outfile[.DAT]] [option]\n", program);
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
      "Exit status: 0 converted; 1 the usage line, a file (the input, an output, the\n"
      "console) that cannot be opened, read, created or written, an output that would\n"
      "overwrite the input or another output, or no memory for the coordinates, a\n"
      "line or a name; 2 to 5 no memory for the face normals, vertex normals, face\n"
      "list or materials list.\n",
      stdout);
}

// The console report of the files, before the first line is read.
void PrintReport(const Run& run, const CommandLine& cl) {
  std::printf("Input from:  %s\n", cl.input_name.c_str());
  std::printf("Output to:   %s\n", cl.output_name.c_str());
  if (!run.internal) std::printf("External to: %s\n", cl.include_name.c_str());
  if (run.txt) std::printf("Text Output: %s\n", cl.text_name.c_str());
  std::printf("\nPlease wait; Processing...\n");
}

// A command line the program cannot use: what was wrong (if a long option
// said so), the usage line, and where to look.
int UsageError(const char* program, const std::string& error) {
  if (!error.empty()) std::fprintf(stderr, "scenecvt: error: %s\n", error.c_str());
  std::printf(kUsage, program);
  if (!error.empty()) std::fputs("Try 'scenecvt --help'\n", stderr);
  return 1;
}

int ConvertCommandLine(const char* program, const Arguments& a) {
  PrintBanner();
  if (!a.error.empty()) return UsageError(program, a.error);
  const CommandLine cl = ParseCommandLine(a.rest, a.options.inline_mode);
  if (!cl.valid) return UsageError(program, "");
  Run run;
  run.render_ready = a.options.render_ready;
  run.format = a.options.pov ? kPov : kDkb;
  run.quiet = a.options.quiet;
  if (!OpenInput(run, cl)) return 1;
  if (cl.internal) {
    run.internal = true;
    std::printf("internal material definition selected\n");
  }
  if (!CreateOutputs(run, cl)) return 1;
  PrintReport(run, cl);
  int status = Convert(run);
  // The console text is output too: a run whose report was lost has failed.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Error(run, "standard output", "write failed: %s", std::strerror(errno));
    if (status == 0) status = 1;
  }
  return status;
}
// With so little memory that not even the exception for exhausted memory
// can be made (the runtime's reserve for it was never allocated), the
// runtime terminates: the run still ends with a message of its own.
[[noreturn]] void OutOfMemory() {
  std::fputs("scenecvt: error: out of memory\n", stderr);
  std::_Exit(1);
}
}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(OutOfMemory);
  const char* program = argc > 0 ? argv[0] : "scenecvt";
  try {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Arguments a = TakeOptions(args);
    if (a.error.empty() && a.options.help) {
      PrintHelp(program);
      return 0;
    }
    if (a.error.empty() && a.options.version) {
      std::fputs(kVersion, stdout);
      return 0;
    }
    return ConvertCommandLine(program, a);
  } catch (const std::bad_alloc&) {
    // Too little memory for the names or the run's own structures: the
    // conversion itself handles its own allocations.
    std::fputs("scenecvt: error: out of memory\n", stderr);
    return 1;
  }
}

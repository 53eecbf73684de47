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

#include "binary/convert.h"
#include "reader/convert.h"
#include "run/files.h"
#include "run/messages.h"
#include "run/names.h"
#include "run/run.h"

namespace {
const char kVersionNumber[] = "1.1b";
const char kUsage[] = "Usage:  %s infile[.ASC] [outfile[.DAT]]\n";

void PrintBanner(Run& run) {
  Say(run, "\n\n3D Studio to DKB scene translator\nVersion %s, by the scenecvt developers\n\n",
      kVersionNumber);
}

// The program's name and version first, as tools that ask for it expect.
void PrintVersion() {
  std::printf(
      "scenecvt %s\n"
      "3D Studio scenes (.asc, .3ds, .prj) to DKB and POV-Ray 3.7 scenes, by the scenecvt "
      "developers\n",
      kVersionNumber);
}

void PrintHelp(const char* program) {
  std::printf("Usage:  %s infile[.ASC] [outfile[.DAT]] [option]\n", program);
  std::printf("        %s --output-dir DIR [option] infile...\n", program);
  std::fputs(
      "\n"
      "Translates a 3D Studio scene into a DKB scene description (.dat), its material\n"
      "declarations (.inc) and a text dump of its triangles (.txt): an ASCII export\n"
      "(.asc), or 3D Studio's own binary scene (.3ds) or project (.prj), known by its\n"
      "first bytes whatever its name; a binary file is always made render-ready.\n"
      "\n"
      "  scenecvt infile                 outputs named after infile, in this directory\n"
      "  scenecvt infile -i              the same, material declarations in the .dat\n"
      "  scenecvt infile outfile         outputs named after outfile\n"
      "  scenecvt infile outfile -i      the same, material declarations in the .dat\n"
      "  scenecvt infile folder/         outputs named after infile, in folder\n"
      "  scenecvt -o out a.asc b.asc     out/a.dat, .inc, .txt, then out/b.dat, ...\n"
      "\n"
      "infile gets .asc if its name has no extension (or .ASC, in any case, where\n"
      "only that is there; then .3ds, then .prj); the .dat keeps the extension\n"
      "outfile has, the .inc and .txt replace it. An outfile that ends in / or names a\n"
      "folder puts the outputs there; one that is an existing .asc, .3ds, .prj or .mli\n"
      "file is refused. An option starts with - (or / as on DOS); -i or -I selects\n"
      "internal mode, in which no .inc is written.\n"
      "\n"
      "Options, anywhere on the command line:\n"
      "  --output-dir DIR, -o DIR  convert each infile into DIR/NAME.*, each as a run\n"
      "                            of its own, then print a summary; DIR is made if\n"
      "                            missing. -o counts only where the arguments are\n"
      "                            none of the four forms: \"scenecvt scene out -o\"\n"
      "                            writes out.dat\n"
      "  --inline                  internal mode, as -i\n"
      "  --render-ready            make a real 3D Studio export render in DKB as its\n"
      "                            author made it (materials from its Material: lines,\n"
      "                            smoothing groups, a camera and a light if it has none)\n"
      "  --materials FILE          the materials an ASCII scene names take their\n"
      "                            definitions from FILE (a .3ds, .prj or .mli):\n"
      "                            colours, highlights, transparency, maps; implies\n"
      "                            --render-ready\n"
      "  --camera NAME|auto        look through the camera NAME (the first one\n"
      "                            otherwise), or frame the scene as if it had none\n"
      "                            (auto); implies --render-ready\n"
      "  --pov                     write the scene for POV-Ray 3.7: NAME.pov and\n"
      "                            NAME-pov.inc in place of NAME.dat and NAME.inc\n"
      "                            (with --render-ready too)\n"
      "  --frame N                 a .3ds or .prj scene as its keyframer places it at\n"
      "                            frame N (frame 0 without it): meshes, lights, camera\n"
      "  --animation               with --pov, a .3ds or .prj scene's whole animation in\n"
      "                            one .pov: povray +KFI<first> +KFF<last> renders each\n"
      "                            frame (the console gives the command)\n"
      "  --quiet, -q               no console text but errors; warnings stay on stderr\n"
      "                            (-q last, or with -o: \"scenecvt scene -q -i\" writes\n"
      "                            -q.dat)\n"
      "  --help, -h                this text (-h as the only argument)\n"
      "  --version, -V             the name and version (-V as the only argument)\n"
      "\n"
      "Exit status: 0 converted; 1 the usage line, a file (the input, an output, the\n"
      "console) that cannot be opened, read, created or written, an output that would\n"
      "overwrite the input, another output or a scene, or no memory for the\n"
      "coordinates, a line or a name; 2 to 5 no memory for the face normals, vertex\n"
      "normals, face list or materials list. With several infiles, the highest\n"
      "status of their runs.\n",
      stdout);
}

// The console report of the files, before the first line is read.
void PrintReport(Run& run, const CommandLine& cl) {
  Say(run, "Input from:  %s\n", run.input_name.c_str());
  Say(run, "Output to:   %s\n", cl.output_name.c_str());
  if (!run.internal) Say(run, "External to: %s\n", cl.include_name.c_str());
  if (run.txt) Say(run, "Text Output: %s\n", cl.text_name.c_str());
  Say(run, "\nPlease wait; Processing...\n");
}

// A command line the program cannot use: what was wrong, the usage line, and
// where to look.
int UsageError(const char* program, const std::string& error) {
  std::fprintf(stderr, "scenecvt: error: %s\n", error.c_str());
  std::printf(kUsage, program);
  std::fputs("Try 'scenecvt --help'\n", stderr);
  return 1;
}

// "scenecvt scene -q -i" names the outfile -q, as the four forms read it; a
// name like an option is seldom meant, so the run says how it read it.
void WarnDashOutfile(Run& run, const CommandLine& cl) {
  if (cl.outfile.empty() || cl.outfile[0] != '-') return;
  WarnFile(run, cl.output_name.c_str(),
           "the outfile \"%s\" starts with \"-\" as an option does, but as the second of three "
           "arguments it names the outputs (the third is the option); to mean it as an option, "
           "give its long form (--inline, --quiet), and to mean the name, type ./%s",
           cl.outfile.c_str(), cl.outfile.c_str());
}

// The main output's extension where its name does not keep its own.
const char* SceneExtension(const Arguments& a) { return a.options.pov ? ".pov" : ".dat"; }

// A run with the settings of the command line's options.
void Configure(Run& run, const Options& o) {
  // A library's materials and a choice of camera are the render-ready
  // mode's: asking for them asks for it.
  run.render_ready = o.render_ready || !o.materials.empty() || !o.camera.empty();
  run.format = o.pov ? kPov : kDkb;
  run.quiet = o.quiet;
  run.camera = o.camera;
  run.frame_given = o.frame_given;
  run.frame = o.frame;
  run.animation = o.animation;
}

// The console text is output too: a run whose report was lost has failed.
int CheckConsole(Run& run, int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Error(run, "standard output", "write failed: %s", std::strerror(errno));
    if (status == 0) status = 1;
  }
  return status;
}

// One input into its outputs: the exit status of the run. The input's
// first bytes say which reader reads it; a binary file has no default-mode
// output, so it is always converted render-ready.
int ConvertOne(Run& run, const CommandLine& cl, const MaterialLibrary* library) {
  if (!OpenInput(run, cl)) return 1;
  const bool binary = IsBinary3ds(run);
  if (binary) run.render_ready = true;
  if (cl.internal) {
    run.internal = true;
    Say(run, "internal material definition selected\n");
  }
  if (!CreateOutputs(run, cl)) return 1;
  PrintReport(run, cl);
  return binary ? ConvertBinary(run, library) : Convert(run, library);
}

// The material definitions of --materials, read once for every input;
// false after an error naming the file.
bool ReadLibraryOption(Run& run, const Options& o, MaterialLibrary& library) {
  return o.materials.empty() || ReadMaterialLibrary(run, o.materials, library);
}

// The four forms: one input, its outputs named by the command line.
int ConvertLegacy(const char* program, const Arguments& a) {
  Run run;
  Configure(run, a.options);
  PrintBanner(run);
  MaterialLibrary library;
  if (!ReadLibraryOption(run, a.options, library)) return CheckConsole(run, 1);
  const MaterialLibrary* materials = a.options.materials.empty() ? nullptr : &library;
  const std::vector<std::string_view>& rest = a.rest;
  // "scenecvt scene /out": a DOS option that names a folder is the folder;
  // the one-letter options ("/i") stay options.
  const bool dos_folder = rest.size() == 2 && IsOption(rest[1]) && rest[1][0] == '/' &&
                          rest[1].size() > 2 && IsFolder(std::string(rest[1]));
  CommandLine cl = ParseCommandLine(rest, a.options.inline_mode, dos_folder, SceneExtension(a));
  if (!cl.valid) return UsageError(program, cl.error);
  WarnDashOutfile(run, cl);
  if (!cl.outfile.empty() && !EndsInSeparator(cl.outfile) && IsFolder(cl.outfile)) {
    PutInFolder(cl, cl.outfile, SceneExtension(a));
  }
  return CheckConsole(run, ConvertOne(run, cl, materials));
}

// Every input into the output folder, each as a run of its own, then the
// summary; the exit status is the highest of the runs'.
int ConvertBatch(const char* program, const Arguments& a) {
  Run base;
  Configure(base, a.options);
  PrintBanner(base);
  const Batch batch =
      ParseBatch(a.rest, a.options.output_dir, a.options.inline_mode, SceneExtension(a));
  if (batch.names_clash) {
    Error(base, nullptr, "%s", batch.error.c_str());
    return CheckConsole(base, 1);
  }
  if (!batch.error.empty()) return UsageError(program, batch.error);
  MaterialLibrary library;
  if (!ReadLibraryOption(base, a.options, library)) return CheckConsole(base, 1);
  const MaterialLibrary* materials = a.options.materials.empty() ? nullptr : &library;
  if (!BatchIsSafe(base, batch.runs)) return CheckConsole(base, 1);
  if (!MakeFolder(base, a.options.output_dir)) return CheckConsole(base, 1);
  int status = 0;
  long failures = 0;
  for (std::size_t i = 0; i < batch.runs.size(); ++i) {
    Run run;
    Configure(run, a.options);
    if (i > 0) Say(run, "\n");
    const int run_status = ConvertOne(run, batch.runs[i], materials);
    if (run_status != 0) ++failures;
    if (run_status > status) status = run_status;
    base.objects += run.objects;
    base.triangles += run.triangles;
    base.warnings += run.warnings;
  }
  Say(base, "\nScenes: %zu, objects: %ld, triangles: %lld, warnings: %ld, failures: %ld\n",
      batch.runs.size(), base.objects, static_cast<long long>(base.triangles), base.warnings,
      failures);
  return CheckConsole(base, status);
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
      PrintVersion();
      return 0;
    }
    if (!a.error.empty()) {
      Run run;
      Configure(run, a.options);
      PrintBanner(run);
      return UsageError(program, a.error);
    }
    if (a.options.output_dir_given) return ConvertBatch(program, a);
    return ConvertLegacy(program, a);
  } catch (const std::bad_alloc&) {
    // Too little memory for the names or the run's own structures: the
    // conversion itself handles its own allocations.
    std::fputs("scenecvt: error: out of memory\n", stderr);
    return 1;
  }
}

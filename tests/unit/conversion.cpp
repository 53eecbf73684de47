/*
 * Feeds a test's input through temporary files and gathers what the conversion wrote as strings.
 * Convert gives a Run unnamed temporary files for input, console and diagnostics, and named files
 * in a fresh directory for the outputs, then reads the scene. The outputs are closed before Slurp
 * opens them by path, so that buffered text has reached the files. The console and diagnostics
 * stay open until ReadBack rewinds, reads and closes them.
 */
#include "conversion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader/materials.h"
#include "reader/scene.h"
#include "run/run.h"

namespace {
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string ReadBack(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char block[4096];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  std::fclose(f);
  return text;
}
}  // namespace

Converted Convert(const std::string& input, Settings settings) {
  char pattern[] = "/tmp/scenecvt-test-XXXXXX";
  std::filesystem::path dir = mkdtemp(pattern);
  Run run;
  run.internal = settings.internal;
  run.txt = settings.txt;
  run.debug = settings.debug;
  run.input_name = "scene.asc";
  run.in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), run.in);
  std::rewind(run.in);
  run.console = std::tmpfile();
  run.diag = std::tmpfile();
  Create(run.out, dir / "scene.dat");
  if (!run.internal) Create(run.ext, dir / "scene.inc");
  if (run.txt) Create(run.txtdkb, dir / "scene.txt");
  if (settings.buffer != 0) {
    for (Stream* s : {&run.out, &run.ext, &run.txtdkb}) SetBuffer(*s, settings.buffer);
  }

  Converted c;
  Scene scene;
  c.read_all = ReadScene(run, scene) == kReadAll;
  // A run that stops early gets no final listing, but its outputs are still closed and read, so
  // tests can check what it had written.
  if (c.read_all) FinalListing(run, scene.materials);
  std::fclose(run.in);
  Close(run.out);
  Close(run.ext);
  Close(run.txtdkb);
  c.dat = Slurp(dir / "scene.dat");
  if (!run.internal) c.inc = Slurp(dir / "scene.inc");
  if (run.txt) c.txt = Slurp(dir / "scene.txt");
  c.console = ReadBack(run.console);
  c.diag = ReadBack(run.diag);
  std::filesystem::remove_all(dir);
  return c;
}

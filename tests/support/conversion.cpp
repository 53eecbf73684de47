#include "conversion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "read_back.h"
#include "reader/convert.h"
#include "run/files.h"
#include "run/run.h"

namespace {
// The header is the leading run of INCLUDE lines.
std::size_t HeaderEnd(const std::string& dat) {
  std::size_t end = 0;
  while (dat.compare(end, 8, "INCLUDE ") == 0) {
    std::size_t line_end = dat.find('\n', end);
    if (line_end == std::string::npos) return dat.size();
    end = line_end + 1;
  }
  return end;
}
}  // namespace

Converted ConvertText(const std::string& input, Settings settings) {
  char pattern[] = "/tmp/scenecvt-test-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const std::filesystem::path input_path = dir / "scene.asc";
  std::FILE* f = std::fopen(input_path.c_str(), "wb");
  std::fwrite(input.data(), 1, input.size(), f);
  std::fclose(f);

  Run run;
  run.internal = settings.internal;
  run.render_ready = settings.render_ready;
  run.txt = settings.txt;
  run.debug = settings.debug;
  run.memory_limit = settings.memory_limit;
  run.console = std::tmpfile();
  run.diag = std::tmpfile();
  CommandLine cl;
  cl.valid = true;
  cl.input_name = input_path;
  cl.output_name = dir / "scene.dat";
  if (!run.internal) cl.include_name = dir / "scene.inc";
  cl.text_name = dir / "scene.txt";

  Converted c;
  c.status = 1;
  if (OpenInput(run, cl)) {
    run.input_name = "scene.asc";  // as messages name it
    if (CreateOutputs(run, cl)) {
      if (settings.buffer != 0) {
        for (Stream* s : {&run.out, &run.ext, &run.txtdkb}) {
          if (s->file != nullptr) SetBuffer(*s, settings.buffer);
        }
      }
      c.status = Convert(run);
    }
  }
  const std::string dat = ReadFile(cl.output_name);
  c.header = dat.substr(0, HeaderEnd(dat));
  c.dat = dat.substr(c.header.size());
  if (!run.internal) c.inc = ReadFile(cl.include_name);
  if (run.txt) c.txt = ReadFile(cl.text_name);
  c.console = ReadBack(run.console);
  c.diag = ReadBack(run.diag);
  std::fclose(run.console);
  std::fclose(run.diag);
  std::filesystem::remove_all(dir);
  return c;
}

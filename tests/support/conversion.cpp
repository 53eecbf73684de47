#include "conversion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "binary/convert.h"
#include "read_back.h"
#include "reader/convert.h"
#include "run/files.h"
#include "run/run.h"

namespace {
bool HeaderLine(const std::string& dat, std::size_t at) {
  for (const char* start : {"INCLUDE ", "#version ", "global_settings ", "#include "}) {
    if (dat.compare(at, std::strlen(start), start) == 0) return true;
  }
  return false;
}

// The header is the leading run of INCLUDE lines, or of the POV-Ray header's
// lines.
std::size_t HeaderEnd(const std::string& dat) {
  std::size_t end = 0;
  while (HeaderLine(dat, end)) {
    std::size_t line_end = dat.find('\n', end);
    if (line_end == std::string::npos) return dat.size();
    end = line_end + 1;
  }
  return end;
}
}  // namespace

namespace {
// A new directory in memory where the system has one (the tables of damaged
// files run thousands of conversions), else in /tmp.
std::filesystem::path MakeTempDir() {
  std::error_code ec;
  const bool shm = std::filesystem::is_directory("/dev/shm", ec);
  std::string pattern = shm ? "/dev/shm/scenecvt-test-XXXXXX" : "/tmp/scenecvt-test-XXXXXX";
  return mkdtemp(pattern.data());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// `text` with every "DIR/" taken out.
std::string WithoutDir(std::string text, const std::filesystem::path& dir) {
  const std::string prefix = dir.string() + "/";
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    text.erase(at, prefix.size());
  }
  return text;
}

// How an input reaches its reader: as ConvertText has it, always the ASCII
// reader; as the driver has it, by the input's first bytes.
enum class Reader { kAscii, kByKind };

// Converts the input written at dir/name (scene.*); the outputs are named
// after it in dir.
Converted ConvertFile(const std::filesystem::path& dir, const std::string& name,
                      const Settings& settings, Reader reader) {
  Run run;
  run.format = settings.format;
  run.internal = settings.internal;
  run.render_ready = settings.render_ready;
  run.txt = settings.txt;
  run.debug = settings.debug;
  run.memory_limit = settings.memory_limit;
  if (settings.txt_thread_faces >= 0) run.txt_thread_faces = settings.txt_thread_faces;
  run.chunk_items = settings.chunk_items;
  run.camera = settings.camera;
  run.frame_given = settings.frame_given;
  run.frame = settings.frame;
  run.animation = settings.animation;
  if (settings.animation_frames > 0) run.animation_frames = settings.animation_frames;
  if (settings.txt_batch_bytes != SIZE_MAX) run.txt_batch_bytes = settings.txt_batch_bytes;
  run.console = std::tmpfile();
  run.diag = std::tmpfile();
  CommandLine cl;
  cl.valid = true;
  cl.input_name = dir / name;
  cl.internal = run.internal;
  // The outputs are named as the program names them: scene.dat or scene.pov,
  // scene.inc or scene-pov.inc, scene.txt.
  PutInFolder(cl, dir.string(), settings.format == kPov ? ".pov" : ".dat");

  Converted c;
  c.status = 1;
  if (OpenInput(run, cl)) {
    const bool binary = reader == Reader::kByKind && IsBinary3ds(run);
    if (binary) run.render_ready = true;
    if (reader == Reader::kAscii) run.input_name = name;  // as messages name it
    if (CreateOutputs(run, cl)) {
      if (settings.buffer != 0) {
        for (Stream* s : {&run.out, &run.ext, &run.txtdkb}) {
          if (s->file != nullptr) SetBuffer(*s, settings.buffer);
        }
      }
      c.status = binary ? ConvertBinary(run) : Convert(run);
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
  return c;
}
}  // namespace

Converted ConvertText(const std::string& input, Settings settings) {
  const std::filesystem::path dir = MakeTempDir();
  WriteBytes(dir / "scene.asc", input);
  Converted c = ConvertFile(dir, "scene.asc", settings, Reader::kAscii);
  std::filesystem::remove_all(dir);
  return c;
}

Converted ConvertBytes(const std::string& bytes, Settings settings, const std::string& name,
                       const Files& beside) {
  const std::filesystem::path dir = MakeTempDir();
  WriteBytes(dir / name, bytes);
  for (const auto& [file, content] : beside) WriteBytes(dir / file, content);
  Converted c = ConvertFile(dir, name, settings, Reader::kByKind);
  std::filesystem::remove_all(dir);
  for (std::string* text : {&c.header, &c.dat, &c.inc, &c.txt, &c.console, &c.diag}) {
    *text = WithoutDir(*text, dir);
  }
  return c;
}

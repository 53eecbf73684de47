// libFuzzer target: the fuzzer's bytes are a whole input file, converted as
// the program's driver converts one (its first bytes choose the reader: a
// binary 3D Studio file is read as one, always render-ready), in both
// material modes and both output formats, with every output thrown away; in
// the runs with internal materials the .txt of every mesh on a thread of its
// own and every list of a mesh's text on two threads in chunks of two items,
// and the dumps queued for a thread of their own one batch each; then once
// more at a frame between keys (--frame 3.5) and as a POV-Ray animation of
// at most eight frames (--animation). The same
// bytes are read first as the material library of --materials, which the
// runs with internal materials are given where it holds any. Only a crash
// or a sanitizer report counts. A mesh may take 1 MB: beyond that it fails as
// exhausted memory would, as in a real run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "binary/convert.h"
#include "reader/convert.h"
#include "run/run.h"

namespace {
// An output into /dev/null with a small buffer, as in convert_fuzz: the
// program's own buffers are large, and a small one flushes mid-line often.
void Discard(Stream& s) {
  s.name = "/dev/null";
  s.file = std::fopen("/dev/null", "wb");
  SetBuffer(s, 1024);
}

// The bytes read as a material library, as --materials reads its file:
// false where they hold none.
bool ReadAsLibrary(const std::uint8_t* data, std::size_t size, MaterialLibrary& library) {
  static const std::string name = "/tmp/binary_fuzz-" + std::to_string(getpid()) + ".mli";
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return false;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  Run run;
  run.console = std::fopen("/dev/null", "wb");
  run.diag = run.console;
  const bool read = ReadMaterialLibrary(run, name, library);
  std::fclose(run.console);
  std::remove(name.c_str());
  return read;
}

// Which of the keyframer's frames a run writes.
enum When : std::uint8_t { kFrameZero, kFrameBetweenKeys, kAnimation };

void ConvertOnce(const std::uint8_t* data, std::size_t size, bool internal, Format format,
                 const MaterialLibrary* library, When when = kFrameZero) {
  Run run;
  run.frame_given = when == kFrameBetweenKeys;
  run.frame = 3.5;
  run.animation = when == kAnimation;
  run.animation_frames = 8;
  run.internal = internal;
  run.quiet = internal;  // each way of the console text in one of the runs
  run.format = format;
  run.memory_limit = 1 << 20;
  run.txt_thread_faces = internal ? 1 : INT64_MAX;
  run.chunk_items = internal ? 2 : INT64_MAX;
  run.txt_batch_bytes = internal ? 1 : 0;
  run.input_name = "fuzz.3ds";
  run.in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  run.console = std::fopen("/dev/null", "wb");
  run.diag = run.console;
  const bool binary = IsBinary3ds(run);
  if (binary) run.render_ready = true;
  Discard(run.out);
  if (!internal) Discard(run.ext);
  Discard(run.txtdkb);
  if (binary) {
    ConvertBinary(run, library);
  } else {
    Convert(run, library);
  }
  std::fclose(run.console);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  MaterialLibrary library;
  const MaterialLibrary* given = ReadAsLibrary(data, size, library) ? &library : nullptr;
  for (Format format : {kDkb, kPov}) {
    ConvertOnce(data, size, false, format, nullptr);
    ConvertOnce(data, size, true, format, given);
  }
  ConvertOnce(data, size, false, kDkb, nullptr, kFrameBetweenKeys);
  ConvertOnce(data, size, false, kPov, nullptr, kAnimation);
  return 0;
}

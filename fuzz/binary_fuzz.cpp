// libFuzzer target: the fuzzer's bytes are a whole input file, converted as
// the program's driver converts one (its first bytes choose the reader: a
// binary 3D Studio file is read as one, always render-ready), in both
// material modes and both output formats, with every output thrown away; in
// the runs with internal materials the .txt of every mesh on a thread of its
// own and every list of a mesh's text on two threads in chunks of two items,
// and the dumps queued for a thread of their own one batch each. Only a crash
// or a sanitizer report counts. A mesh may take 1 MB: beyond that it fails as
// exhausted memory would, as in a real run.
#include <cstddef>
#include <cstdint>
#include <cstdio>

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

void ConvertOnce(const std::uint8_t* data, std::size_t size, bool internal, Format format) {
  Run run;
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
    ConvertBinary(run);
  } else {
    Convert(run);
  }
  std::fclose(run.console);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  for (Format format : {kDkb, kPov}) {
    ConvertOnce(data, size, false, format);
    ConvertOnce(data, size, true, format);
  }
  return 0;
}

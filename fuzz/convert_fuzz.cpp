// libFuzzer target: the fuzzer's bytes are a whole input scene, converted in
// both material modes, in the default and the render-ready mode, and in
// both output formats (DKB and POV-Ray), by the
// program's own driver, with every output thrown away; the .txt of every mesh
// on a thread of its own, and every list of a mesh's text on two threads in
// chunks of two items, in the runs with internal materials; the dumps queued
// for a thread of their own, one batch each, in the render-ready runs.
// Only a crash or a sanitizer report counts. A mesh may take 1 MB: beyond
// that its header fails as exhausted memory would, as in a real run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "reader/convert.h"
#include "run/run.h"

namespace {
// An output into /dev/null with a small buffer: the program's own buffers
// are large, which would make every run spend its time allocating them, and
// a small one runs the paths that flush mid-line far more often.
void Discard(Stream& s) {
  s.name = "/dev/null";
  s.file = std::fopen("/dev/null", "wb");
  SetBuffer(s, 1024);  // just above what a cached vertex text may need
}

void ConvertOnce(std::string_view text, bool internal, bool render_ready, Format format) {
  Run run;
  run.internal = internal;
  run.quiet = internal;  // each way of the console text in one of the runs
  run.render_ready = render_ready;
  run.format = format;
  run.memory_limit = 1 << 20;
  run.txt_thread_faces = internal ? 1 : INT64_MAX;  // the .txt on a thread, and not
  run.chunk_items = internal ? 2 : INT64_MAX;       // lists on two threads, and not
  run.txt_batch_bytes = render_ready ? 1 : 0;       // dumps queued for a thread, and not
  run.input_name = "fuzz.asc";
  run.in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  run.console = std::fopen("/dev/null", "wb");
  run.diag = run.console;
  Discard(run.out);
  if (!internal) Discard(run.ext);
  Discard(run.txtdkb);
  Convert(run);
  std::fclose(run.console);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (Format format : {kDkb, kPov}) {
    for (bool render_ready : {false, true}) {
      ConvertOnce(text, false, render_ready, format);
      ConvertOnce(text, true, render_ready, format);
    }
  }
  return 0;
}

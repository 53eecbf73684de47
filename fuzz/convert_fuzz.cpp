// libFuzzer target: the fuzzer's bytes are a whole input scene, converted in
// both modes with every output thrown away. Only a crash or a sanitizer
// report counts. Scenes whose mesh headers claim more than a small mesh are
// skipped: they only test how much memory the machine has.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "reader/materials.h"
#include "reader/scan.h"
#include "reader/scene.h"
#include "run/run.h"

namespace {
bool CountsAreSmall(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line[0] == 'T') {
      // Any two numbers of the line may be read as counts: bound them all.
      Scan s = StartScan(line);
      while (s.p < s.end) {
        std::int64_t n = 0;
        Scan probe = s;
        ReadInt(probe, n);
        if (probe.ok && (n < 0 || n > 4096)) return false;  // else Abort ends the run
        ++s.p;
      }
    }
    at = end + 1;
  }
  return true;
}

void ConvertOnce(std::string_view text, bool internal) {
  Run run;
  run.internal = internal;
  run.input_name = "fuzz.asc";
  run.in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  run.console = std::fopen("/dev/null", "wb");
  run.diag = run.console;
  Create(run.out, "/dev/null");
  if (!internal) Create(run.ext, "/dev/null");
  Create(run.txtdkb, "/dev/null");
  Scene scene;
  if (ReadScene(run, scene) == kReadAll) FinalListing(run, scene.materials);
  std::fclose(run.in);
  Close(run.out);
  Close(run.ext);
  Close(run.txtdkb);
  std::fclose(run.console);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!CountsAreSmall(text)) return 0;
  ConvertOnce(text, false);
  ConvertOnce(text, true);
  return 0;
}

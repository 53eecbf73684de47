// libFuzzer target: the fuzzer's bytes are a whole input scene, converted in
// both modes with every output thrown away. Only a crash or a sanitizer
// report counts. Scenes whose mesh headers claim more than a small mesh are
// skipped: a negative or huge count ends the run in Abort by design, and a
// large one only tests how much memory the machine has.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "reader/line_formats.h"
#include "reader/materials.h"
#include "reader/scene.h"
#include "run/run.h"

namespace {
constexpr std::int64_t kMaxCount = 4096;

// Follows the counts of the mesh header lines as the line loop reads them
// (a line cut at its first NUL, "Target:" making it a target line, a count
// the line does not supply keeping the previous one). False if any header
// asks for a count outside 0 to kMaxCount: Abort would end the run.
bool CountsAreSmall(std::string_view text) {
  std::int64_t vertices = 0, faces = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    line = line.substr(0, line.find('\0'));
    if (!line.empty() && line[0] == 'T' && line.find("Target:") == std::string_view::npos) {
      ScanMeshHeader(line, vertices, faces);
      if (vertices < 0 || vertices > kMaxCount || faces < 0 || faces > kMaxCount) return false;
    }
    at = end + 1;
  }
  return true;
}

// An output into /dev/null with a small buffer: the program's own buffers
// are large, which would make every run spend its time allocating them, and
// a small one runs the paths that flush mid-line far more often.
void Discard(Stream& s) {
  s.name = "/dev/null";
  s.file = std::fopen("/dev/null", "wb");
  SetBuffer(s, 1024);  // just above what a cached vertex text may need
}

void ConvertOnce(std::string_view text, bool internal) {
  Run run;
  run.internal = internal;
  run.input_name = "fuzz.asc";
  run.in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  run.console = std::fopen("/dev/null", "wb");
  run.diag = run.console;
  Discard(run.out);
  if (!internal) Discard(run.ext);
  Discard(run.txtdkb);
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

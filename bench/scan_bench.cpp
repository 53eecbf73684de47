// The program's reading of a vertex line and of a face line against the
// same lines read by the C library's sscanf, one call per line as the
// straightforward way does it. Lines of the real export's shapes, with
// values that change from line to line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_formats_reference.h"
#include "reader/line_formats.h"

namespace {

std::uint64_t Next(std::uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return state >> 33;
}

// "-1999.999878" and the like: as the export prints a value.
std::string Value(std::uint64_t& state) {
  std::string v = Next(state) % 2 ? "-" : "";
  v += std::to_string(Next(state) % 3000) + "." + std::to_string(100000 + Next(state) % 900000);
  return v;
}

std::vector<std::string> VertexLines() {
  std::vector<std::string> lines;
  std::uint64_t state = 1;
  for (int i = 0; i < 1024; ++i) {
    lines.push_back("Vertex " + std::to_string(i * 397) + ":  X: " + Value(state) +
                    "     Y: " + Value(state) + "     Z: " + Value(state) + "\n");
  }
  return lines;
}

std::vector<std::string> FaceLines() {
  std::vector<std::string> lines;
  std::uint64_t state = 2;
  for (int i = 0; i < 1024; ++i) {
    const std::uint64_t a = Next(state) % 500000;
    lines.push_back("Face " + std::to_string(i * 977) + ":    A:" + std::to_string(a) +
                    " B:" + std::to_string(a + 1) + " C:" + std::to_string(a + 708) +
                    " AB:1 BC:" + std::to_string(Next(state) % 2) + " CA:0\n");
  }
  return lines;
}

// kSscanf selects the C library's reading of the line.
template <bool kSscanf>
void BM_ScanVertex(benchmark::State& state) {
  const std::vector<std::string> lines = VertexLines();
  std::int64_t index = 0;
  Vec3 point{0, 0, 0};
  std::size_t i = 0;
  for (auto _ : state) {
    if constexpr (kSscanf) {
      line_reference::ScanVertex(lines[i], index, point);
    } else {
      ScanVertex(lines[i], index, point);
    }
    benchmark::DoNotOptimize(point);
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
}

template <bool kSscanf>
void BM_ScanFace(benchmark::State& state) {
  const std::vector<std::string> lines = FaceLines();
  std::int64_t index = 0, a = 0, b = 0, c = 0;
  std::string_view material;
  std::size_t i = 0;
  for (auto _ : state) {
    if constexpr (kSscanf) {
      line_reference::ScanFace(lines[i], index, a, b, c, material);
    } else {
      ScanFace(lines[i], index, a, b, c, material);
    }
    benchmark::DoNotOptimize(material);
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ScanVertex<false>)->Name("BM_ScanVertex");
BENCHMARK(BM_ScanVertex<true>)->Name("BM_ScanVertexSscanf");
BENCHMARK(BM_ScanFace<false>)->Name("BM_ScanFace");
BENCHMARK(BM_ScanFace<true>)->Name("BM_ScanFaceSscanf");

}  // namespace

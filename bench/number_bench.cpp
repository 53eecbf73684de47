// PutFixed against snprintf, for each format the program writes, and
// PutShortest (the POV-Ray output's numbers) against std::to_chars and
// snprintf("%.9g"), on values like those of a scene: coordinates, unit
// normals, colours, and for the worst case raw bit patterns of every
// magnitude.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "writer/number.h"

namespace {

enum Kind { kCoordinates, kNormals, kColours, kAnyBits };

std::vector<float> Values(Kind kind) {
  std::vector<float> values(4096);
  std::uint64_t state = 42;
  for (float& v : values) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double u = static_cast<double>(state >> 11) * 0x1p-53;  // [0, 1)
    switch (kind) {
      case kCoordinates:
        v = static_cast<float>(u * 2000.0 - 1000.0);
        break;
      case kNormals:
        v = static_cast<float>(u * 2.0 - 1.0);
        break;
      case kColours:
        v = static_cast<float>(u);
        break;
      case kAnyBits: {
        const std::uint32_t bits = static_cast<std::uint32_t>(state >> 32);
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
    }
  }
  return values;
}

// Arguments: kind, width, decimals. kSnprintf selects the C library's
// formatting of the same value.
template <bool kSnprintf>
void BM_Format(benchmark::State& state) {
  const std::vector<float> values = Values(static_cast<Kind>(state.range(0)));
  const int width = static_cast<int>(state.range(1));
  const int decimals = static_cast<int>(state.range(2));
  char buf[kNumberRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    if constexpr (kSnprintf) {
      int n =
          std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, static_cast<double>(values[i]));
      benchmark::DoNotOptimize(n);
    } else {
      char* end = PutFixed(buf, values[i], width, decimals);
      benchmark::DoNotOptimize(end);
    }
    benchmark::ClobberMemory();
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

// The formats as the program uses them: "%8.4f" for corner points and
// normals, "%f" for bounds and the text dump, "%11.6f" for positions,
// "%4.2f" for colours; then the raw bit patterns in "%f".
void Formats(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "width", "decimals"});
  b->Args({kCoordinates, 8, 4});
  b->Args({kNormals, 8, 4});
  b->Args({kCoordinates, 0, 6});
  b->Args({kCoordinates, 11, 6});
  b->Args({kColours, 4, 2});
  b->Args({kAnyBits, 0, 6});
}

BENCHMARK(BM_Format<false>)->Name("BM_PutFixed")->Apply(Formats);
BENCHMARK(BM_Format<true>)->Name("BM_Snprintf")->Apply(Formats);

enum Shortest { kOurs, kToChars, kPrintfG9 };

// Argument: kind. The shortest text by PutShortest, by std::to_chars, and
// nine digits by snprintf, which reads back as well but is longer.
template <Shortest kHow>
void BM_Shortest(benchmark::State& state) {
  const std::vector<float> values = Values(static_cast<Kind>(state.range(0)));
  char buf[64];
  std::size_t i = 0;
  for (auto _ : state) {
    if constexpr (kHow == kOurs) {
      benchmark::DoNotOptimize(PutShortest(buf, values[i]));
    } else if constexpr (kHow == kToChars) {
      benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, values[i]).ptr);
    } else {
      benchmark::DoNotOptimize(
          std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(values[i])));
    }
    benchmark::ClobberMemory();
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void Kinds(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind"});
  for (int kind : {kCoordinates, kNormals, kColours, kAnyBits}) b->Args({kind});
}

BENCHMARK(BM_Shortest<kOurs>)->Name("BM_PutShortest")->Apply(Kinds);
BENCHMARK(BM_Shortest<kToChars>)->Name("BM_ToChars")->Apply(Kinds);
BENCHMARK(BM_Shortest<kPrintfG9>)->Name("BM_SnprintfG9")->Apply(Kinds);

}  // namespace

// Checks PutFixed on every one of the 2^32 float bit patterns, in the four
// formats the program writes ("%f", "%8.4f", "%4.2f", "%11.6f"), against the
// C library's printf with the program's own rules applied (see
// number_reference.h). Too slow for the test suite: run it by hand.
//
// Usage: number_exhaustive [THREADS [FIRST LAST]]
//   FIRST and LAST are bit patterns (hex allowed, "0x7f800000"), inclusive.
// Prints one summary line; exits 1 on any mismatch.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "number_reference.h"
#include "sweep.h"
#include "writer/number.h"

namespace {

struct Tally {
  std::uint64_t checked = 0;  // values times formats
  std::uint64_t mismatches = 0;
  std::uint64_t ties = 0;        // printf's tie rounding replaced
  std::uint64_t zero_signs = 0;  // printf's "-0..." replaced
  std::uint64_t nan_signs = 0;   // printf's "-nan" replaced

  void Add(const Tally& o) {
    checked += o.checked;
    mismatches += o.mismatches;
    ties += o.ties;
    zero_signs += o.zero_signs;
    nan_signs += o.nan_signs;
  }
};

std::mutex print_mutex;

void Report(std::uint32_t bits, int width, int decimals, const char* got, int got_length,
            const char* want) {
  std::lock_guard<std::mutex> lock(print_mutex);
  std::printf("MISMATCH bits 0x%08x width %d decimals %d: got \"%.*s\", want \"%s\"\n", bits, width,
              decimals, got_length, got, want);
}

void Check(std::uint32_t bits, int width, int decimals, const char* body, int length,
           Tally& tally) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  char want[128];
  const int want_length = number_reference::Pad(want, body, length, width);
  char got[kNumberRoom];
  const int got_length = static_cast<int>(PutFixed(got, value, width, decimals) - got);
  ++tally.checked;
  if (got_length != want_length ||
      std::memcmp(got, want, static_cast<std::size_t>(got_length)) != 0) {
    if (++tally.mismatches <= 10) Report(bits, width, decimals, got, got_length, want);
  }
}

void Count(const number_reference::Adjusted& how, Tally& tally) {
  tally.ties += how.tie;
  tally.zero_signs += how.zero_sign;
  tally.nan_signs += how.nan_sign;
}

// One printf per number of decimals; "%f" and "%11.6f" share theirs.
void CheckRange(std::uint64_t first, std::uint64_t last, Tally* out) {
  Tally tally;
  char body[128];
  number_reference::Adjusted how;
  for (std::uint64_t b = first; b <= last; ++b) {
    const std::uint32_t bits = static_cast<std::uint32_t>(b);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    int length = number_reference::ExpectedBody(body, value, 6, &how);
    Count(how, tally);
    Check(bits, 0, 6, body, length, tally);
    Check(bits, 11, 6, body, length, tally);
    length = number_reference::ExpectedBody(body, value, 4, &how);
    Count(how, tally);
    Check(bits, 8, 4, body, length, tally);
    length = number_reference::ExpectedBody(body, value, 2, &how);
    Count(how, tally);
    Check(bits, 4, 2, body, length, tally);
  }
  *out = tally;
}

}  // namespace

int main(int argc, char** argv) {
  Sweep sweep;
  if (!ReadSweep(argc, argv, "number_exhaustive", sweep)) return 2;
  const auto start = std::chrono::steady_clock::now();
  const Tally total = RunSweep<Tally>(sweep, [](std::uint64_t from, std::uint64_t to, Tally& part) {
    CheckRange(from, to, &part);
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "number_exhaustive: bits 0x%08llx..0x%08llx, %llu checks in 4 formats, %llu mismatches "
      "(printf adjusted, per precision: %llu ties, %llu zero signs, %llu nan signs), "
      "%u threads, %.0f s\n",
      static_cast<unsigned long long>(sweep.first), static_cast<unsigned long long>(sweep.last),
      static_cast<unsigned long long>(total.checked),
      static_cast<unsigned long long>(total.mismatches),
      static_cast<unsigned long long>(total.ties),
      static_cast<unsigned long long>(total.zero_signs),
      static_cast<unsigned long long>(total.nan_signs), sweep.threads, seconds);
  return total.mismatches == 0 ? 0 : 1;
}

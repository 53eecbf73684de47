// Checks PutShortest and PutIndex on every one of the 2^32 bit patterns.
// For each float:
//   - the text is byte for byte the reference's (std::to_chars' shortest
//     digits, placed by the program's rules: see number_reference.h);
//   - the C library's strtof reads the text back as the very same float
//     (for NaN: 0; for an infinity: the largest float of its sign);
//   - no text of one significant digit less reads back as that float in the
//     C library's own rounding ("%.*e" with one digit less, read by strtof);
//   - the text is not longer than the C library's "%.9g", which always reads
//     back.
// And PutIndex writes every 32-bit value as printf("%u") does.
// Too slow for the test suite: run it by hand.
//
// Usage: shortest_exhaustive [THREADS [FIRST LAST]]
//   FIRST and LAST are bit patterns (hex allowed, "0x7f800000"), inclusive.
// Prints one summary line; exits 1 on any mismatch.
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "number_reference.h"
#include "sweep.h"
#include "writer/number.h"

namespace {

struct Tally {
  std::uint64_t checked = 0;
  std::uint64_t text_mismatches = 0;   // not the reference's text
  std::uint64_t no_round_trip = 0;     // strtof does not give the float back
  std::uint64_t shorter_exists = 0;    // one digit less reads back too
  std::uint64_t longer_than_g9 = 0;    // longer than "%.9g"
  std::uint64_t index_mismatches = 0;  // PutIndex is not printf("%u")
  std::uint64_t exponent_form = 0;     // texts with an exponent, for the summary
  std::uint64_t digits[10] = {};       // texts by their number of significant digits

  void Add(const Tally& o) {
    checked += o.checked;
    text_mismatches += o.text_mismatches;
    no_round_trip += o.no_round_trip;
    shorter_exists += o.shorter_exists;
    longer_than_g9 += o.longer_than_g9;
    index_mismatches += o.index_mismatches;
    exponent_form += o.exponent_form;
    for (int i = 0; i < 10; ++i) digits[i] += o.digits[i];
  }
  std::uint64_t Failures() const {
    return text_mismatches + no_round_trip + shorter_exists + longer_than_g9 + index_mismatches;
  }
};

std::mutex print_mutex;
int reported = 0;  // the first 20 failures are printed

void Report(std::uint32_t bits, const char* what, const char* got, const char* want) {
  std::lock_guard<std::mutex> lock(print_mutex);
  if (++reported > 20) return;
  std::printf("MISMATCH bits 0x%08x: %s: got \"%s\", want \"%s\"\n", bits, what, got, want);
}

// The float that the text stands for under the program's rules.
float Meant(float value) {
  if (std::isnan(value)) return 0.0f;
  if (std::isinf(value)) return std::copysign(FLT_MAX, value);
  return value;
}

// From the first digit that is not 0 to the last one (the zeros of "1500000"
// are no significant digits).
int SignificantDigits(const char* text) {
  int n = 0, upto_last = 0;
  for (const char* p = text; *p != '\0' && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9' || (n == 0 && *p == '0')) continue;
    ++n;
    if (*p != '0') upto_last = n;
  }
  return upto_last == 0 ? 1 : upto_last;
}

void Check(std::uint32_t bits, Tally& tally) {
  const float value = std::bit_cast<float>(bits);
  ++tally.checked;
  char got[kShortestRoom + 1];
  char* end = PutShortest(got, value);
  *end = '\0';
  char want[32];
  number_reference::ExpectedShortest(want, value);
  if (std::strcmp(got, want) != 0) {
    ++tally.text_mismatches;
    Report(bits, "text", got, want);
  }
  const float meant = Meant(value);
  const float back = std::strtof(got, nullptr);
  if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(meant)) {
    ++tally.no_round_trip;
    Report(bits, "strtof round trip", got, want);
  }
  const int n = SignificantDigits(got);
  ++tally.digits[n <= 9 ? n : 0];
  if (std::strchr(got, 'e') != nullptr) ++tally.exponent_form;
  if (n >= 2 && meant != 0.0f) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*e", n - 2, static_cast<double>(meant));
    if (std::strtof(shorter, nullptr) == meant) {
      ++tally.shorter_exists;
      Report(bits, "one digit less reads back", got, shorter);
    }
  }
  char g9[64];
  std::snprintf(g9, sizeof g9, "%.9g", static_cast<double>(meant));
  if (std::strlen(got) > std::strlen(g9)) {
    ++tally.longer_than_g9;
    Report(bits, "longer than %.9g", got, g9);
  }
  char index[kShortestRoom + 1];
  *PutIndex(index, bits) = '\0';
  char index_want[16];
  std::snprintf(index_want, sizeof index_want, "%u", bits);
  if (std::strcmp(index, index_want) != 0) {
    ++tally.index_mismatches;
    Report(bits, "index", index, index_want);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Sweep sweep;
  if (!ReadSweep(argc, argv, "shortest_exhaustive", sweep)) return 2;
  const auto start = std::chrono::steady_clock::now();
  const Tally total = RunSweep<Tally>(sweep, [](std::uint64_t from, std::uint64_t to, Tally& part) {
    for (std::uint64_t b = from; b <= to; ++b) Check(static_cast<std::uint32_t>(b), part);
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "shortest_exhaustive: bits 0x%08llx..0x%08llx, %llu values: %llu text mismatches, %llu "
      "without round trip, %llu with a shorter text, %llu longer than %%.9g, %llu index "
      "mismatches; %llu with an exponent; by significant digits:",
      static_cast<unsigned long long>(sweep.first), static_cast<unsigned long long>(sweep.last),
      static_cast<unsigned long long>(total.checked),
      static_cast<unsigned long long>(total.text_mismatches),
      static_cast<unsigned long long>(total.no_round_trip),
      static_cast<unsigned long long>(total.shorter_exists),
      static_cast<unsigned long long>(total.longer_than_g9),
      static_cast<unsigned long long>(total.index_mismatches),
      static_cast<unsigned long long>(total.exponent_form));
  for (int i = 1; i <= 9; ++i) {
    std::printf(" %d:%llu", i, static_cast<unsigned long long>(total.digits[i]));
  }
  std::printf("; %u threads, %.0f s\n", sweep.threads, seconds);
  return total.Failures() == 0 ? 0 : 1;
}

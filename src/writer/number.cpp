// Fixed-decimal output of floats, exact and without printf.
//
// A finite float is m * 2^e with m < 2^24. When e < 0 the value scaled by
// 10^d is m * 10^d / 2^-e, and m * 10^d < 2^54 for d <= 9, so one shift gives
// the truncated digits and the bits shifted out tell exactly whether the rest
// is below, at or above one half. When e >= 0 the value is an integer below
// 2^128 and all its decimals are zeros.
#include "writer/number.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kPow10[10] = {
    1,      10,      100,      1000,      10000,
    100000, 1000000, 10000000, 100000000, 1000000000,
};

// "00" .. "99", so that two digits cost one division.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `count` low digits of `v` backwards, ending at `end`, and
// leaves in `v` what is above them.
char* FixedDigits(char* end, std::uint64_t& v, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (count != 0) {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return end;
}

// Writes the digits of `v` backwards, ending at `end`: at least one digit.
char* Digits(char* end, std::uint64_t v) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// The same for integers of up to 39 digits, 19 digits at a time.
char* WideDigits(char* end, unsigned __int128 v) {
  constexpr std::uint64_t k1e19 = 10000000000000000000ull;
  while (v >= k1e19) {
    std::uint64_t low = static_cast<std::uint64_t>(v % k1e19);
    end = FixedDigits(end, low, 19);
    v /= k1e19;
  }
  return Digits(end, static_cast<std::uint64_t>(v));
}

// Copies the text [begin, end) to `out`, right-aligned in `width` characters.
char* Place(char* out, const char* begin, const char* end, int width) {
  const int length = static_cast<int>(end - begin);
  if (width > length) {
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    out += width - length;
  }
  std::memcpy(out, begin, static_cast<std::size_t>(length));
  return out + length;
}

char* PutWord(char* out, const char* word, int width) {
  return Place(out, word, word + std::strlen(word), width);
}

}  // namespace

char* PutFixed(char* out, float value, int width, int decimals) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xff;
  const std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0xff) {
    if (fraction != 0) return PutWord(out, "nan", width);
    return PutWord(out, negative ? "-inf" : "inf", width);
  }
  const std::uint64_t m = biased != 0 ? (fraction | 0x800000u) : fraction;
  const int e = biased != 0 ? static_cast<int>(biased) - 150 : -149;

  char text[kNumberRoom];
  char* const end = text + sizeof text;
  char* p = end;
  bool zero = false;
  if (e >= 0) {
    // An integer of at least 2^23: its decimals are all zeros.
    p -= decimals;
    std::memset(p, '0', static_cast<std::size_t>(decimals));
    if (decimals != 0) *--p = '.';
    p = WideDigits(p, static_cast<unsigned __int128>(m) << e);
  } else {
    const std::uint64_t scaled = m * kPow10[decimals];
    const int shift = -e;
    std::uint64_t q = 0;  // below one half when shift >= 64, as scaled < 2^54
    if (shift < 64) {
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      const std::uint64_t rest = scaled & (2 * half - 1);
      q = (scaled >> shift) + (rest >= half ? 1 : 0);  // a tie goes away from zero
    }
    zero = q == 0;
    p = FixedDigits(p, q, decimals);
    if (decimals != 0) *--p = '.';
    p = Digits(p, q);
  }
  // A value that rounds to zero is written without a sign, even if negative.
  if (negative && !zero) *--p = '-';
  return Place(out, p, end, width);
}

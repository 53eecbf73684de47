// Number output of floats, exact and without printf: fixed decimals for the
// DKB text, and the shortest text that reads back as the same float for the
// POV-Ray text.
//
// Fixed decimals.
// A finite float is m * 2^e with m < 2^24. When e < 0 the value scaled by
// 10^d is m * 10^d / 2^-e, and m * 10^d < 2^54 for d <= 9, so one shift gives
// the truncated digits and the bits shifted out tell exactly whether the rest
// is below, at or above one half. When e >= 0 the value is an integer below
// 2^128 and all its decimals are zeros.
#include "writer/number.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

namespace {

// 10^0 .. 10^19, all that fit 64 bits.
constexpr auto kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Number of decimal digits of `v`, at least 1: log10 from the bit length
// (1233 / 4096 is just above log10(2)), corrected by one comparison. v | 1
// has as many digits as v (a power of ten is even) and makes 0 count as 1.
int DigitCount(std::uint64_t v) {
  v |= 1;
  const int t = ((64 - std::countl_zero(v)) * 1233) >> 12;
  return t + (v >= kPow10[t] ? 1 : 0);
}

// "00" .. "99", so that two digits cost one division.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `count` low digits of `v` backwards, ending at `end`, and
// leaves in `v` what is above them. For a value that fits 32 bits, U is
// 32 bits wide: its divisions by 100 are a narrow multiplication each.
template <class U>
[[gnu::always_inline]] inline char* FixedDigits(char* end, U& v, int count) {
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
template <class U>
[[gnu::always_inline]] inline char* Digits(char* end, U v) {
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

// An integer of at least 2^23, m * 2^e: its decimals are all zeros.
char* PutInteger(char* out, bool negative, std::uint64_t m, int e, int width, int decimals) {
  char text[kNumberRoom];
  char* const end = text + sizeof text;
  char* p = end - decimals;
  std::memset(p, '0', static_cast<std::size_t>(decimals));
  if (decimals != 0) *--p = '.';
  p = WideDigits(p, static_cast<unsigned __int128>(m) << e);
  if (negative) *--p = '-';
  return Place(out, p, end, width);
}

// The value q / 10^D, written straight into `out`: the length is known
// before the first digit, so nothing is copied. D is a constant so that the
// divisions become multiplications, and the whole and the decimal digits are
// two independent chains.
template <int D>
char* PutScaled(char* out, bool negative, std::uint64_t q, int width) {
  constexpr std::uint64_t kScale = kPow10[D];
  const std::uint64_t whole = q / kScale;
  auto part = static_cast<std::uint32_t>(q % kScale);
  const bool sign = negative && q != 0;  // a zero is written without a sign
  const int length = (sign ? 1 : 0) + DigitCount(whole) + (D != 0 ? D + 1 : 0);
  for (int pad = width - length; pad > 0; --pad) *out++ = ' ';
  *out = '-';  // overwritten by the first digit when there is no sign
  out += sign ? 1 : 0;
  char* const end = out + length - (sign ? 1 : 0);
  char* p = end;
  for (int i = 0; i < D / 2; ++i) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * static_cast<std::size_t>(part % 100), 2);
    part /= 100;
  }
  if constexpr (D % 2 != 0) *--p = static_cast<char>('0' + part);
  if constexpr (D != 0) *--p = '.';
  Digits(p, whole);
  return end;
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
  if (e >= 0) return PutInteger(out, negative, m, e, width, decimals);

  // value * 10^decimals = scaled / 2^shift, rounded to the nearest integer q.
  const std::uint64_t scaled = m * kPow10[decimals];
  const int shift = -e;
  std::uint64_t q = 0;  // below one half when shift >= 64, as scaled < 2^54
  if (shift < 64) {
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t rest = scaled & (2 * half - 1);
    q = (scaled >> shift) + (rest >= half ? 1 : 0);  // a tie goes away from zero
  }
  switch (decimals) {
    case 0:
      return PutScaled<0>(out, negative, q, width);
    case 1:
      return PutScaled<1>(out, negative, q, width);
    case 2:
      return PutScaled<2>(out, negative, q, width);
    case 3:
      return PutScaled<3>(out, negative, q, width);
    case 4:
      return PutScaled<4>(out, negative, q, width);
    case 5:
      return PutScaled<5>(out, negative, q, width);
    case 6:
      return PutScaled<6>(out, negative, q, width);
    case 7:
      return PutScaled<7>(out, negative, q, width);
    case 8:
      return PutScaled<8>(out, negative, q, width);
    default:
      return PutScaled<9>(out, negative, q, width);  // 9; more is not allowed
  }
}

// The shortest text. A finite float v = m * 2^e reads back from every decimal
// strictly between the midpoints to its neighbours, and from the midpoints
// themselves when m is even (a tie rounds to the even neighbour). In units
// of 2^(e-2) the value is 4m and the midpoints are 4m + 2 and 4m - 2, or
// 4m - 1 below a power of two, whose lower neighbour is closer. The shortest
// text is a multiple of the largest power of ten 10^q of which that interval
// holds any: one at most above the interval's width, the one nearest the
// value below it. Every quotient below is exact integer arithmetic.

namespace {

using Wide = unsigned __int128;

// 5^0 .. 5^55, all that fit 128 bits.
constexpr auto kPow5 = [] {
  std::array<Wide, 56> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

struct Quotient {
  std::uint64_t value;  // rounded down
  bool exact;
};

// floor(x * 2^e / 10^q), for x < 2^32 and the e and q of an interval end,
// whose quotient fits 64 bits.
Quotient ScaleDown(std::uint64_t x, int e, int q) {
  if (q > 0) {  // x * 2^(e-q) / 5^q: only values from 2^22 on
    const Wide n = e >= q ? Wide{x} << (e - q) : Wide{x};
    const Wide d = e >= q ? kPow5[q] : kPow5[q] << (q - e);
    const Wide f = n / d;
    return {static_cast<std::uint64_t>(f), f * d == n};
  }
  // x * 10^p * 2^e = x * 5^p * 2^(e+p), with p = -q.
  const Wide five = kPow5[-q];
  const int shift = -(e - q);
  if (shift <= 0) return {static_cast<std::uint64_t>((x * five) << -shift), true};
  if ((five >> 64) == 0) {  // up to 5^27: the product fits 128 bits
    const Wide n = Wide{x} * static_cast<std::uint64_t>(five);
    return {static_cast<std::uint64_t>(n >> shift), (n & ((Wide{1} << shift) - 1)) == 0};
  }
  // x * 5^p takes up to 32 + 128 bits: high * 2^64 + low, then shifted.
  const Wide low = Wide{x} * static_cast<std::uint64_t>(five);
  const Wide high = Wide{x} * static_cast<std::uint64_t>(five >> 64) + (low >> 64);
  const auto low64 = static_cast<std::uint64_t>(low);
  if (shift >= 64) {
    const int s = shift - 64;
    const Wide f = s < 128 ? high >> s : 0;
    const bool exact = low64 == 0 && (s >= 128 ? high == 0 : (high & ((Wide{1} << s) - 1)) == 0);
    return {static_cast<std::uint64_t>(f), exact};
  }
  const Wide f = (high << (64 - shift)) | (low64 >> shift);
  return {static_cast<std::uint64_t>(f), (low64 & ((std::uint64_t{1} << shift) - 1)) == 0};
}

// floor(log10(2^e)) for |e| < 1000: 1233 / 4096 is just above log10(2).
int Log10Pow2(int e) { return (e * 1233) >> 12; }

struct Decimal {
  std::uint64_t digits;  // no trailing zero
  int exponent;          // the value is digits * 10^exponent
};

// floor(v / 10^K) of a quotient, and whether it is still exact.
template <int K>
Quotient Coarser(const Quotient& v) {
  constexpr std::uint64_t kScale = kPow10[K];
  return {v.value / kScale, v.exact && v.value % kScale == 0};
}

// The decimal at power 10^(low+K), if the interval holds one: the only one
// when it holds one, else the one nearest the value, a tie going to the even
// one; 0 if it holds none. `top`, `bottom` and `twice` are the interval's
// ends and twice the value, at power 10^low.
template <int K>
std::uint64_t AtPower(const Quotient& top, const Quotient& bottom, const Quotient& twice,
                      bool ends_in) {
  const Quotient t = Coarser<K>(top), b = Coarser<K>(bottom);
  const std::uint64_t d_max = t.value - (t.exact && !ends_in ? 1 : 0);
  const std::uint64_t d_min = b.value + (b.exact && ends_in ? 0 : 1);
  if (d_min >= d_max) return d_min == d_max ? d_min : 0;
  const Quotient w = Coarser<K>(twice);
  std::uint64_t d = w.value >> 1;
  if ((w.value & 1) != 0 && (!w.exact || (d & 1) != 0)) ++d;
  return d < d_min ? d_min : d > d_max ? d_max : d;
}

// The shortest decimal of the finite, non-zero float m * 2^e. The interval
// is at most 2^e wide, so it holds a multiple of 10^(low+2) at most once and
// a multiple of 10^low always, where low = floor(log10(2^e)) - 1. The ends
// and the value are scaled to 10^low exactly, once; the two higher powers
// divide those quotients by 10 and 100.
Decimal Shortest(std::uint32_t m, int e, bool lower_closer) {
  const std::uint64_t c = 4 * std::uint64_t{m};
  const std::uint64_t hi = c + 2, lo = lower_closer ? c - 1 : c - 2;
  const bool ends_in = m % 2 == 0;
  const int low = Log10Pow2(e) - 1;
  Quotient top, bottom, twice;
  const int shift = low - (e - 2);
  if (low <= 0 && shift > 0 && (kPow5[-low] >> 64) == 0) {
    // Values from about 1e-19 to 1e9, nearly all: one product serves the
    // three, each below 2^92.
    const auto five = static_cast<std::uint64_t>(kPow5[-low]);
    const Wide value = Wide{c} * five;
    const Wide mask = (Wide{1} << shift) - 1;
    const auto quotient = [&](Wide n) {
      return Quotient{static_cast<std::uint64_t>(n >> shift), (n & mask) == 0};
    };
    top = quotient(value + Wide{2} * five);
    bottom = quotient(value - Wide{lower_closer ? 1u : 2u} * five);
    twice = quotient(2 * value);
  } else {
    top = ScaleDown(hi, e - 2, low);
    bottom = ScaleDown(lo, e - 2, low);
    twice = ScaleDown(2 * c, e - 2, low);
  }
  int q = low + 2;
  std::uint64_t d = AtPower<2>(top, bottom, twice, ends_in);
  if (d == 0) {
    q = low + 1;
    d = AtPower<1>(top, bottom, twice, ends_in);
  }
  if (d == 0) {
    q = low;
    d = AtPower<0>(top, bottom, twice, ends_in);
  }
  while (d % 10 == 0) {
    d /= 10;
    ++q;
  }
  return {d, q};
}

}  // namespace

char* PutShortest(char* out, float value) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & 0x7f800000u) == 0x7f800000u) {  // an infinity (becomes the largest float) or NaN
    const bool nan = (bits & 0x7fffffu) != 0;
    bits = nan ? 0 : (bits & 0x80000000u) | std::bit_cast<std::uint32_t>(FLT_MAX);
  }
  if ((bits >> 31) != 0) *out++ = '-';
  const std::uint32_t biased = (bits >> 23) & 0xff;
  const std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0 && fraction == 0) {
    *out = '0';
    return out + 1;
  }
  const std::uint32_t m = biased != 0 ? (fraction | 0x800000u) : fraction;
  const int e = biased != 0 ? static_cast<int>(biased) - 150 : -149;
  // An integer below 2^24 (a coordinate on a grid, a normal of 1): floats
  // lie at most 1 apart there, so no other integer rounds to it, and its
  // digits are the shortest text.
  if (e <= 0 && e >= -23 && (m & ((1u << -e) - 1)) == 0) return PutIndex(out, m >> -e);
  const Decimal dec = Shortest(m, e, fraction == 0 && biased > 1);

  // The digits go straight to their places, the last first, so that no
  // digit is read back after it was written. There are nine at most.
  auto d = static_cast<std::uint32_t>(dec.digits);
  const int n = DigitCount(d);
  const int point = dec.exponent + n;  // digits before the point
  if (point < -3 || point > 9) {       // d.ddd e-N or d.ddd eN
    char* end = out + (n > 1 ? n + 1 : 1);
    if (n > 1) FixedDigits(end, d, n - 1);
    out[0] = static_cast<char>('0' + d);
    if (n > 1) out[1] = '.';
    *end++ = 'e';
    int x = point - 1;
    if (x < 0) {
      *end++ = '-';
      x = -x;
    }
    char* stop = end + DigitCount(static_cast<std::uint64_t>(x));
    Digits(stop, static_cast<std::uint32_t>(x));
    return stop;
  }
  if (point <= 0) {  // 0.000ddd
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<std::size_t>(-point));
    char* end = out - point + n;
    Digits(end, d);
    return end;
  }
  if (point >= n) {  // ddd000
    Digits(out + n, d);
    std::memset(out + n, '0', static_cast<std::size_t>(point - n));
    return out + point;
  }
  char* end = out + n + 1;  // dd.ddd
  FixedDigits(end, d, n - point);
  out[point] = '.';
  FixedDigits(out + point, d, point);
  return end;
}

char* PutIndex(char* out, std::uint32_t value) {
  char* end = out + DigitCount(value);
  Digits(end, value);
  return end;
}

// The memo: one per thread, direct-mapped by the float's bits (a
// multiplicative hash spreads the few bits in which close values differ).
// A slot holds one text of at most 16 bytes; a longer one is not kept.
namespace {

constexpr int kMemoBits = 10;

struct MemoSlot {
  std::uint32_t bits;
  std::uint8_t size;  // 0: empty
  char text[16];
};

struct Memo {
  MemoSlot slot[std::size_t{1} << kMemoBits];
};

// A remembered text is copied as its whole slot: the room both callers
// promise must hold it.
static_assert(sizeof(MemoSlot::text) <= kShortestRoom && kShortestRoom <= kNumberRoom);

// Zeroed when the thread starts: every slot empty.
thread_local Memo list_memo;
thread_local Memo corner_memo;

template <class Format>
char* PutRemembered(Memo& memo, char* out, float value, const Format& format) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  MemoSlot& slot = memo.slot[(bits * 0x9E3779B1u) >> (32 - kMemoBits)];
  if (slot.bits == bits && slot.size != 0) {
    std::memcpy(out, slot.text, sizeof slot.text);  // the caller's room holds all 16
    return out + slot.size;
  }
  char* const end = format(out, value);
  const auto size = static_cast<std::size_t>(end - out);
  if (size <= sizeof slot.text) {
    slot.bits = bits;
    slot.size = static_cast<std::uint8_t>(size);
    std::memcpy(slot.text, out, size);
  }
  return end;
}

}  // namespace

char* PutListNumber(char* out, float value) {
  return PutRemembered(list_memo, out, value, [](char* at, float v) { return PutShortest(at, v); });
}

char* PutCornerNumber(char* out, float value) {
  return PutRemembered(corner_memo, out, value,
                       [](char* at, float v) { return PutFixed(at, v, 8, 4); });
}

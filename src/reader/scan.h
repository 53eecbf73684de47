// Scanning of one input line by the conventions of a scanf format applied to
// the whole line: each call below is one directive of such a format.
//
// A Scan walks a line from its first character. The first directive that
// does not match clears `ok`; every later call then does nothing and stores
// nothing, so the variables of the remaining directives keep their values.
// Nobody looks at how many directives matched.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "run/vec3.h"

struct Scan {
  const char* p;    // next character to read
  const char* end;  // end of the line's text
  bool ok;          // false once a directive has failed
};

Scan StartScan(std::string_view line);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Runs of digits read eight bytes at a time, without a branch a digit.
// `digits` gets the eight bytes less '0' each (a digit's value where it is
// one); the result is how many bytes from p are digits, 8 if all are. A byte
// b is a digit where neither b - '0' borrows nor b + 0x46 reaches 0x80; what
// a borrow or a carry changes lies behind the first other byte. Needs 8
// bytes at p, and a little-endian machine (kWholeWords).
inline constexpr bool kWholeWords = std::endian::native == std::endian::little;

inline int LeadingDigits(const char* p, std::uint64_t& digits) {
  std::uint64_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  digits = bytes - 0x3030303030303030u;
  const std::uint64_t other = (digits | (bytes + 0x4646464646464646u)) & 0x8080808080808080u;
  return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The value of the first `count` (1 to 7) digits of LeadingDigits: they are
// moved to the top, behind zeros, and added up in pairs, fours and the
// eight, each step one multiplication.
// The value of digits in the top bytes of x, a digit's value each, zero
// bytes below them.
inline std::uint64_t TopDigitsValue(std::uint64_t x) {
  x = (x * 10 + (x >> 8)) & 0x00ff00ff00ff00ffu;
  x = (x * 100 + (x >> 16)) & 0x0000ffff0000ffffu;
  return (x * 10000 + (x >> 32)) & 0xffffffffu;
}

inline std::uint64_t DigitsValue(std::uint64_t digits, int count) {
  return TopDigitsValue(digits << (64 - 8 * count));
}

// 10^0 .. 10^7, for appending a run of digits.
inline constexpr std::uint64_t kPow10Upto7[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The digits at p appended to m (m * 10 + digit each, wrapping as that
// does); the pointer past them.
inline const char* TakeDigits(const char* p, const char* const end, std::uint64_t& m) {
  if (kWholeWords && end - p >= 8) {
    std::uint64_t digits;
    const int count = LeadingDigits(p, digits);
    if (count == 0) return p;
    if (count < 8) {
      m = m * kPow10Upto7[count] + DigitsValue(digits, count);
      return p + count;
    }
  }
  for (; p < end && IsDigit(*p); ++p) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
  return p;
}

// White space is what the C locale's isspace() accepts: blank, \t, \n, \v,
// \f, \r. One lookup per character instead of six comparisons.
inline constexpr auto kWhite = [] {
  std::array<bool, 256> white{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) white[c] = true;
  return white;
}();

inline bool IsWhite(char c) { return kWhite[static_cast<unsigned char>(c)]; }

// A blank in the format: skips any amount of white space, none included.
void SkipBlanks(Scan& s);

// "%*s" (width 0) or "%*Ns": skips white space, then a run of at most `width`
// non-white characters (any number when width is 0). Fails when the line
// ends before a non-white character.
void SkipWord(Scan& s, int width = 0);

// "%s": skips white space and stores one word, whole, whatever its length.
void ReadWord(Scan& s, std::string& word);

// "%d": skips white space, reads an optional sign and decimal digits. A value
// beyond the 64-bit range saturates (it is never wrapped); callers treat
// anything outside their own range as out of range. Fails without digits.
void ReadInt(Scan& s, std::int64_t& value);

// "%f": skips white space and reads a number exactly as this platform's C
// library sscanf does with "%f" into a float: the same characters consumed
// (sign, digits, point, exponent, "inf", "infinity", "nan", hexadecimal
// forms; a trailing "e" or "e+" without digits is consumed too) and the same
// correctly rounded value. Stores nothing when the characters consumed do not
// begin a number.
void ReadFloat(Scan& s, float& value);

// Powers of ten that a double holds exactly.
inline constexpr auto kExactPow10 = [] {
  std::array<double, 23> p{};
  p[0] = 1.0;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10.0;
  return p;
}();

// The float nearest m * 10^-decimals, negated if `negative`, where one
// double division gives it (see PlainDecimal); false, storing nothing,
// where strtof must read the number.
inline bool DecimalValue(std::uint64_t m, std::ptrdiff_t decimals, bool negative, float& value) {
  if (m > (std::uint64_t{1} << 53) || decimals >= std::ssize(kExactPow10)) return false;
  const double d = static_cast<double>(m) / kExactPow10[static_cast<std::size_t>(decimals)];
  // Below the least normal float the halfway points lie elsewhere.
  if (d != 0.0 && (d < 0x1p-126 || d > std::numeric_limits<float>::max())) return false;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  if ((bits & 0x1fffffff) == 0x10000000) return false;  // halfway between two floats
  const auto f = static_cast<float>(d);
  value = negative ? -f : f;
  return true;
}

// The common shape of a number, [sign] digits [. digits] with at most 19
// digits and no exponent, read without strtof. Such a number is m * 10^-k
// with m < 10^19; when m <= 2^53 and k <= 22 both are exact doubles, so one
// division gives the value correctly rounded to double. Rounding that to
// float is correct too unless the double lies exactly halfway between two
// floats, where the first rounding may have decided the tie. The pointer past it, having stored
// `value`; nullptr, having stored nothing, for any other number: strtof
// reads those. `p` must not be the line's end. Inline: the fused scan of
// vertex lines calls it three times a line.
inline const char* PlainDecimal(const char* p, const char* const end, float& value) {
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (end - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return nullptr;  // hexadecimal
  // More than 19 digits wrap m; such a number is refused below.
  std::uint64_t m = 0;
  const char* whole = p;
  p = TakeDigits(p, end, m);
  const auto whole_digits = p - whole;
  std::ptrdiff_t decimals = 0;
  if (p < end && *p == '.') {
    const char* fraction = ++p;
    p = TakeDigits(p, end, m);
    decimals = p - fraction;
  }
  const auto digits = whole_digits + decimals;
  if (digits == 0 || digits > 19 || (p < end && (*p == 'e' || *p == 'E'))) return nullptr;
  return DecimalValue(m, decimals, negative, value) ? p : nullptr;
}

// "%Nc": takes the next `count` characters as they stand, white space and the
// line end included, without skipping anything first; fewer when the line
// ends sooner. `taken` views them inside the line. Fails, leaving `taken`
// empty, when no character is left.
void ReadChars(Scan& s, int count, std::string_view& taken);

// Three labels skipped by width, each followed by its value: "%*Ns %f" three
// times, with N = 2, 2, 2 for the "X:" "Y:" "Z:" of positions, targets and
// vertices, and 4, 6, 5 for the "Red=" "Green=" "Blue=" of colours.
void ReadLabelledTriple(Scan& s, Vec3& v, int x_label, int y_label, int z_label);

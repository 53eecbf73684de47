// What PutFixed must write, derived from the C library's printf: the digits
// are glibc's (exact, ties to even) except where the program's own rules
// differ, and those are worked out here without the code under test:
//   - a NaN of either sign is "nan" (glibc writes "-nan" for a negative one);
//   - an exact tie in the first digit not written goes away from zero;
//   - a result whose digits are all zeros has no minus sign.
#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace number_reference {

// Which of the rules above changed glibc's text, for the checkers' summaries.
struct Adjusted {
  bool nan_sign = false;
  bool tie = false;
  bool zero_sign = false;
};

// True when |x| * 10^decimals lies exactly halfway between two integers, that
// is when |x| * 2 * 10^decimals is an odd integer. As 5^decimals is odd, that
// holds exactly when |x| * 2^(decimals + 1) is an odd integer, which double
// arithmetic decides exactly (a scaling by a power of two, then floor and
// fmod, all exact; a double of 2^53 or more is even).
inline bool IsTie(double x, int decimals) {
  if (!std::isfinite(x)) return false;
  const double y = std::ldexp(std::fabs(x), decimals + 1);
  return y == std::floor(y) && std::fmod(y, 2.0) == 1.0;
}

// For a tie the value has exactly decimals + 1 decimals, the last a 5, so
// printf with one decimal more writes it exactly; drop the 5 and add one unit
// in the last written place, carrying as far as needed.
inline void TieAwayFromZero(double x, int decimals, char* text, std::size_t room) {
  std::snprintf(text, room, "%.*f", decimals + 1, x);
  std::size_t n = std::strlen(text);
  text[--n] = '\0';                     // the 5
  if (decimals == 0) text[--n] = '\0';  // the point
  std::size_t i = n;
  while (i > 0) {
    char& c = text[i - 1];
    if (c == '.') {
      --i;
      continue;
    }
    if (c < '0' || c > '9') break;  // reached the sign
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
    --i;
  }
  // Carried out of the first digit: insert a 1 in front of it.
  std::memmove(text + i + 1, text + i, n - i + 1);
  text[i] = '1';
}

inline bool AllDigitsZero(const char* s) {
  for (; *s != '\0'; ++s) {
    if (*s >= '1' && *s <= '9') return false;
  }
  return true;
}

// Writes the expected text of PutFixed(value, 0, decimals), with a null,
// into `out` (at least 128 bytes); returns its length.
inline int ExpectedBody(char* out, float value, int decimals, Adjusted* how = nullptr) {
  const double x = value;
  Adjusted local;
  if (std::isnan(x)) {
    std::snprintf(out, 128, "%.*f", decimals, x);
    local.nan_sign = out[0] == '-';
    std::strcpy(out, "nan");
  } else if (IsTie(x, decimals)) {
    char plain[128];
    std::snprintf(plain, sizeof plain, "%.*f", decimals, x);
    TieAwayFromZero(x, decimals, out, 128);
    local.tie = std::strcmp(plain, out) != 0;
  } else {
    std::snprintf(out, 128, "%.*f", decimals, x);
  }
  if (std::isfinite(x) && out[0] == '-' && AllDigitsZero(out)) {
    std::memmove(out, out + 1, std::strlen(out));
    local.zero_sign = true;
  }
  if (how != nullptr) *how = local;
  return static_cast<int>(std::strlen(out));
}

// Right-aligns `body` of `length` characters in `width` into `out`, with a
// null; returns the length written.
inline int Pad(char* out, const char* body, int length, int width) {
  const int blanks = width > length ? width - length : 0;
  std::memset(out, ' ', static_cast<std::size_t>(blanks));
  std::memcpy(out + blanks, body, static_cast<std::size_t>(length) + 1);
  return blanks + length;
}

// The same as ExpectedBody, right-aligned in `width` (`out` of 128 bytes).
inline int Expected(char* out, float value, int width, int decimals, Adjusted* how = nullptr) {
  char body[128];
  const int length = ExpectedBody(body, value, decimals, how);
  return Pad(out, body, length, width);
}

// PutFixed's contract, by the C library: writes the text of `value` at `out`
// without a null and returns its end.
inline char* PutFixed(char* out, float value, int width, int decimals) {
  char text[128];
  const int length = Expected(text, value, width, decimals);
  std::memcpy(out, text, static_cast<std::size_t>(length));
  return out + length;
}

// What PutShortest must write, derived from the C++ library: std::to_chars
// in scientific form gives the shortest digits that read back as the float
// (the nearest such, ties to even); they are placed here by the program's
// rules, with strings: plain decimals from 1e-4 to below 1e9, otherwise
// d.ddde-N or d.ddeN. Writes the text with a null into `out` (at least 32
// bytes); returns its length.
inline int ExpectedShortest(char* out, float value) {
  if (std::isnan(value)) value = 0.0f;                           // the rules: NaN is 0,
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);  // infinities the largest floats
  char sci[64];
  const std::to_chars_result r =
      std::to_chars(sci, sci + sizeof sci - 1, value, std::chars_format::scientific);
  *r.ptr = '\0';
  const char* p = sci;
  char* o = out;
  if (*p == '-') *o++ = *p++;
  char digits[16] = {};  // the mantissa's digits without the point
  int n = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  const int exponent = std::atoi(p + 1);
  const int point = exponent + 1;  // digits before the point
  if (n == 1 && digits[0] == '0') {
    *o++ = '0';
  } else if (point < -3 || point > 9) {
    *o++ = digits[0];
    if (n > 1) *o++ = '.';
    for (int i = 1; i < n; ++i) *o++ = digits[i];
    o += std::sprintf(o, "e%d", exponent);
  } else if (point <= 0) {
    *o++ = '0';
    *o++ = '.';
    for (int i = 0; i < -point; ++i) *o++ = '0';
    for (int i = 0; i < n; ++i) *o++ = digits[i];
  } else {
    for (int i = 0; i < n || i < point; ++i) {
      if (i == point) *o++ = '.';
      *o++ = i < n ? digits[i] : '0';
    }
  }
  *o = '\0';
  return static_cast<int>(o - out);
}

// PutShortest's contract, by the C++ library.
inline char* PutShortest(char* out, float value) {
  char text[32];
  const int length = ExpectedShortest(text, value);
  std::memcpy(out, text, static_cast<std::size_t>(length));
  return out + length;
}

// PutIndex's contract, by printf.
inline char* PutIndex(char* out, unsigned value) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%u", value);
  std::memcpy(out, text, static_cast<std::size_t>(length));
  return out + length;
}

}  // namespace number_reference

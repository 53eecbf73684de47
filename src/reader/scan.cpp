// One call per scanf directive, with the C library's own rules of what each
// directive consumes and stores; see scan.h.
#include "reader/scan.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Case folding of the C locale: ASCII letters only.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The loops below walk a local copy of s.p: a char read may alias the Scan
// itself, so a loop on s.p would store it back at every character.
void SkipWhite(Scan& s) {
  const char* p = s.p;
  while (p < s.end && IsWhite(*p)) ++p;
  s.p = p;
}

// Consumes `word` in any case. On a mismatch the position is left wherever
// it got to: the directive fails then, and nothing reads the line again.
bool TakeFolded(Scan& s, const char* word) {
  for (; *word != '\0'; ++word, ++s.p) {
    if (s.p == s.end || Lower(*s.p) != *word) return false;
  }
  return true;
}

// Consumes the characters that the C library's "%f" collects before it
// hands them to strtof. Returns false where the library gives up without
// converting: a lone sign, an unfinished "nan", "inf" or "infinity", a bare
// "0x", nothing collected at all.
bool CollectFloat(Scan& s) {
  const char* start = s.p;
  bool sign = *s.p == '+' || *s.p == '-';
  if (sign && ++s.p == s.end) return false;

  char first = Lower(*s.p);
  if (first == 'n') return TakeFolded(s, "nan");
  if (first == 'i') {
    if (!TakeFolded(s, "inf")) return false;
    // After "inf" an "i" commits to the whole of "infinity".
    return s.p == s.end || Lower(*s.p) != 'i' || TakeFolded(s, "inity");
  }

  bool hex = false, digit = false, dot = false, exponent = false;
  if (*s.p == '0') {
    ++s.p;
    if (s.p < s.end && Lower(*s.p) == 'x') {
      ++s.p;
      hex = true;
    } else {
      digit = true;
    }
  }
  const char exp_char = hex ? 'p' : 'e';
  for (; s.p < s.end; ++s.p) {
    char c = *s.p;
    if (IsDigit(c) || (hex && !exponent && IsHexDigit(c))) {
      digit = true;
    } else if (exponent && Lower(s.p[-1]) == exp_char && (c == '+' || c == '-')) {
      // A sign only right after the exponent letter.
    } else if (digit && !exponent && Lower(c) == exp_char) {
      exponent = dot = true;  // no point after the exponent letter
    } else if (!dot && c == '.') {
      dot = true;
    } else {
      break;
    }
  }
  std::size_t taken = std::size_t(s.p - start) - (sign ? 1 : 0);
  return taken != 0 && !(hex && taken == 2);
}

// strtof on [first, last), which is not null-terminated in the line.
// Returns false when strtof accepts no character of it.
bool ConvertFloat(const char* first, const char* last, float& value) {
  std::size_t n = std::size_t(last - first);
  char small[64];
  std::string large;
  char* text = small;
  if (n >= sizeof small) {
    large.assign(first, n);
    text = large.data();
  } else {
    std::memcpy(small, first, n);
    small[n] = '\0';
  }
  char* stop = nullptr;
  float converted = std::strtof(text, &stop);
  if (stop == text) return false;
  value = converted;
  return true;
}

// How every directive but "%c" begins: white space is skipped, and the
// directive fails if the line ends first.
bool StartWord(Scan& s) {
  if (!s.ok) return false;
  SkipWhite(s);
  if (s.p == s.end) s.ok = false;
  return s.ok;
}

}  // namespace

Scan StartScan(std::string_view line) { return Scan{line.data(), line.data() + line.size(), true}; }

void SkipBlanks(Scan& s) {
  if (s.ok) SkipWhite(s);
}

void SkipWord(Scan& s, int width) {
  if (!StartWord(s)) return;
  const char* p = s.p;
  const char* stop = s.end;
  if (width > 0 && s.end - p > width) stop = p + width;
  while (p < stop && !IsWhite(*p)) ++p;
  s.p = p;
}

void ReadWord(Scan& s, std::string& word) {
  if (!StartWord(s)) return;
  const char* start = s.p;
  const char* p = start;
  while (p < s.end && !IsWhite(*p)) ++p;
  s.p = p;
  word.assign(start, p);
}

void ReadInt(Scan& s, std::int64_t& value) {
  if (!StartWord(s)) return;
  const char* p = s.p;
  const char* const end = s.end;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // The magnitude stops growing once it is past 2^63: any larger value
  // saturates the same way.
  constexpr std::uint64_t kPast = (std::uint64_t(1) << 63) + 1;
  std::uint64_t magnitude = 0;
  const char* digits = p;
  // The first 18 digits cannot reach 2^63: no check for them.
  const char* unchecked = end - p > 18 ? p + 18 : end;
  for (; p < unchecked && IsDigit(*p); ++p) magnitude = magnitude * 10 + std::uint64_t(*p - '0');
  for (; p < end && IsDigit(*p); ++p) {
    if (magnitude > kPast / 10) {
      magnitude = kPast;
    } else {
      magnitude = magnitude * 10 + std::uint64_t(*p - '0');
    }
  }
  s.p = p;
  if (p == digits) {
    s.ok = false;
    return;
  }
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  if (negative) {
    // -2^63 is kMin itself; only magnitudes up to kMax are negated.
    value = magnitude > std::uint64_t(kMax) ? kMin : -std::int64_t(magnitude);
  } else {
    value = magnitude > std::uint64_t(kMax) ? kMax : std::int64_t(magnitude);
  }
}

void ReadFloat(Scan& s, float& value) {
  if (!StartWord(s)) return;
  if (const char* after = PlainDecimal(s.p, s.end, value); after != nullptr) {
    s.p = after;
    return;
  }
  const char* start = s.p;
  s.ok = CollectFloat(s) && ConvertFloat(start, s.p, value);
}

void ReadChars(Scan& s, int count, std::string_view& taken) {
  if (!s.ok) return;
  if (s.p == s.end || count <= 0) {
    s.ok = false;
    taken = {};
    return;
  }
  std::size_t n = std::size_t(s.end - s.p);
  if (n > std::size_t(count)) n = std::size_t(count);
  taken = std::string_view(s.p, n);
  s.p += n;
}

void ReadLabelledTriple(Scan& s, Vec3& v, int x_label, int y_label, int z_label) {
  SkipWord(s, x_label);
  ReadFloat(s, v.x);
  SkipWord(s, y_label);
  ReadFloat(s, v.y);
  SkipWord(s, z_label);
  ReadFloat(s, v.z);
}

// Scanning of one input line by the conventions of a scanf format applied to
// the whole line: each call below is one directive of such a format.
//
// A Scan walks a line from its first character. The first directive that
// does not match clears `ok`; every later call then does nothing and stores
// nothing, so the variables of the remaining directives keep their values.
// Nobody looks at how many directives matched.
#pragma once

#include <array>
#include <cstdint>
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

// "%Nc": takes the next `count` characters as they stand, white space and the
// line end included, without skipping anything first; fewer when the line
// ends sooner. `taken` views them inside the line. Fails, leaving `taken`
// empty, when no character is left.
void ReadChars(Scan& s, int count, std::string_view& taken);

// Three labels skipped by width, each followed by its value: "%*Ns %f" three
// times, with N = 2, 2, 2 for the "X:" "Y:" "Z:" of positions, targets and
// vertices, and 4, 6, 5 for the "Red=" "Green=" "Blue=" of colours.
void ReadLabelledTriple(Scan& s, Vec3& v, int x_label, int y_label, int z_label);

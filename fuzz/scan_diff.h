// Differential check of the line scanner against the C library's sscanf, for
// every line format the program uses. Shared by the unit test and the fuzzer.
//
// Both sides start from the same sentinel values; afterwards every variable
// must hold the same thing, and the number of values stored must agree, which
// also shows that both stopped at the same directive. A "%d" value outside
// the int range is not compared: sscanf wraps it, the scanner does not.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "reader/scan.h"

namespace scandiff {

inline constexpr const char* kFormats[] = {
    "%*s %*s %*s %*4s %f %*6s %f %*5s %f",           // ambient
    "%*s %*s %*4s %f %*6s %f %*5s %f",               // light colour
    "%*s %*s %s",                                    // named object
    "%*s %*2s %f %*2s %f %*2s %f",                   // position, target
    "%*s %*s %d %*s %d",                             // mesh header
    "%*s %d %*s %*2s %f %*2s %f %*2s %f",            // vertex
    "%*s %d %*s %*2s %d %*2s %d %*2s %d %*4s %17c",  // face
};
inline constexpr int kFormatCount = 7;

// A float bit pattern strtof never produces (a NaN with a payload).
inline constexpr std::uint32_t kFloatSentinel = 0x7fa5a5a5u;
inline constexpr int kIntSentinel = 0x5eadbeef;
inline constexpr const char* kWordSentinel = "<no word>";  // has a blank

struct Values {
  int stored = 0;  // how many values the directives stored
  std::int64_t ints[4];
  float floats[3];
  std::string word = kWordSentinel;
  std::string chars;  // what "%17c" stored; empty when it stored nothing
};

inline Values Sentinels() {
  Values v;
  for (auto& i : v.ints) i = kIntSentinel;
  for (auto& f : v.floats) std::memcpy(&f, &kFloatSentinel, sizeof f);
  return v;
}

// Runs `format` directive by directive through the scanner.
inline Values RunScanner(const char* format, std::string_view line) {
  Values v = Sentinels();
  Scan s = StartScan(line);
  int ni = 0, nf = 0;
  for (const char* f = format; *f != '\0';) {
    if (*f == ' ') {
      SkipBlanks(s);
      ++f;
      continue;
    }
    ++f;  // '%'
    bool skip = *f == '*';
    if (skip) ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    char conversion = *f++;
    bool was_ok = s.ok;
    if (conversion == 's' && skip) {
      SkipWord(s, width);
      continue;
    }
    if (conversion == 's') {
      ReadWord(s, v.word);
    } else if (conversion == 'd') {
      ReadInt(s, v.ints[ni++]);
    } else if (conversion == 'f') {
      ReadFloat(s, v.floats[nf++]);
    } else if (conversion == 'c') {
      std::string_view taken;
      ReadChars(s, width, taken);
      v.chars.assign(taken);
    }
    if (was_ok && s.ok) ++v.stored;
  }
  return v;
}

// The same format through sscanf. `z` is the line with its terminating null.
inline Values RunSscanf(int which, const std::string& z) {
  Values v = Sentinels();
  int in[4];
  for (auto& i : in) i = kIntSentinel;
  float* fl = v.floats;
  std::vector<char> word(z.size() + 16);
  std::strcpy(word.data(), kWordSentinel);
  const char* line = z.c_str();
  const char* format = kFormats[which];
  int n = 0;
  switch (which) {
    case 0:
    case 1:
    case 3:
      n = std::sscanf(line, format, &fl[0], &fl[1], &fl[2]);
      break;
    case 2:
      n = std::sscanf(line, format, word.data());
      break;
    case 4:
      n = std::sscanf(line, format, &in[0], &in[1]);
      break;
    case 5:
      n = std::sscanf(line, format, &in[0], &fl[0], &fl[1], &fl[2]);
      break;
    case 6: {
      // Two runs with different fillings: a byte that "%17c" wrote is the
      // same in both, a byte it left differs.
      char a[17], b[17];
      std::memset(a, 0x00, sizeof a);
      std::memset(b, 0xff, sizeof b);
      n = std::sscanf(line, format, &in[0], &in[1], &in[2], &in[3], a);
      std::sscanf(line, format, &in[0], &in[1], &in[2], &in[3], b);
      std::size_t k = 0;
      while (k < sizeof a && a[k] == b[k]) ++k;
      v.chars.assign(a, k);
      for (; k < sizeof a; ++k) {
        if (a[k] == b[k]) v.chars += "<gap>";  // never a contiguous run
      }
      break;
    }
  }
  v.stored = n < 0 ? 0 : n;
  for (int i = 0; i < 4; ++i) v.ints[i] = in[i];
  v.word = word.data();
  return v;
}

inline std::string Show(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

inline std::string ShowFloat(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (0x%08x)", double(f), bits);
  return text;
}

// Empty when both sides agree on format `which`, else what differs.
inline std::string Compare(int which, std::string_view line) {
  // The scanner gets a buffer of exactly the line's size, so that a read
  // past its end shows under the address sanitizer.
  std::vector<char> exact(line.begin(), line.end());
  Values ours = RunScanner(kFormats[which], {exact.data(), exact.size()});
  Values theirs = RunSscanf(which, std::string(line));

  std::string diff;
  if (ours.stored != theirs.stored) {
    diff += " stored " + std::to_string(ours.stored) + " vs " + std::to_string(theirs.stored) + ";";
  }
  for (int i = 0; i < 4; ++i) {
    if (ours.ints[i] < INT_MIN || ours.ints[i] > INT_MAX) continue;
    if (ours.ints[i] != theirs.ints[i]) {
      diff += " int " + std::to_string(i) + ": " + std::to_string(ours.ints[i]) + " vs " +
              std::to_string(theirs.ints[i]) + ";";
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (std::memcmp(&ours.floats[i], &theirs.floats[i], sizeof(float))) {
      diff += " float " + std::to_string(i) + ": " + ShowFloat(ours.floats[i]) + " vs " +
              ShowFloat(theirs.floats[i]) + ";";
    }
  }
  if (ours.word != theirs.word) {
    diff += " word: \"" + Show(ours.word) + "\" vs \"" + Show(theirs.word) + "\";";
  }
  if (ours.chars != theirs.chars) {
    diff += " chars: \"" + Show(ours.chars) + "\" vs \"" + Show(theirs.chars) + "\";";
  }
  if (diff.empty()) return diff;
  return std::string("format \"") + kFormats[which] + "\" line \"" + Show(line) + "\":" + diff;
}

// All formats; empty when every one agrees.
inline std::string CompareAll(std::string_view line) {
  std::string diff;
  for (int which = 0; which < kFormatCount; ++which) {
    std::string d = Compare(which, line);
    if (!d.empty()) diff += d + "\n";
  }
  return diff;
}

}  // namespace scandiff

// The line scanner: one table per directive, whole line formats, and a
// differential run against the C library's sscanf on random lines.
#include "reader/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "reader/line_formats.h"
#include "reader/line_masks.h"
#include "scan_diff.h"

namespace {

constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();

// What is left of the line after the scan, or "<failed>".
std::string Rest(const Scan& s) {
  if (!s.ok) return "<failed>";
  return std::string(s.p, s.end);
}

// The line's text in a buffer of exactly its size, so that the sanitizers
// see any read past its end.
struct Exact {
  explicit Exact(std::string_view text) : bytes(text.begin(), text.end()) {}
  std::string_view view() const { return {bytes.data(), bytes.size()}; }
  std::vector<char> bytes;
};

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// ---- "%*s" and "%*Ns" ----

struct SkipCase {
  const char* line;
  int width;
  const char* rest;  // "<failed>" when the directive fails
};

TEST(ScanSkipWord, Table) {
  const SkipCase cases[] = {
      {"Vertex 12:", 0, " 12:"},
      {"  \t Vertex", 0, ""},
      {"X:-1.5", 2, "-1.5"},  // value glued to its label
      {"X: 20", 2, " 20"},    // value after a blank
      {"Y:3", 4, ""},         // label shorter than the width eats the value
      {"Red=0.3", 4, "0.3"},
      {"Green=0.3", 6, "0.3"},
      {"Blue=0.3", 5, "0.3"},
      {"ab cd", 4, " cd"},      // white space ends the run before the width
      {"\vword\f", 0, "\f"},    // every C-locale white space counts
      {"\x80\xff x", 0, " x"},  // bytes beyond ASCII are word characters
      {"", 0, "<failed>"},
      {" \t\n\r\v\f", 0, "<failed>"},
      {" \n", 2, "<failed>"},
  };
  for (const auto& c : cases) {
    Exact line(c.line);
    Scan s = StartScan(line.view());
    SkipWord(s, c.width);
    EXPECT_EQ(Rest(s), c.rest) << "line \"" << c.line << "\" width " << c.width;
  }
}

// ---- "%s" ----

TEST(ScanReadWord, Table) {
  struct Case {
    std::string line;
    std::string word;  // "<kept>" when nothing is stored
    const char* rest;
  };
  const std::string long_word(300, 'q');
  const Case cases[] = {
      {"  \"Cube\"\n", "\"Cube\"", "\n"},
      {"a\tb", "a", "\tb"},
      {long_word + " x", long_word, " x"},  // kept whole, any length
      {"name", "name", ""},                 // no final line end
      {"", "<kept>", "<failed>"},
      {"   \n", "<kept>", "<failed>"},
  };
  for (const auto& c : cases) {
    Exact line(c.line);
    Scan s = StartScan(line.view());
    std::string word = "<kept>";
    ReadWord(s, word);
    EXPECT_EQ(word, c.word) << "line \"" << c.line << "\"";
    EXPECT_EQ(Rest(s), c.rest) << "line \"" << c.line << "\"";
  }
}

// ---- "%d" ----

TEST(ScanReadInt, Table) {
  struct Case {
    const char* line;
    std::int64_t value;  // 777 when nothing is stored
    const char* rest;
  };
  const Case cases[] = {
      {"12:", 12, ":"},  // colon behind the index is left
      {" \t-7 ", -7, " "},
      {"+5", 5, ""},
      {"007", 7, ""},
      {"-0", 0, ""},
      {"0x1A", 0, "x1A"},  // no base prefix for "%d"
      {"12.5", 12, ".5"},
      {"-1e5", -1, "e5"},
      {"2147483647", 2147483647, ""},
      {"-2147483648", -2147483648LL, ""},
      {"2147483648", 2147483648LL, ""},  // beyond 32 bits: not wrapped
      {"-2147483649", -2147483649LL, ""},
      {"4294967296", 4294967296LL, ""},
      {"9223372036854775807", kInt64Max, ""},
      {"9223372036854775808", kInt64Max, ""},  // beyond 64 bits: saturated
      {"-9223372036854775808", kInt64Min, ""},
      {"-9223372036854775809", kInt64Min, ""},
      {"18446744073709551617", kInt64Max, ""},
      {"99999999999999999999999999999 Faces:", kInt64Max, " Faces:"},
      {"-99999999999999999999999999999", kInt64Min, ""},
      {"00000000000000000000000000042", 42, ""},
      {"-", 777, "<failed>"},
      {"+", 777, "<failed>"},
      {"- 5", 777, "<failed>"},
      {"+-5", 777, "<failed>"},
      {"x5", 777, "<failed>"},
      {"", 777, "<failed>"},
      {"  \n", 777, "<failed>"},
  };
  for (const auto& c : cases) {
    Exact line(c.line);
    Scan s = StartScan(line.view());
    std::int64_t value = 777;
    ReadInt(s, value);
    EXPECT_EQ(value, c.value) << "line \"" << c.line << "\"";
    EXPECT_EQ(Rest(s), c.rest) << "line \"" << c.line << "\"";
  }
}

// ---- "%f" ----

struct FloatCase {
  std::string line;
  float value;       // compared bit for bit; 777 when nothing is stored
  const char* rest;  // "<failed>" when the directive fails
};

void CheckFloats(const std::vector<FloatCase>& cases) {
  for (const auto& c : cases) {
    Exact line(c.line);
    Scan s = StartScan(line.view());
    float value = 777.0f;
    ReadFloat(s, value);
    EXPECT_EQ(Bits(value), Bits(c.value))
        << "line \"" << c.line << "\": got " << value << ", want " << c.value;
    EXPECT_EQ(Rest(s), c.rest) << "line \"" << c.line << "\"";
  }
}

TEST(ScanReadFloat, Decimal) {
  CheckFloats({
      {"-1.5", -1.5f, ""},
      {" 20", 20.0f, ""},
      {"\t+2.25\n", 2.25f, "\n"},
      {"0.1", 0.1f, ""},
      {"100.1", 100.1f, ""},
      {"-0", -0.0f, ""},
      {".5", 0.5f, ""},
      {"5.", 5.0f, ""},
      {"00012", 12.0f, ""},
      {"1.2.3", 1.2f, ".3"},  // one point only
      {"1,5", 1.0f, ",5"},
      {"2500     Y:", 2500.0f, "     Y:"},
      {"1.5e3x", 1500.0f, "x"},
      {"1E2", 100.0f, ""},
      {"2e-1", 0.2f, ""},
      {"1e2.5", 100.0f, ".5"},  // no point after the exponent
      {"1e2e3", 100.0f, "e3"},
  });
}

// Plain decimals are converted without strtof; where the double nearest to
// the value lies halfway between two floats, strtof decides after all.
TEST(ScanReadFloat, PlainDecimalsNearHalfway) {
  CheckFloats({
      {"16777217", 16777216.0f, ""},  // halfway, exactly: to the even float
      {"16777219", 16777220.0f, ""},
      {"-16777217", -16777216.0f, ""},
      {"16777217.000000001", 16777218.0f, ""},  // more digits than a double holds
      {"16777216.999999999", 16777216.0f, ""},
      // Just above halfway, but the nearest double is halfway itself; its
      // tie would go to the even float below, the wrong one.
      {"1.90711909532547", 0x1.e838f6p+0f, ""},
      {"1.907119095325470", 0x1.e838f6p+0f, ""},
      {"4.077673673629761", 0x1.04f89cp+2f, ""},  // the same, where the tie comes right
      {"8.028053760528564", 0x1.00e5dp+3f, ""},
      {"0.1000000000000000055511151231257827", 0.1f, ""},  // more digits than kept
      {"1999.999878", 1999.999878f, ""},
      {"-2598.325684     Z:", -2598.325684f, "     Z:"},
      {"9007199254740993", 9007199254740992.0f, ""},  // above 2^53
      {"0.0000000000000000000001", 1e-22f, ""},
      {"0.00000000000000000000001", 1e-23f, ""},  // 23 decimals
      {"3.4028235677973366e38", std::numeric_limits<float>::max(), ""},
      {"340282356779733661637539395458142568448", kInf, ""},
      {"0.000000000000000000011754942", 1.1754942e-20f, ""},
      {"-0.000", -0.0f, ""},
      {"+007.50", 7.5f, ""},
  });
}

// Random plain decimals of every length through both ways of converting.
TEST(ScanReadFloat, PlainDecimalsMatchStrtof) {
  std::mt19937_64 rng(7);
  int failures = 0;
  for (int i = 0; i < 400000 && failures < 10; ++i) {
    std::string text;
    if (rng() % 4 == 0) text += rng() % 2 ? "-" : "+";
    const int whole = static_cast<int>(rng() % 12), decimals = static_cast<int>(rng() % 24);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + rng() % 10);
    if (decimals > 0 || whole == 0) text += '.';
    for (int k = 0; k < decimals; ++k) text += static_cast<char>('0' + rng() % 10);
    if (text.find_first_of("0123456789") == std::string::npos) text += '0';
    Exact line(text);
    Scan s = StartScan(line.view());
    float got = 777.0f;
    ReadFloat(s, got);
    const float want = std::strtof(text.c_str(), nullptr);
    if (Bits(got) != Bits(want) || !s.ok || s.p != s.end) {
      ++failures;
      ADD_FAILURE() << "\"" << text << "\": got " << got << ", want " << want;
    }
  }
}

TEST(ScanReadFloat, ExponentWithoutDigits) {
  CheckFloats({
      {"3e Y:2", 3.0f, " Y:2"},  // the "e" is consumed though unused
      {"3e", 3.0f, ""},
      {"3E+", 3.0f, ""},
      {"3e-\n", 3.0f, "\n"},
      {"1e+-5", 1.0f, "-5"},  // a sign only right after the "e"
      {"3.5e     Z:0x1p3", 3.5f, "     Z:0x1p3"},
      {"1-5", 1.0f, "-5"},
  });
}

TEST(ScanReadFloat, Hexadecimal) {
  CheckFloats({
      {"0x1p3", 8.0f, ""},
      {"0X1.8P1", 3.0f, ""},
      {"-0x10", -16.0f, ""},
      {"0x1e", 30.0f, ""},  // "e" is a digit here
      {"0x1e+2", 30.0f, "+2"},
      {"0x.8", 0.5f, ""},
      {"0x10.8p-1z", 8.25f, "z"},
      {"0x1p", 1.0f, ""},  // "p" consumed, as "e" is
      {"0x1p+", 1.0f, ""},
      {"0x1pA", 1.0f, "A"},  // decimal digits only after "p"
      {"0x.", 0.0f, ""},     // strtof takes the "0" of "0x."
      {"0x.p1", 0.0f, "p1"},
      {"0x", 777.0f, "<failed>"},  // "0x" alone fails
      {"-0x", 777.0f, "<failed>"},
      {"0xg", 777.0f, "<failed>"},
      {"0xp1", 777.0f, "<failed>"},
  });
}

TEST(ScanReadFloat, InfinityAndNan) {
  CheckFloats({
      {"inf", kInf, ""},
      {"-INF", -kInf, ""},
      {"+iNf ", kInf, " "},
      {"Infinity", kInf, ""},
      {"infinityx", kInf, "x"},
      {"infx", kInf, "x"},
      {"infinit", 777.0f, "<failed>"},  // a partial "infinity" fails
      {"infi", 777.0f, "<failed>"},
      {"in", 777.0f, "<failed>"},
      {"i", 777.0f, "<failed>"},
      {"na", 777.0f, "<failed>"},
      {"-n", 777.0f, "<failed>"},
  });
  // NaN: any payload is fine, the sign and what is left are not.
  struct NanCase {
    const char* line;
    bool negative;
    const char* rest;
  };
  const NanCase nans[] = {
      {"nan", false, ""},
      {"NaN(12)", false, "(12)"},
      {"-nan", true, ""},
      {"+NAN x", false, " x"},
  };
  for (const auto& c : nans) {
    Exact line(c.line);
    Scan s = StartScan(line.view());
    float value = 777.0f;
    ReadFloat(s, value);
    EXPECT_TRUE(std::isnan(value)) << c.line;
    EXPECT_EQ(std::signbit(value), c.negative) << c.line;
    EXPECT_EQ(Rest(s), c.rest) << c.line;
  }
}

TEST(ScanReadFloat, RangeAndLength) {
  const std::string zeros(80, '0');
  const std::string nines(200, '9');
  CheckFloats({
      {"1e39", kInf, ""},
      {"-1e39", -kInf, ""},
      {"3.4028235e38", std::numeric_limits<float>::max(), ""},
      {"3.40282356e38", std::numeric_limits<float>::max(), ""},  // rounds down
      {"3.40282357e38", kInf, ""},                               // past the half-way point to 2^128
      {"1e-50", 0.0f, ""},
      {"-1e-50", -0.0f, ""},
      {"1e-45", std::numeric_limits<float>::denorm_min(), ""},
      {"1e-40", 1e-40f, ""},
      {"0." + zeros + "25e81", 2.5f, ""},  // longer than the stack buffer
      {nines + " x", kInf, " x"},
      {"1e" + nines, kInf, ""},
      {"1e-" + nines, 0.0f, ""},
  });
}

TEST(ScanReadFloat, NothingToRead) {
  CheckFloats({
      {"", 777.0f, "<failed>"},
      {"  \t\n", 777.0f, "<failed>"},
      {".", 777.0f, "<failed>"},
      {"-.", 777.0f, "<failed>"},
      {".e5", 777.0f, "<failed>"},
      {"e5", 777.0f, "<failed>"},
      {"-", 777.0f, "<failed>"},
      {"+", 777.0f, "<failed>"},
      {"- 1", 777.0f, "<failed>"},
      {"+-1", 777.0f, "<failed>"},
      {"X:1", 777.0f, "<failed>"},
  });
}

// ---- "%17c" ----

TEST(ScanReadChars, Table) {
  struct Case {
    const char* line;
    const char* taken;
    const char* rest;
  };
  const Case cases[] = {
      {"BC:1 CA:0\n", "BC:1 CA:0\n", ""},  // fewer than 17 left
      {"\"GREEN_MATTE_PLASTIC\"\n", "\"GREEN_MATTE_PLAS", "TIC\"\n"},
      {"  x\t", "  x\t", ""},  // nothing skipped first
      {"abc", "abc", ""},      // no final line end
      {"12345678901234567", "12345678901234567", ""},
      {"\n", "\n", ""},
      {"", "", "<failed>"},
  };
  for (const auto& c : cases) {
    Exact line(c.line);
    Scan s = StartScan(line.view());
    std::string_view taken = "<kept>";
    ReadChars(s, 17, taken);
    EXPECT_EQ(taken, c.taken) << "line \"" << c.line << "\"";
    EXPECT_EQ(Rest(s), c.rest) << "line \"" << c.line << "\"";
  }
}

// ---- whole formats ----

// Once a directive fails, nothing later stores anything.
TEST(ScanChain, FailureStopsEveryLaterDirective) {
  Exact line("Vertex 0:  X:1 Y:oops Z:3 more words here\n");
  Scan s = StartScan(line.view());
  std::int64_t index = -1;
  float x = 7, y = 7, z = 7;
  std::string word = "kept";
  std::string_view chars = "kept";
  SkipWord(s);
  ReadInt(s, index);
  SkipWord(s);
  SkipWord(s, 2);
  ReadFloat(s, x);
  SkipWord(s, 2);
  ReadFloat(s, y);  // fails on "oops"
  const char* stopped = s.p;
  SkipWord(s, 2);
  ReadFloat(s, z);
  ReadWord(s, word);
  SkipBlanks(s);
  ReadChars(s, 17, chars);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 7.0f);
  EXPECT_EQ(z, 7.0f);
  EXPECT_EQ(word, "kept");
  EXPECT_EQ(chars, "kept");
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.p, stopped);
}

// The program's line formats on their line shapes, with the values read; a
// sentinel is a value the line did not supply.
TEST(ScanLineFormats, LineShapes) {
  struct Case {
    int format;  // index into scandiff::kFormats
    const char* line;
    std::int64_t ints[4];
    float floats[3];
    const char* text;  // the word or the characters taken
  };
  constexpr std::int64_t u = scandiff::kIntSentinel;
  const float n = [] {
    float f;
    std::memcpy(&f, &scandiff::kFloatSentinel, sizeof f);
    return f;
  }();
  const Case cases[] = {
      {0,
       "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n",
       {u, u, u, u},
       {0.3f, 0.3f, 0.3f},
       ""},
      // A shorter label swallows the start of its value: "R=0." then "5".
      {1, "Light color: R=0.5 Green=1 Blue=.25", {u, u, u, u}, {5.0f, 1.0f, 0.25f}, ""},
      {1, "Light color: Red=0.5 Green=", {u, u, u, u}, {0.5f, n, n}, ""},
      {2, "Named object: \"Cube\"\r\n", {u, u, u, u}, {n, n, n}, "\"Cube\""},
      {2, "Named object:", {u, u, u, u}, {n, n, n}, "<no word>"},
      {3, "Position:  X:3 Y:0 Z:4", {u, u, u, u}, {3.0f, 0.0f, 4.0f}, ""},
      // A label glued to the first word: every later label shifts.
      {3, "Target:X:1 Y:2 Z:3", {u, u, u, u}, {2.0f, 3.0f, n}, ""},
      {4, "Tri-mesh, Vertices: 8     Faces: 12\n", {8, 12, u, u}, {n, n, n}, ""},
      {4, "Tri-mesh, Vertices: 99999999999 Faces: -3", {99999999999LL, -3, u, u}, {n, n, n}, ""},
      {5,
       "Vertex 12:  X: -2500     Y: 3.5e     Z:0x1p3",
       {12, u, u, u},
       {-2500.0f, 3.5f, 8.0f},
       ""},
      {5, "Vertex 1:  X:1.5     Y:-0", {1, u, u, u}, {1.5f, -0.0f, n}, ""},
      {6, "Face 3:    A:0 B:1 C:2 AB:1 BC:1 CA:0\n", {3, 0, 1, 2}, {n, n, n}, "BC:1 CA:0\n"},
      {6,
       "Face 0:    A:4 B:5 C:6 Material:\"WHITE MATTE\"\n",
       {0, 4, 5, 6},
       {n, n, n},
       "rial:\"WHITE MATTE"},
      {6, "Face 0:    A:4 B:5 C:6 AB:1", {0, 4, 5, 6}, {n, n, n}, ""},
      {6, "Face 0:    A:4 B:5 C:6 AB:1 \n", {0, 4, 5, 6}, {n, n, n}, ""},
  };
  for (const auto& c : cases) {
    Exact line(c.line);
    scandiff::Values v = scandiff::RunFormat(c.format, line.view(), false);
    SCOPED_TRACE(c.line);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.ints[i], c.ints[i]) << i;
    EXPECT_EQ(Bits(v.point.x), Bits(c.floats[0]));
    EXPECT_EQ(Bits(v.point.y), Bits(c.floats[1]));
    EXPECT_EQ(Bits(v.point.z), Bits(c.floats[2]));
    if (c.format == 2) {
      EXPECT_EQ(v.word, c.text);
    }
    if (c.format == 6) {
      EXPECT_EQ(v.chars, c.text);
    }
    // The fixed cases agree with the C library too.
    EXPECT_EQ(scandiff::Compare(c.format, c.line), "");
  }
}

// ---- differential run against sscanf ----

// A small deterministic generator of line pieces.
struct Pieces {
  std::mt19937_64 rng{20240611};

  int Below(int n) { return int(rng() % std::uint64_t(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  char Pick(const char* set) { return set[Below(int(std::strlen(set)))]; }

  std::string Digits(int lo, int hi, const char* set = "0123456789") {
    std::string d;
    for (int k = lo + Below(hi - lo + 1); k > 0; --k) d += Pick(set);
    return d;
  }

  std::string Sign() {
    int k = Below(6);
    return k == 0 ? "-" : k == 1 ? "+" : "";
  }

  std::string Folded(std::string word) {
    for (char& c : word) {
      if (OneIn(2)) c = char(c - 'a' + 'A');
    }
    return word;
  }

  std::string Decimal() {
    std::string t = Sign() + Digits(0, 5);
    if (OneIn(2)) t += "." + Digits(0, 6);
    if (OneIn(3)) {
      t += Pick("eE") + std::string(OneIn(2) ? Sign() : "") + Digits(0, 3);
    }
    return t;
  }

  std::string Hex() {
    const char* hex = "0123456789abcdefABCDEF";
    std::string t = Sign() + "0" + Pick("xX") + Digits(0, 4, hex);
    if (OneIn(3)) t += "." + Digits(0, 3, hex);
    if (OneIn(2)) t += Pick("pP") + Sign() + Digits(0, 3);
    return t;
  }

  std::string Special() {
    static const char* words[] = {"infinity", "inf", "nan"};
    std::string w = words[Below(3)];
    if (OneIn(3)) w = w.substr(0, std::size_t(Below(int(w.size())) + 1));
    std::string t = Sign() + Folded(w);
    if (OneIn(4)) t += "(" + Digits(0, 3) + ")";
    return t;
  }

  std::string Extreme() {
    switch (Below(6)) {
      case 0:  // past the float range, or below it
        return Sign() + Digits(1, 2) + "e" + Pick("+-") + "3" + Digits(1, 2);
      case 1:  // near the denormals
        return Sign() + Digits(1, 3) + "e-4" + Digits(1, 1);
      case 2:  // long digit strings, some past the stack buffer
        return Sign() + Digits(30, 120) + (OneIn(2) ? "." + Digits(0, 40) : "");
      case 3:
        return Sign() + "0." + std::string(std::size_t(Below(90)), '0') + Digits(1, 9) + "e" +
               std::to_string(Below(100));
      case 4:  // integers beyond 32 and 64 bits
        return Sign() + Digits(9, 25);
      default: {
        static const char* edges[] = {"2147483647",
                                      "2147483648",
                                      "-2147483648",
                                      "-2147483649",
                                      "4294967295",
                                      "4294967296",
                                      "9223372036854775807",
                                      "9223372036854775808",
                                      "-9223372036854775808",
                                      "-9223372036854775809",
                                      "18446744073709551615",
                                      "18446744073709551616",
                                      "3.4028235e38",
                                      "3.4028236e38",
                                      "1.17549435e-38",
                                      "1.4e-45",
                                      "7e-46",
                                      "0x1p-149",
                                      "0x1p-150",
                                      "0x1.fffffep127",
                                      "0x1p128"};
        return edges[Below(int(std::size(edges)))];
      }
    }
  }

  std::string Number() {
    switch (Below(8)) {
      case 0:
      case 1:
      case 2:
        return Decimal();
      case 3:
        return Sign() + Digits(1, 6);
      case 4:
        return Hex();
      case 5:
        return Special();
      default:
        return Extreme();
    }
  }

  std::string Blanks() {
    static const char* runs[] = {" ", " ", "  ", "     ", "\t", " \t ", "\v", "\f", "\r", "\n", ""};
    return runs[Below(int(std::size(runs)))];
  }

  std::string Label() {
    static const char* labels[] = {
        "Vertex",    "Face",    "X:",    "Y:",      "Z:",       "A:",        "B:",      "C:",
        "AB:",       "BC:",     "CA:",   "Red=",    "Green=",   "Blue=",     "R=",      "Tri-mesh,",
        "Vertices:", "Faces:",  "Named", "object:", "\"Cube\"", "Position:", "Target:", "Light",
        "color:",    "Ambient", "light", "12:",     ":",        "Material:", "list:",   "Fall",
        "Direct",    "X",       "e",     "."};
    return labels[Below(int(std::size(labels)))];
  }

  char Garbage() {
    char c = char(1 + Below(255));  // any byte but NUL
    return c;
  }

  // One of the program's line shapes; "#" stands for a number, " " for a
  // run of white space.
  std::string Shape() {
    static const char* shapes[] = {
        "Ambient light color: Red=# Green=# Blue=#",
        "Light color: Red=# Green=# Blue=#",
        "Named object: \"#\"",
        "Position:  X:# Y:# Z:#",
        "Target:  X:# Y:# Z:#",
        "Tri-mesh, Vertices: #     Faces: #",
        "Vertex #:  X:#     Y:#     Z:#",
        "Face #:    A:# B:# C:# AB:# BC:# CA:#",
        "Face #:    A:# B:# C:# Material:\"GREEN PLASTIC #\"",
    };
    std::string line;
    for (const char* c = shapes[Below(int(std::size(shapes)))]; *c; ++c) {
      if (*c == '#') {
        line += Number();
      } else if (*c == ' ') {
        while (c[1] == ' ') ++c;
        line += OneIn(4) ? Blanks() : std::string(" ");
      } else {
        line += *c;
      }
    }
    return line;
  }

  void Mutate(std::string& line) {
    for (int k = Below(3); k > 0 && !line.empty(); --k) {
      std::size_t at = std::size_t(Below(int(line.size())));
      switch (Below(3)) {
        case 0:
          line.erase(at, 1);
          break;
        case 1:
          line.insert(at, 1, Garbage());
          break;
        default:
          line.insert(at, Blanks());
          break;
      }
    }
  }

  std::string Line() {
    std::string line;
    if (OneIn(2)) {
      line = Shape();
      if (OneIn(3)) Mutate(line);
    } else {
      for (int k = 1 + Below(12); k > 0; --k) {
        switch (Below(6)) {
          case 0:
            line += Label();
            break;
          case 1:
            line += Label() + Number();  // a value glued to its label
            break;
          case 2:
            line += Number();
            break;
          case 3:
            line += Blanks();
            break;
          case 4:
            line += Garbage();
            break;
          default:
            line += " ";
            break;
        }
      }
    }
    static const char* ends[] = {"\n", "\n", "", "\r\n", " \n"};
    line += ends[Below(int(std::size(ends)))];
    return line;
  }
};

// Awkward numbers in every place of every line shape, against sscanf.
TEST(ScanDifferential, AwkwardNumbersInEveryLineShape) {
  const char* numbers[] = {
      "1e",
      "1e+",
      "-.",
      ".",
      "+",
      "-",
      "+-1",
      "0x1p3",
      "0x",
      "-0x1.8p-1",
      "inf",
      "-INF",
      "infinity",
      "infin",
      "nan",
      "NaN(7)",
      "-nan",
      "1.5e3",
      "2E-2",
      "-0",
      "+.5",
      "5.",
      "007",
      "1.2.3",
      "16777217",
      "1.90711909532547",
      "340282356779733661637539395458142568448",
      "0.00000000000000000000000000000000000000000001",
      "99999999999999999999",
      "-9223372036854775809",
      "1,5",
      "1e39",
      "X:1",
      "Y:-2.5",
      "12:",
      "",
  };
  const char* shapes[] = {
      "Ambient light color: Red=# Green=# Blue=#\n",
      "Light color: Red=# Green=# Blue=#\n",
      "Named object: #\n",
      "Position:  X:# Y:# Z:#\n",
      "Tri-mesh, Vertices: #     Faces: #\n",
      "Vertex #:  X: #     Y: #     Z: #\n",
      "Face #:    A:# B:# C:# AB:# BC:1 CA:0\n",
  };
  for (const char* shape : shapes) {
    for (const char* number : numbers) {
      // The number in one place, a plain 1 in the others; and in all places.
      const std::string text = shape;
      const std::size_t places =
          static_cast<std::size_t>(std::count(text.begin(), text.end(), '#'));
      for (std::size_t place = 0; place <= places; ++place) {
        std::string line;
        std::size_t seen = 0;
        for (char c : text) {
          if (c != '#') {
            line += c;
          } else {
            line += place == places || seen == place ? number : "1";
            ++seen;
          }
        }
        EXPECT_EQ(scandiff::CompareAll(line), "");
      }
    }
  }
}

TEST(ScanDifferential, RandomLinesMatchSscanf) {
  Pieces pieces;
  int failures = 0;
  for (int i = 0; i < 300000 && failures < 20; ++i) {
    std::string line = pieces.Line();
    std::string diff = scandiff::CompareAll(line) + scandiff::CompareFused(line);
    if (!diff.empty()) {
      ++failures;
      ADD_FAILURE() << diff;
    }
  }
}

// ---- The fused scans of vertex and face lines ----

// Lines on the edge of the common shapes, each cut at every byte: the fused
// scans store what the directives store, or give up storing nothing, and
// the line formats read them as sscanf does.
TEST(ScanFused, TrickyLinesCutAtEveryByte) {
  const std::string lines[] = {
      "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0\n",
      "Face 999999:    A:123456 B:7 C:80000000 AB:1 GRAYCEMENT_LONG_NAME\n",
      "Face -1:    A:-2 B:+3 C:4 AB:1 BC:1 CA:0\n",
      "Face 007:    A:00000000000000000000001 B:0 C:00 AB:1 G\n",
      "Face 123456789012345678: A:1234567890123456789 B:99999999999999999999 C:1 AB:1\n",
      "Face 1: A:9223372036854775807 B:9223372036854775808 C:-9223372036854775809 AB:1\n",
      "Face 1: A:9223372036854775808 B:9999999999999999999 C:1234567890123456789 AB:1\n",
      "Face 12345678: A:87654321 B:1234567812345678 C:123456781234567812 AB:1\n",
      "Face 1: A:2 B:3\n",
      "Face 1: A:2 B:3 C:\n",
      "Face 1: A: 2 B:3 C:4 AB:1\n",
      "Face 1:A:2B:3C:4AB:1BC:1\n",
      "Face\t1:\tA:2\tB:3\tC:4\tAB:1\tBC:0 CA:1\n",
      "Face 1: A:2 B:3 C:4 AB:1 BC:0 CA:1\r\n",
      "Face 1: A:2 B:3 C:4\rAB:1\rBC:0\n",
      "Face 1: A:2 B:3 C:4 AB:1 \n",
      "Face 1: A:2 B:3 C:4 AB:12345 rest of a long line of text\n",
      "Face 1: A:2 B:3 C:4 \v\f AB:1   \t  x\n",
      ("Face 1\xb0"
       "2: A:2\xb9 B:3/ C:4: AB:1\n"),
      "Face 1: A:2 B:3 C:4 AB:1 BC:1 CA:0",
      "Face list:\n",
      "F 1 : x:1 y:2 z:3 abcd e\n",
      "Vertex 0:  X: -2500     Y: -2598.325684     Z: 16.175011\n",
      "Vertex 0:  X:-2000.0000     Y:-1000.0000     Z:149.8943\n",
      "Vertex 7:  X: +1.5     Y: -0     Z: .5\n",
      "Vertex 7:  X: 5.     Y: -.     Z: 1\n",
      "Vertex 7:  X: 1e5     Y: 0x1p3     Z: inf\n",
      "Vertex 7:  X: nan     Y: 1E-2     Z: 2e\n",
      "Vertex 7:  X: 16777217     Y: 1.90711909532547     Z: 0.30000001192092896\n",
      "Vertex 7:  X: 1234567890123456789     Y: 12345678901234567890     Z: 1\n",
      "Vertex 7:  X: 0.0000000000000000000001     Y: 123456789.12345678     Z: 1\n",
      "Vertex 7:  X: 340282356779733661637539395458142568448     Y: 1e39     Z: 1\n",
      "Vertex 7:  X: 0.00000000000000000000000000000000000000000001     Y: 1     Z: 1\n",
      "Vertex 7:  X:1Y:2Z:3\n",
      "Vertex 7:  X :1 Y:2 Z:3\n",
      "Vertex 7:\tX:\t1\tY:\t2\tZ:\t3\r\n",
      "Vertex 7:  X: 1,5     Y: 1.2.3     Z: 12:\n",
      "Vertex 12345678901234567890:  X: 1 Y: 2 Z: 3\n",
      "Vertex -3:  X: 1 Y: 2 Z: 3\n",
      "Vertex 7:  X: 1\xb1     Y: 2\x80     Z: 3\xff\n",
      "Vertex 7:  X: 1     Y: 2     Z: 3",
      "Vertex list:\n",
      // Lines of the masked scan's reach: fields across its chunks of 16
      // bytes and its words of 64, runs of 8 and 9 digits, 64 blanks and
      // more, lines near 127 bytes and past them.
      "Vertex 709:  X: -1994.342292     Y: -995.762712     Z: 202.675247\n",
      "Vertex 12345678:  X: 12345678.12345678     Y: -87654321.87654321     Z: 1.5\n",
      "Vertex 123456789:  X: 123456789.5     Y: 1.123456789     Z: -0.000000001\n",
      "Vertex 1:  X: 99999999.99999999     Y: 00000000.00000001     Z: 9007199254740993\n",
      "Vertex 1:                                                                  X:1 Y:2 Z:3\n",
      "Vertex 1:  X:1 Y:2 Z:                                                               3\n",
      "Vertex 1:  X:1 Y:2 Z:3                                                              \n",
      ("Vertex 1:  X:1.25 Y:2.5 Z:"
       "0.1234567890123456789012345678901234567890123456789012345678901234567890\n"),
      ("Vertex 1:  X:1 Y:2 Z:"
       "12345678901234567890123456789012345678901234567890123456789012345678901234567\n"),
      ("Vertex 1234567:  X: -12345678.12345678     Y: -12345678.12345678     Z: "
       "-12345678.12345678\n"),
      ("Vertex 1234567:  X: -12345678.12345678     Y: -12345678.12345678     Z: "
       "-12345678.123456789\n"),
      ("Vertex                                                   123:  X: 1     Y: 2     Z: "
       "3\n"),
      ("Vertex                                                       12345:  X: 1     Y: 2     "
       "Z: 3\n"),
      ("Vertex 12345:                                               X: 1     Y: 2     Z: 3     "
       "U: 0.5 V: 1\n"),
      "Vertex 499999:  X: -2000.000000     Y: -1000.000000     Z: 149.894379\n",
      "Vertex 1" + std::string(51, ' ') + "abcdX:5 X:1 Y:2 Z:3\n",
      "Vertex 12:  X: -1994.342292     Y: -995.762712     Z: 202.67524712345678901\n",
      "Vertex 7:  X: 0x10     Y: 0X1     Z: 00x\n",
      "Vertex 7:  X: 1.5e     Y: 2.E1     Z: .e1\n",
      "Vertex 7:  X: -     Y: +.     Z: --1\n",
      "Vertex 7:  X: 1.5X:2     Y:3Y:4     Z:5\n",
      "Vertex 7:  X 1     Y 2     Z 3\n",
      "Vertex 7:  XX:1     Y:2     Z:3\n",
      "Vertex7:X:1Y:2Z:3\n",
      "Vertex 7: X: 16777217 Y: 16777219 Z: 0.1\n",
      "Face 999999:    A:499999 B:500000 C:501000 AB:1 BC:1 CA:0\n",
      "Face 12345678:    A:12345678 B:87654321 C:99999999 AB:1 BC:1 CA:0\n",
      "Face 123456789:    A:123456789 B:1 C:2 AB:1 BC:1 CA:0\n",
      "Face 1:    A:1 B:2 C:3 ABCDEFGH:1 A_MATERIAL_OF_MANY_LETTERS\n",
      "Face 1:    A:1 B:2 C:3                                                           AB:1 x\n",
      "Face 1:    A:1 B:2 C:3 AB:1                                                            x\n",
      "Face 1:    A:1 B:2 C:3 AB:1 0123456789012345678901234567890123456789012345678901234567890\n",
      ("Face 1:    A:1 B:2 C:3 AB:1 "
       "012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "\n"),
      "Face 1:    A:1 B:2 C:3 AB",
      "Face 1:    A:1 B:2 C:3 AB:1   \t ",
      "Face 1:    A:1 B:2 C:3\n",
      "Face 1:    A:1 B:2 C:3 \n",
      "Face 1:    A:+1 B:2 C:3 AB:1 BC:1\n",
      "Face 1:    A1 B:2 C:3 AB:1 BC:1\n",
  };
  for (const std::string& line : lines) {
    for (std::size_t size = 0; size <= line.size(); ++size) {
      const std::string cut = line.substr(0, size);
      EXPECT_EQ(scandiff::CompareFused(cut), "");
      EXPECT_EQ(scandiff::Compare(5, cut), "");  // vertex
      EXPECT_EQ(scandiff::Compare(6, cut), "");  // face
    }
  }
}

// The lines of real exports take the fused path: were it to give up on
// them, the speed it is there for would be lost without a visible fault.
TEST(ScanFused, CommonLinesTakeTheFusedPath) {
  const char* faces[] = {
      "Face 0:    A:0 B:2 C:1 AB:1 BC:1 CA:0\n",
      "Face 998:    A:500 B:709 C:708 AB:1 G\n",
      "Face 5: A:1 B:2 C:3 AB:1\n",
  };
  for (const char* text : faces) {
    Exact line(text);
    std::int64_t v[4] = {};
    std::string_view material;
    EXPECT_TRUE(ScanFaceMasked(line.view(), v[0], v[1], v[2], v[3], material)) << text;
    EXPECT_TRUE(ScanFaceFused(line.view(), v[0], v[1], v[2], v[3], material)) << text;
  }
  const char* vertices[] = {
      "Vertex 0:  X: -2500     Y: -2598.325684     Z: 16.175011\n",
      "Vertex 1:  X:-1994.3423     Y:-1000.0000     Z:191.3171\n",
      "Vertex 2:  X: 0     Y: 10     Z: 0\n",
      "Vertex 709:  X: -1994.342292     Y: -995.762712     Z: 202.675247\n",
      "Vertex 499999:  X: -2000.000000     Y: -1000.000000     Z: 149.894379\n",
  };
  for (const char* text : vertices) {
    Exact line(text);
    std::int64_t index = 0;
    Vec3 point{};
    EXPECT_TRUE(ScanVertexMasked(line.view(), index, point)) << text;
    EXPECT_TRUE(ScanVertexFused(line.view(), index, point)) << text;
  }
}

// The masks of every length the masked scans take, over random bytes and
// over the bytes around white space and digits, against a byte at a time.
TEST(LineMasks, EveryLengthMatchesByteByByte) {
  std::mt19937 random(26);
  const std::string edges = " \t\n\v\f\r\x08\x0e\x1f!/0123456789:\x7f\x80\xa0\xff";
  for (int round = 0; round < 1000; ++round) {
    for (std::size_t size = kMaskedShortest; size <= kMaskedLongest; ++size) {
      std::string bytes(size, ' ');
      for (char& c : bytes) {
        c = round % 2 == 0 ? static_cast<char>(random() & 0xff) : edges[random() % edges.size()];
      }
      Exact line(bytes);
      const LineMasks m = MaskLine(line.view());
      for (std::size_t i = 0; i < 64; ++i) {
        const bool inside = i < size;
        const bool white = !inside || IsWhite(bytes[i]);
        const bool other = !inside || !IsDigit(bytes[i]);
        ASSERT_EQ((m.white >> i) & 1, white ? 1u : 0u) << size << " byte " << i;
        ASSERT_EQ((m.other >> i) & 1, other ? 1u : 0u) << size << " byte " << i;
      }
    }
  }
}

}  // namespace

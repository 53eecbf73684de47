#include "writer/number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "number_reference.h"

namespace {

// Runs PutFixed into a buffer of sentinels, checks that it stays inside the
// room and writes nothing after the end it returns.
std::string Put(float value, int width, int decimals) {
  char buf[kNumberRoom + 16];
  std::memset(buf, '#', sizeof buf);
  char* end = PutFixed(buf, value, width, decimals);
  EXPECT_GE(end, buf);
  EXPECT_LE(end, buf + kNumberRoom);
  EXPECT_EQ(*end, '#') << "wrote past the end it returned";
  return std::string(buf, end);
}

struct Case {
  float value;
  int width;
  int decimals;
  const char* text;
};

float Bits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(PutFixed, HandPickedCases) {
  const Case cases[] = {
      // Plain values in the four formats.
      {1.0f, 4, 2, "1.00"},
      {0.5f, 8, 4, "  0.5000"},
      {0.1f, 0, 6, "0.100000"},
      {100.1f, 11, 6, " 100.099998"},  // 100.1 as a float is 100.09999847...
      {-2.75f, 8, 4, " -2.7500"},
      {-1.0f, 11, 6, "  -1.000000"},
      {8388607.5f, 4, 2, "8388607.50"},
      {16777216.0f, 0, 6, "16777216.000000"},
      {0x1p-20f, 0, 6, "0.000001"},  // 9.5367e-7 rounds up
      {0x1p-21f, 0, 6, "0.000000"},  // 4.7684e-7 rounds down

      // Zeros of both signs, and negatives too small for the digits shown.
      {0.0f, 0, 6, "0.000000"},
      {-0.0f, 0, 6, "0.000000"},
      {-0.0f, 8, 4, "  0.0000"},
      {-0.0f, 4, 2, "0.00"},
      {-0.0f, 11, 6, "   0.000000"},
      {-0.00004f, 8, 4, "  0.0000"},
      {-4e-7f, 0, 6, "0.000000"},
      {-0.004f, 4, 2, "0.00"},
      {-0.0000004f, 11, 6, "   0.000000"},
      {-0.006f, 4, 2, "-0.01"},  // not zero once rounded: keeps its sign

      // Exact ties in the first digit not written go away from zero; printf
      // would round half to even and write 0.12, 0.62, 0.0312, 0.007812.
      {0.125f, 4, 2, "0.13"},
      {0.375f, 4, 2, "0.38"},
      {0.625f, 4, 2, "0.63"},
      {-0.125f, 4, 2, "-0.13"},
      {-0.625f, 4, 2, "-0.63"},
      {1.125f, 4, 2, "1.13"},
      {0.03125f, 8, 4, "  0.0313"},
      {-1.03125f, 8, 4, " -1.0313"},
      {9.96875f, 8, 4, "  9.9688"},
      {0.0078125f, 0, 6, "0.007813"},
      {-0.0078125f, 11, 6, "  -0.007813"},
      {100.0078125f, 11, 6, " 100.007813"},
      {0x1p-7f * 3, 0, 6, "0.023438"},       // 0.0234375
      {123456.789f, 0, 6, "123456.789063"},  // the float is 123456.7890625
      // Next to a tie the nearest value wins as usual.
      {std::nextafter(0.125f, 1.0f), 4, 2, "0.13"},
      {std::nextafter(0.125f, 0.0f), 4, 2, "0.12"},
      {std::nextafter(0.625f, 0.0f), 4, 2, "0.62"},
      {std::nextafter(-0.625f, 0.0f), 4, 2, "-0.62"},
      {std::nextafter(0.0078125f, 0.0f), 0, 6, "0.007812"},
      // 1.00005 and 0.00005 are not ties as floats: both are a little
      // below their decimal (1.0000499..., 0.0000499999...), so round down.
      {1.00005f, 8, 4, "  1.0000"},
      {0.00005f, 8, 4, "  0.0000"},

      // No decimals: no point; ties away from zero, with a carry.
      {2.5f, 0, 0, "3"},
      {0.5f, 0, 0, "1"},
      {-0.5f, 0, 0, "-1"},
      {0.4f, 0, 0, "0"},
      {-0.4f, 3, 0, "  0"},
      {9.5f, 0, 0, "10"},
      {-99.5f, 0, 0, "-100"},
      {3.5f, 0, 0, "4"},

      // Wider than the field: the number takes the room it needs.
      {-123.5f, 8, 4, "-123.5000"},
      {1234.5f, 4, 2, "1234.50"},
      {-12345.5f, 11, 6, "-12345.500000"},
      {FLT_MAX, 0, 6, "340282346638528859811704183484516925440.000000"},
      {-FLT_MAX, 8, 4, "-340282346638528859811704183484516925440.0000"},
      {-FLT_MAX, 32, 9, "-340282346638528859811704183484516925440.000000000"},
      {0x1p64f, 4, 2, "18446744073709551616.00"},  // just past 64 bits
      {0x1p63f, 0, 0, "9223372036854775808"},

      // Denormals and the smallest normal are zeros in every format.
      {FLT_TRUE_MIN, 0, 6, "0.000000"},
      {-FLT_TRUE_MIN, 8, 4, "  0.0000"},
      {Bits(0x007fffff), 11, 6, "   0.000000"},
      {-FLT_MIN, 4, 2, "0.00"},
      {FLT_TRUE_MIN, 0, 9, "0.000000000"},

      // Infinities and NaNs, right-aligned like numbers.
      {kInf, 0, 6, "inf"},
      {-kInf, 0, 6, "-inf"},
      {kInf, 8, 4, "     inf"},
      {-kInf, 8, 4, "    -inf"},
      {kInf, 4, 2, " inf"},
      {-kInf, 11, 6, "       -inf"},
      {kNan, 0, 6, "nan"},
      {-kNan, 0, 6, "nan"},
      {kNan, 8, 4, "     nan"},
      {Bits(0xffc00001), 4, 2, " nan"},
      {Bits(0x7f800001), 11, 6, "        nan"},  // a signalling NaN
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Put(c.value, c.width, c.decimals), c.text)
        << "value " << std::hexfloat << c.value << " width " << c.width << " decimals "
        << c.decimals;
  }
}

// The widest text, the negative largest float with nine decimals in a field
// of 32, fits the room the header promises; every width up to 32 pads.
TEST(PutFixed, WidthsUpToTheLimit) {
  for (int width = 0; width <= 32; ++width) {
    EXPECT_EQ(Put(-FLT_MAX, width, 9).size(), 50u);
    const std::string one = Put(1.0f, width, 9);
    EXPECT_EQ(one.size(), width > 11 ? std::size_t(width) : 11u);
    EXPECT_EQ(one.substr(one.size() - 11), "1.000000000");
    EXPECT_EQ(one.find_first_not_of(' '), one.size() - 11);
  }
}

// Checks one value in a format against printf with the program's rules.
void ExpectAsReference(float value, int width, int decimals) {
  char want[128];
  const int n = number_reference::Expected(want, value, width, decimals);
  char got[kNumberRoom];
  char* end = PutFixed(got, value, width, decimals);
  const std::string_view g(got, static_cast<std::size_t>(end - got));
  if (g != std::string_view(want, static_cast<std::size_t>(n))) {
    ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value) << " ("
                  << std::hexfloat << value << ") width " << std::dec << width << " decimals "
                  << decimals << ": got \"" << g << "\", want \"" << want << "\"";
  }
}

constexpr int kFormats[4][2] = {{0, 6}, {8, 4}, {4, 2}, {11, 6}};

void ExpectAllFormats(float value) {
  for (const auto& f : kFormats) ExpectAsReference(value, f[0], f[1]);
}

// The reference itself must know the rules, or the comparisons prove nothing.
TEST(NumberReference, AppliesTheProgramsRules) {
  char buf[128];
  number_reference::Adjusted how;
  number_reference::Expected(buf, 0.625f, 4, 2, &how);
  EXPECT_STREQ(buf, "0.63");
  EXPECT_TRUE(how.tie);
  number_reference::Expected(buf, 0.375f, 4, 2, &how);
  EXPECT_STREQ(buf, "0.38");
  EXPECT_FALSE(how.tie);  // printf rounds this tie up already
  number_reference::Expected(buf, 2.5f, 0, 0, &how);
  EXPECT_STREQ(buf, "3");
  EXPECT_TRUE(how.tie);
  // A tie that carries: printf agrees, as the digit before it is an odd 9.
  number_reference::Expected(buf, -9.5f, 0, 0, &how);
  EXPECT_STREQ(buf, "-10");
  number_reference::Expected(buf, 99.5f, 0, 0, &how);
  EXPECT_STREQ(buf, "100");
  number_reference::Expected(buf, -0.5f, 3, 0, &how);
  EXPECT_STREQ(buf, " -1");
  EXPECT_TRUE(how.tie);
  EXPECT_FALSE(how.zero_sign);
  number_reference::Expected(buf, -0.0f, 8, 4, &how);
  EXPECT_STREQ(buf, "  0.0000");
  EXPECT_TRUE(how.zero_sign);
  number_reference::Expected(buf, -kInf, 8, 4, &how);
  EXPECT_STREQ(buf, "    -inf");
  number_reference::Expected(buf, -kNan, 0, 6, &how);
  EXPECT_STREQ(buf, "nan");
}

// A deterministic spread over all float bit patterns, every exponent alike.
TEST(PutFixed, MatchesPrintfOnRandomBitPatterns) {
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < 400000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;  // 64-bit LCG
    ExpectAllFormats(Bits(static_cast<std::uint32_t>(state >> 32)));
  }
}

// Values of ordinary size, as coordinates and colours are: random floats
// of magnitude 2^-5 to 2^11 with every bit of the fraction in play.
TEST(PutFixed, MatchesPrintfOnOrdinaryValues) {
  std::uint64_t state = 12345;
  for (int i = 0; i < 400000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const std::uint32_t exponent =
        127 - 12 + static_cast<std::uint32_t>(state >> 60);  // ~2^-12..2^3
    const std::uint32_t bits = static_cast<std::uint32_t>(state >> 32) & 0x807fffffu;
    const float f = Bits(bits | (exponent << 23)) * 128.0f;
    ExpectAllFormats(f);
  }
}

// Ties live at k / 2^j for small j; check those and their neighbours, in the
// four formats and for every number of decimals the module takes.
TEST(PutFixed, MatchesPrintfOnBinaryFractions) {
  for (int j = 0; j <= 12; ++j) {
    for (int k = -5000; k <= 5000; ++k) {
      const float f = std::ldexp(static_cast<float>(k), -j);
      ExpectAllFormats(f);
      ExpectAllFormats(std::nextafter(f, kInf));
      ExpectAllFormats(std::nextafter(f, -kInf));
      if (k % 7 == 0) {
        for (int d = 0; d <= 9; ++d) ExpectAsReference(f, 0, d);
      }
    }
  }
  // Larger numerators with ties at six decimals, and 24-bit ones.
  for (int k = 1; k < (1 << 24); k += 4099) {
    for (int j : {7, 8, 10, 17, 23}) {
      const float f = std::ldexp(static_cast<float>(k), -j);
      ExpectAllFormats(f);
      ExpectAllFormats(-f);
    }
  }
}

// Every power of two, both signs, and the floats on either side: this walks
// every exponent, the denormals, and the edge where the shift reaches 64.
TEST(PutFixed, MatchesPrintfOnPowersOfTwo) {
  for (int p = -149; p <= 127; ++p) {
    const float f = std::ldexp(1.0f, p);
    for (float v : {f, std::nextafter(f, 0.0f), std::nextafter(f, kInf)}) {
      for (float s : {v, -v}) {
        ExpectAllFormats(s);
        for (int d = 0; d <= 9; ++d) ExpectAsReference(s, 0, d);
      }
    }
  }
}

// Powers of ten and the floats on either side, where the number of integer
// digits changes.
TEST(PutFixed, MatchesPrintfAroundPowersOfTen) {
  float p = 1.0f;
  for (int n = 0; n <= 38; ++n, p *= 10.0f) {
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, kInf), p - 0.5f, p / 1e6f}) {
      ExpectAllFormats(v);
      ExpectAllFormats(-v);
    }
  }
}

// The shortest texts, as the POV-Ray output writes every number.

std::string Shortest(float value) {
  char buf[kShortestRoom + 16];
  std::memset(buf, '#', sizeof buf);
  char* end = PutShortest(buf, value);
  EXPECT_LE(end, buf + kShortestRoom);
  EXPECT_EQ(*end, '#') << "wrote past the end it returned";
  return std::string(buf, end);
}

TEST(PutShortest, HandPickedCases) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      // What the exports print reads back as itself, not as the float's
      // digits (0.3 is 0.300000011920928955078125).
      {0.3f, "0.3"},
      {-2598.325684f, "-2598.3257"},  // fewer digits than the export's still do
      {16.175011f, "16.17501"},
      {100.1f, "100.1"},
      {-1999.999878f, "-1999.9999"},
      {1.0f, "1"},
      {-2500.0f, "-2500"},
      {0.5f, "0.5"},
      {0.57735026f, "0.57735026"},
      {0.0f, "0"},
      {-0.0f, "-0"},  // exact: the sign reads back
      // Integers up to nine digits are plain; from 1e9 on an exponent.
      {1500000.0f, "1500000"},
      {16777216.0f, "16777216"},
      {123456792.0f, "123456790"},  // the float next to 123456789
      {1e9f, "1e9"},
      {1.5e10f, "1.5e10"},
      {FLT_MAX, "3.4028235e38"},
      {-FLT_MAX, "-3.4028235e38"},
      // Plain from 1e-4 on, below that with a negative exponent.
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {0.00001f, "1e-5"},
      {-0.000099999f, "-9.9999e-5"},
      {FLT_MIN, "1.1754944e-38"},
      {FLT_TRUE_MIN, "1e-45"},
      {-FLT_TRUE_MIN, "-1e-45"},
      {Bits(0x007fffff), "1.1754942e-38"},  // the largest denormal
      // Nine digits where nothing shorter reads back.
      {Bits(0x3f7fffff), "0.99999994"},
      {std::nextafter(1.0f, 2.0f), "1.0000001"},
      {16777215.0f, "16777215"},
      {-103.21731567382812f, "-103.217316"},  // "-103.21732" is the next float
      // Below a power of two the lower neighbour is nearer: 2^-30 is
      // 9.31322574615478515625e-10, and 9.313226e-10 reads back.
      {0x1p-30f, "9.313226e-10"},
      {0x1p90f, "1.2379401e27"},
      // Infinities and NaN are never written as such.
      {kInf, "3.4028235e38"},
      {-kInf, "-3.4028235e38"},
      {kNan, "0"},
      {-kNan, "0"},
      {Bits(0x7f800001), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shortest(c.value), c.text) << std::hexfloat << c.value;
  }
}

void ExpectShortestAsReference(float value) {
  char want[32];
  number_reference::ExpectedShortest(want, value);
  const std::string got = Shortest(value);
  if (got != want) {
    ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value) << " ("
                  << std::hexfloat << value << "): got \"" << got << "\", want \"" << want << "\"";
  }
  if (std::isfinite(value) && std::bit_cast<std::uint32_t>(std::strtof(got.c_str(), nullptr)) !=
                                  std::bit_cast<std::uint32_t>(value)) {
    ADD_FAILURE() << got << " does not read back as " << std::hexfloat << value;
  }
}

TEST(NumberReference, PlacesTheShortestDigits) {
  char buf[32];
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.3f, "0.3"},         {-2500.0f, "-2500"}, {1e9f, "1e9"},
               {0.00001f, "1e-5"},    {0.0001f, "0.0001"}, {-0.0f, "-0"},
               {1.25e-7f, "1.25e-7"}, {kNan, "0"},         {-kInf, "-3.4028235e38"},
               {12.5f, "12.5"}};
  for (const auto& c : cases) {
    number_reference::ExpectedShortest(buf, c.value);
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(PutShortest, MatchesTheReferenceOnRandomBitPatterns) {
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  for (int i = 0; i < 400000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    ExpectShortestAsReference(Bits(static_cast<std::uint32_t>(state >> 32)));
  }
}

// Every power of two and its neighbours: every exponent, the denormals, and
// the lower ends that are nearer than the upper ones.
TEST(PutShortest, MatchesTheReferenceOnPowersOfTwo) {
  for (int p = -149; p <= 127; ++p) {
    const float f = std::ldexp(1.0f, p);
    for (float v : {f, std::nextafter(f, 0.0f), std::nextafter(f, kInf)}) {
      ExpectShortestAsReference(v);
      ExpectShortestAsReference(-v);
    }
  }
}

// Powers of ten and their neighbours, where the digits and the form change,
// and the decimals the exports print (six places, trimmed).
TEST(PutShortest, MatchesTheReferenceAroundPowersOfTenAndOnExportValues) {
  for (int n = -45; n <= 38; ++n) {
    const float p = std::strtof(("1e" + std::to_string(n)).c_str(), nullptr);
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, kInf)}) {
      ExpectShortestAsReference(v);
      ExpectShortestAsReference(-v);
    }
  }
  for (int k = -3000000; k <= 3000000; k += 7) {
    const std::string text = std::to_string(k / 1000) + "." + std::to_string(std::abs(k % 1000));
    ExpectShortestAsReference(std::strtof(text.c_str(), nullptr));
  }
}

// Integers below 2^24 are written by their digits, without the search: the
// reference decides, at the ends of that range and across it, and on the
// values half a unit away.
TEST(PutShortest, MatchesTheReferenceOnIntegers) {
  std::vector<float> values{0x1p23f - 1, 0x1p23f, 0x1p23f + 1, 0x1p24f - 1, 0x1p24f, 0x1p24f + 2};
  for (std::int32_t n = 1; n < (1 << 24); n += 7919) {
    values.push_back(static_cast<float>(n));
    if (n < (1 << 23)) values.push_back(static_cast<float>(n) + 0.5f);
  }
  for (float v : values) {
    ExpectShortestAsReference(v);
    ExpectShortestAsReference(-v);
  }
}

TEST(PutIndex, WritesDecimalDigits) {
  for (std::uint32_t v : {0u, 1u, 9u, 10u, 99u, 100u, 12345u, 1000000u, 4294967295u}) {
    char buf[kShortestRoom];
    const std::string got(buf, PutIndex(buf, v));
    EXPECT_EQ(got, std::to_string(v));
  }
}

// The memo of recent texts: every number comes out as the formatter writes
// it, whether the memo holds it, holds another number in its slot, is empty
// there, or could not keep it (a long fixed text). A pool larger than the
// memo, with neighbouring floats, written over and over in a shuffled order
// on a thread of its own (so that its memo starts empty, zero first), meets
// all of them.
void WriteThroughTheMemo() {
  std::vector<float> pool = {0.0f,   -0.0f,  1.0f,        -1.0f,      0.4472136f, -0.8944272f,
                             1e30f,  -1e35f, FLT_MAX,     kInf,       -kInf,      kNan,
                             1e-45f, 0.3f,   -2598.3257f, 12345.678f, 0.57735026f};
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  const auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state >> 32);
  };
  while (pool.size() < 6000) {
    const float v = Bits(next());
    pool.insert(pool.end(), {v, std::nextafter(v, kInf), std::nextafter(v, -kInf)});
  }
  for (int i = 0; i < 200000; ++i) {
    const float v = i < static_cast<int>(pool.size()) ? pool[i] : pool[next() % pool.size()];
    char got[kNumberRoom], want[kNumberRoom];
    const char* end = PutListNumber(got, v);
    ASSERT_LE(end, got + kShortestRoom);
    ASSERT_EQ(std::string_view(got, static_cast<std::size_t>(end - got)),
              std::string_view(want, static_cast<std::size_t>(PutShortest(want, v) - want)))
        << std::hexfloat << v;
    end = PutCornerNumber(got, v);
    ASSERT_EQ(std::string_view(got, static_cast<std::size_t>(end - got)),
              std::string_view(want, static_cast<std::size_t>(PutFixed(want, v, 8, 4) - want)))
        << std::hexfloat << v;
  }
}

TEST(NumberMemo, WritesTheFormattersTexts) { std::thread(WriteThroughTheMemo).join(); }

}  // namespace

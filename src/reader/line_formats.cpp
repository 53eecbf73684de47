// Each line format as its sequence of scanner directives.
#include "reader/line_formats.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "reader/line_masks.h"
#include "reader/scan.h"

void ScanAmbient(std::string_view line, Vec3& colour) {
  Scan s = StartScan(line);
  SkipWord(s);
  SkipWord(s);
  SkipWord(s);
  ReadLabelledTriple(s, colour, 4, 6, 5);  // Red= Green= Blue=
}

void ScanLightColour(std::string_view line, Vec3& colour) {
  Scan s = StartScan(line);
  SkipWord(s);
  SkipWord(s);
  ReadLabelledTriple(s, colour, 4, 6, 5);
}

void ScanName(std::string_view line, std::string& name) {
  Scan s = StartScan(line);
  SkipWord(s);
  SkipWord(s);
  ReadWord(s, name);
}

void ScanPoint(std::string_view line, Vec3& point) {
  Scan s = StartScan(line);
  SkipWord(s);
  ReadLabelledTriple(s, point, 2, 2, 2);  // X: Y: Z:
}

void ScanMeshHeader(std::string_view line, std::int64_t& vertices, std::int64_t& faces) {
  Scan s = StartScan(line);
  SkipWord(s);
  SkipWord(s);
  ReadInt(s, vertices);
  SkipWord(s);
  ReadInt(s, faces);
}

namespace {
// The pieces of the fused scans below. Each takes the position in the line
// and returns the one after what it read, never past the line's end, or
// nullptr where its directive would do anything but the common case: the
// fused scan gives up there, and the chain of directives reads the line.

const char* SkipWhite(const char* p, const char* end) {
  while (p < end && IsWhite(*p)) ++p;
  return p;
}

// "%*s": white space, a word.
const char* TakeWord(const char* p, const char* end) {
  p = SkipWhite(p, end);
  if (p == end) return nullptr;
  while (p < end && !IsWhite(*p)) ++p;
  return p;
}

// "%d" in its common shape: white space, then 1 to 18 digits without a sign,
// which cannot reach the 64-bit limit.
const char* TakeIndex(const char* p, const char* end, std::int64_t& value) {
  p = SkipWhite(p, end);
  std::uint64_t v = 0;
  const char* const after = TakeDigits(p, end, v);
  if (after == p || after - p > 18) return nullptr;
  value = static_cast<std::int64_t>(v);
  return after;
}

// "%*2s" as it reads a label such as "A:": white space, then two characters
// that are not.
const char* TakeLabel(const char* p, const char* end) {
  p = SkipWhite(p, end);
  if (end - p < 2 || IsWhite(p[0]) || IsWhite(p[1])) return nullptr;
  return p + 2;
}

// "%f" by its fast path: white space, then a plain decimal.
const char* TakeCoordinate(const char* p, const char* end, float& value) {
  p = SkipWhite(p, end);
  if (p == end) return nullptr;
  return PlainDecimal(p, end, value);
}
}  // namespace

namespace {
// The masked scans' pieces: each takes a position in the line and returns
// the one after what it read, or -1 where the scan gives up (as the pieces
// above return nullptr). With lines of at most 63 bytes every position is a
// bit of the masks; a position past the line's end is never shifted by.
struct MaskedLine {
  const char* text;
  int size;
  LineMasks masks;
};

// The lowest set bit of x, which is not 0. The masks guarantee one: bit 63
// stands past every line they take.
[[gnu::always_inline]] inline int LowestBit(std::uint64_t x) { return __builtin_ctzll(x); }

// The first byte from `at` on that is not white space; `size` or more if
// none is.
[[gnu::always_inline]] inline int SkipWhite(const MaskedLine& l, int at) {
  return at + LowestBit((~l.masks.white >> at) | (std::uint64_t{1} << 63));
}

// The first white byte from `at` on, or the line's end.
[[gnu::always_inline]] inline int WordEnd(const MaskedLine& l, int at) {
  return at + LowestBit(l.masks.white >> at);
}

// The first byte from `at` on that is no digit, or the line's end.
[[gnu::always_inline]] inline int DigitsEnd(const MaskedLine& l, int at) {
  return at + LowestBit(l.masks.other >> at);
}

constexpr std::uint64_t kZeros = 0x3030303030303030u;

// The value of the `count` (1 to 8) digits at `at`, from the eight bytes
// that begin there, or that end with them where the line ends sooner.
[[gnu::always_inline]] inline std::uint64_t RunValue(const MaskedLine& l, int at, int count) {
  std::uint64_t bytes;
  if (at + 8 <= l.size) {
    std::memcpy(&bytes, l.text + at, sizeof bytes);
    return TopDigitsValue((bytes ^ kZeros) << (64 - 8 * count));
  }
  std::memcpy(&bytes, l.text + at + count - 8, sizeof bytes);
  return TopDigitsValue((bytes ^ kZeros) & (~std::uint64_t{0} << (64 - 8 * count)));
}

// The value of the digits of [first, end): at most nine bytes, one of them
// a point at `point` with a digit on each side. The eight bytes that end at
// `end` are taken with the point taken out: the bytes before it move up one,
// and the byte before the eight comes in at the bottom. Needs end >= 9.
[[gnu::always_inline]] inline std::uint64_t PointedValue(const MaskedLine& l, int first, int point,
                                                         int end) {
  std::uint64_t bytes;
  std::memcpy(&bytes, l.text + end - 8, sizeof bytes);
  const int at = 8 * (point - (end - 8));  // the point's first bit, at most 48
  const std::uint64_t below = bytes & ((std::uint64_t{1} << at) - 1);
  const std::uint64_t joined = (bytes & (~std::uint64_t{0} << (at + 8))) | (below << 8) |
                               static_cast<unsigned char>(l.text[end - 9]);
  const int digits = end - first - 1;
  return TopDigitsValue((joined ^ kZeros) & (~std::uint64_t{0} << (64 - 8 * digits)));
}

constexpr std::uint64_t kPow10Upto8[] = {1,      10,      100,      1000,     10000,
                                         100000, 1000000, 10000000, 100000000};

// "%*s".
[[gnu::always_inline]] inline int Word(const MaskedLine& l, int at) {
  const int p = SkipWhite(l, at);
  return p >= l.size ? -1 : WordEnd(l, p);
}

// "%*2s" as it reads a label: two bytes that are not white space.
[[gnu::always_inline]] inline int Label(const MaskedLine& l, int at) {
  const int p = SkipWhite(l, at);
  if (p >= l.size || ((l.masks.white >> p) & 3) != 0) return -1;
  return p + 2;
}

// "%d" in its common shape: 1 to 8 digits without a sign.
[[gnu::always_inline]] inline int Index(const MaskedLine& l, int at, std::int64_t& value) {
  const int p = SkipWhite(l, at);
  if (p >= l.size) return -1;
  const int end = DigitsEnd(l, p);
  if (static_cast<unsigned>(end - p - 1) > 7) return -1;
  value = static_cast<std::int64_t>(RunValue(l, p, end - p));
  return end;
}

// "%f" by the plain decimal's path (PlainDecimal in scan.h), with at most
// eight digits before the point and eight after it.
[[gnu::always_inline]] inline int Coordinate(const MaskedLine& l, int at, float& value) {
  const int p = SkipWhite(l, at);
  if (p >= l.size) return -1;
  const char sign = l.text[p];
  const int whole = sign == '+' || sign == '-' ? p + 1 : p;
  const int whole_end = DigitsEnd(l, whole);
  int fraction = whole_end, end = whole_end;
  if (whole_end < l.size) {
    const char after = l.text[whole_end];
    if (after == '.') {
      fraction = whole_end + 1;
      end = DigitsEnd(l, fraction);
    } else if (whole_end - whole == 1 && l.text[whole] == '0' && (after | 0x20) == 'x') {
      return -1;  // hexadecimal
    }
  }
  const int whole_digits = whole_end - whole, decimals = end - fraction;
  if (whole_digits + decimals == 0 || whole_digits > 8 || decimals > 8) return -1;
  if (end < l.size && (l.text[end] | 0x20) == 'e') return -1;
  std::uint64_t m;
  if (whole_digits != 0 && decimals != 0 && end - whole <= 9 && end >= 9) {
    m = PointedValue(l, whole, whole_end, end);
  } else {
    m = whole_digits == 0 ? 0 : RunValue(l, whole, whole_digits);
    if (decimals != 0) m = m * kPow10Upto8[decimals] + RunValue(l, fraction, decimals);
  }
  // At most 16 digits and 8 decimals: a value of 0 or from 1e-8 to 1e16,
  // inside the range of normal floats. Only its size and the halfway points
  // are left to check (DecimalValue).
  if (m > (std::uint64_t{1} << 53)) return -1;
  const double d = static_cast<double>(m) / kExactPow10[static_cast<std::size_t>(decimals)];
  if ((std::bit_cast<std::uint64_t>(d) & 0x1fffffff) == 0x10000000) return -1;
  const auto f = static_cast<float>(d);
  value = sign == '-' ? -f : f;
  return end;
}

bool Maskable(std::string_view line) {
  return line.size() >= kMaskedShortest && line.size() <= kMaskedLongest;
}
}  // namespace

bool ScanVertexMasked(std::string_view line, std::int64_t& index, Vec3& point) {
  if (line.size() < kMaskedShortest || line.size() > 2 * kMaskedLongest) return false;
  // A line longer than the masks reach has its first fields read in its
  // first 63 bytes, where each must end before they do, and the others in
  // the 63 bytes that end the line, which must hold all of them.
  const int size = static_cast<int>(line.size());
  const int head_size = std::min(size, static_cast<int>(kMaskedLongest));
  const int tail = size - head_size;
  const MaskedLine head{line.data(), head_size, MaskLine(line.substr(0, head_size))};
  int p;
  std::int64_t i = 0;
  Vec3 v{};
  if ((p = Word(head, 0)) < 0 || (p = Index(head, p, i)) < 0 || (p = Word(head, p)) < 0)
    return false;
  if (tail > 0 && (p >= head_size || p < tail)) return false;
  const MaskedLine l =
      tail == 0 ? head : MaskedLine{line.data() + tail, head_size, MaskLine(line.substr(tail))};
  p -= tail;
  if ((p = Label(l, p)) < 0 || (p = Coordinate(l, p, v.x)) < 0 || (p = Label(l, p)) < 0 ||
      (p = Coordinate(l, p, v.y)) < 0 || (p = Label(l, p)) < 0 || Coordinate(l, p, v.z) < 0)
    return false;
  index = i;
  point = v;
  return true;
}

bool ScanFaceMasked(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
                    std::int64_t& c, std::string_view& material) {
  if (!Maskable(line)) return false;
  const MaskedLine l{line.data(), static_cast<int>(line.size()), MaskLine(line)};
  int p;
  std::int64_t i = 0, ca = 0, cb = 0, cc = 0;
  if ((p = Word(l, 0)) < 0 || (p = Index(l, p, i)) < 0 || (p = Word(l, p)) < 0 ||
      (p = Label(l, p)) < 0 || (p = Index(l, p, ca)) < 0 || (p = Label(l, p)) < 0 ||
      (p = Index(l, p, cb)) < 0 || (p = Label(l, p)) < 0 || (p = Index(l, p, cc)) < 0)
    return false;
  // "%*4s", white space, "%17c": no material text where the line ends first.
  std::string_view text;
  p = SkipWhite(l, p);
  if (p < l.size) {
    p = SkipWhite(l, std::min(WordEnd(l, p), p + 4));
    if (p < l.size) {
      text = std::string_view(l.text + p, static_cast<std::size_t>(std::min(l.size - p, 17)));
    }
  }
  index = i;
  a = ca;
  b = cb;
  c = cc;
  material = text;
  return true;
}

bool ScanVertexFused(std::string_view line, std::int64_t& index, Vec3& point) {
  const char* p = line.data();
  const char* const end = p + line.size();
  std::int64_t i = 0;
  Vec3 v{};
  if ((p = TakeWord(p, end)) == nullptr || (p = TakeIndex(p, end, i)) == nullptr ||
      (p = TakeWord(p, end)) == nullptr || (p = TakeLabel(p, end)) == nullptr ||
      (p = TakeCoordinate(p, end, v.x)) == nullptr || (p = TakeLabel(p, end)) == nullptr ||
      (p = TakeCoordinate(p, end, v.y)) == nullptr || (p = TakeLabel(p, end)) == nullptr ||
      TakeCoordinate(p, end, v.z) == nullptr)
    return false;
  index = i;
  point = v;
  return true;
}

void ScanVertexDirectives(std::string_view line, std::int64_t& index, Vec3& point) {
  Scan s = StartScan(line);
  SkipWord(s);
  ReadInt(s, index);
  SkipWord(s);
  ReadLabelledTriple(s, point, 2, 2, 2);
}

void ScanVertex(std::string_view line, std::int64_t& index, Vec3& point) {
  if (!ScanVertexMasked(line, index, point) && !ScanVertexFused(line, index, point)) {
    ScanVertexDirectives(line, index, point);
  }
}

bool ScanFaceFused(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
                   std::int64_t& c, std::string_view& material) {
  const char* p = line.data();
  const char* const end = p + line.size();
  std::int64_t i = 0, ca = 0, cb = 0, cc = 0;
  if ((p = TakeWord(p, end)) == nullptr || (p = TakeIndex(p, end, i)) == nullptr ||
      (p = TakeWord(p, end)) == nullptr || (p = TakeLabel(p, end)) == nullptr ||
      (p = TakeIndex(p, end, ca)) == nullptr || (p = TakeLabel(p, end)) == nullptr ||
      (p = TakeIndex(p, end, cb)) == nullptr || (p = TakeLabel(p, end)) == nullptr ||
      (p = TakeIndex(p, end, cc)) == nullptr)
    return false;
  index = i;
  a = ca;
  b = cb;
  c = cc;
  // "%*4s", white space, "%17c": no material text where the line ends first.
  material = {};
  p = SkipWhite(p, end);
  if (p == end) return true;
  const char* const word_end = end - p > 4 ? p + 4 : end;
  while (p < word_end && !IsWhite(*p)) ++p;
  p = SkipWhite(p, end);
  if (p < end) material = std::string_view(p, std::min<std::ptrdiff_t>(end - p, 17));
  return true;
}

void ScanFaceDirectives(std::string_view line, std::int64_t& index, std::int64_t& a,
                        std::int64_t& b, std::int64_t& c, std::string_view& material) {
  Scan s = StartScan(line);
  SkipWord(s);
  ReadInt(s, index);
  SkipWord(s);
  SkipWord(s, 2);  // A:
  ReadInt(s, a);
  SkipWord(s, 2);  // B:
  ReadInt(s, b);
  SkipWord(s, 2);  // C:
  ReadInt(s, c);
  SkipWord(s, 4);  // AB:1
  SkipBlanks(s);
  material = {};
  ReadChars(s, 17, material);
}

void ScanFace(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
              std::int64_t& c, std::string_view& material) {
  if (!ScanFaceMasked(line, index, a, b, c, material) &&
      !ScanFaceFused(line, index, a, b, c, material)) {
    ScanFaceDirectives(line, index, a, b, c, material);
  }
}

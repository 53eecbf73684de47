// Each line format as its sequence of scanner directives.
#include "reader/line_formats.h"

#include <algorithm>
#include <cstdint>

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
  if (!ScanVertexFused(line, index, point)) ScanVertexDirectives(line, index, point);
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
  if (!ScanFaceFused(line, index, a, b, c, material)) {
    ScanFaceDirectives(line, index, a, b, c, material);
  }
}

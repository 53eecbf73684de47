// Each line format as its sequence of scanner directives.
#include "reader/line_formats.h"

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

void ScanVertex(std::string_view line, std::int64_t& index, Vec3& point) {
  Scan s = StartScan(line);
  SkipWord(s);
  ReadInt(s, index);
  SkipWord(s);
  ReadLabelledTriple(s, point, 2, 2, 2);
}

void ScanFace(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
              std::int64_t& c, std::string_view& material) {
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

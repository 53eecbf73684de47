// The program's number reading and writing done the straightforward way:
// compiled into the converter instead of the scanner's line formats, the
// number formatter and the cache of vertex texts when it is built with
// SCENECVT_LIBC_REFERENCE, for comparing outputs and speed with the
// program's own code. Every line goes through sscanf and every number
// written through snprintf (the shortest ones through std::to_chars): the
// cache and the memo of number texts here keep nothing.
#include "line_formats_reference.h"
#include "number_reference.h"
#include "reader/line_formats.h"
#include "writer/number.h"
#include "writer/text_cache.h"

char* PutFixed(char* out, float value, int width, int decimals) {
  return number_reference::PutFixed(out, value, width, decimals);
}

char* PutShortest(char* out, float value) { return number_reference::PutShortest(out, value); }

char* PutIndex(char* out, std::uint32_t value) { return number_reference::PutIndex(out, value); }

char* PutListNumber(char* out, float value) { return PutShortest(out, value); }

char* PutCornerNumber(char* out, float value) { return PutFixed(out, value, 8, 4); }

void ScanAmbient(std::string_view line, Vec3& colour) { line_reference::ScanAmbient(line, colour); }

void ScanLightColour(std::string_view line, Vec3& colour) {
  line_reference::ScanLightColour(line, colour);
}

void ScanName(std::string_view line, std::string& name) { line_reference::ScanName(line, name); }

void ScanPoint(std::string_view line, Vec3& point) { line_reference::ScanPoint(line, point); }

void ScanMeshHeader(std::string_view line, std::int64_t& vertices, std::int64_t& faces) {
  line_reference::ScanMeshHeader(line, vertices, faces);
}

void ScanVertex(std::string_view line, std::int64_t& index, Vec3& point) {
  line_reference::ScanVertex(line, index, point);
}

void ScanFace(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
              std::int64_t& c, std::string_view& material) {
  line_reference::ScanFace(line, index, a, b, c, material);
}

void StartCache(TextCache& cache, std::int64_t /*vertices*/) {
  cache.mask = 0;
  cache.vertex.assign(1, -1);
  cache.length.assign(1, 0);
  cache.text.reset();
}

void Remember(TextCache& /*cache*/, std::int32_t /*v*/, std::string_view /*text*/) {}

// The line formats read by the C library's sscanf, one call per line: the
// reference that the program's own scanner must match value for value.
// "%d" is read as a 64-bit "%" SCNd64, which saturates like the scanner.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "run/vec3.h"

namespace line_reference {

// sscanf needs the line with a terminating null; the program's lines are
// views into its read buffer.
inline const char* Terminated(std::string_view line) {
  static thread_local std::string copy;
  copy.assign(line);
  return copy.c_str();
}

inline void ScanAmbient(std::string_view line, Vec3& colour) {
  std::sscanf(Terminated(line), "%*s %*s %*s %*4s %f %*6s %f %*5s %f", &colour.x, &colour.y,
              &colour.z);
}

inline void ScanLightColour(std::string_view line, Vec3& colour) {
  std::sscanf(Terminated(line), "%*s %*s %*4s %f %*6s %f %*5s %f", &colour.x, &colour.y, &colour.z);
}

inline void ScanName(std::string_view line, std::string& name) {
  // A word is never longer than the line: "%s" cannot overflow this.
  static thread_local std::string word;
  word.assign(line.size() + 1, '\0');
  if (std::sscanf(Terminated(line), "%*s %*s %s", word.data()) == 1) name = word.c_str();
}

inline void ScanPoint(std::string_view line, Vec3& point) {
  std::sscanf(Terminated(line), "%*s %*2s %f %*2s %f %*2s %f", &point.x, &point.y, &point.z);
}

inline void ScanMeshHeader(std::string_view line, std::int64_t& vertices, std::int64_t& faces) {
  std::sscanf(Terminated(line), "%*s %*s %" SCNd64 " %*s %" SCNd64, &vertices, &faces);
}

inline void ScanVertex(std::string_view line, std::int64_t& index, Vec3& point) {
  std::sscanf(Terminated(line), "%*s %" SCNd64 " %*s %*2s %f %*2s %f %*2s %f", &index, &point.x,
              &point.y, &point.z);
}

// "%n" just before "%17c" gives where its characters start; it takes all
// that remain there, 17 at most.
inline void ScanFace(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
                     std::int64_t& c, std::string_view& material) {
  static thread_local char chars[17];
  int start = -1;
  const int n = std::sscanf(Terminated(line),
                            "%*s %" SCNd64 " %*s %*2s %" SCNd64 " %*2s %" SCNd64 " %*2s %" SCNd64
                            " %*4s %n%17c",
                            &index, &a, &b, &c, &start, chars);
  material = {};
  if (n == 5) {
    const std::size_t left = line.size() - static_cast<std::size_t>(start);
    material = std::string_view(chars, left < sizeof chars ? left : sizeof chars);
  }
}

}  // namespace line_reference

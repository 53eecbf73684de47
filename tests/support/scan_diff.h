// Differential check of the program's line formats against the C library's
// sscanf, one call per line. Shared by the unit test and the fuzzer.
//
// Both sides start from the same sentinel values; afterwards every variable
// must hold the same thing, which also shows that both stopped at the same
// directive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "line_formats_reference.h"
#include "reader/line_formats.h"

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
inline constexpr std::int64_t kIntSentinel = 0x5eadbeef;
inline constexpr const char* kWordSentinel = "<no word>";  // has a blank

struct Values {
  std::int64_t ints[4];
  Vec3 point;
  std::string word = kWordSentinel;
  std::string chars;  // the material text of a face line; empty when none
};

inline Values Sentinels() {
  Values v;
  for (auto& i : v.ints) i = kIntSentinel;
  for (float* f : {&v.point.x, &v.point.y, &v.point.z}) std::memcpy(f, &kFloatSentinel, sizeof *f);
  return v;
}

// Reads `line` by format `which`, by the program's scanner or by sscanf.
inline Values RunFormat(int which, std::string_view line, bool reference) {
  namespace ref = line_reference;
  Values v = Sentinels();
  std::int64_t* in = v.ints;
  std::string_view material;
  switch (which) {
    case 0:
      reference ? ref::ScanAmbient(line, v.point) : ScanAmbient(line, v.point);
      break;
    case 1:
      reference ? ref::ScanLightColour(line, v.point) : ScanLightColour(line, v.point);
      break;
    case 2:
      reference ? ref::ScanName(line, v.word) : ScanName(line, v.word);
      break;
    case 3:
      reference ? ref::ScanPoint(line, v.point) : ScanPoint(line, v.point);
      break;
    case 4:
      reference ? ref::ScanMeshHeader(line, in[0], in[1]) : ScanMeshHeader(line, in[0], in[1]);
      break;
    case 5:
      reference ? ref::ScanVertex(line, in[0], v.point) : ScanVertex(line, in[0], v.point);
      break;
    default:
      reference ? ref::ScanFace(line, in[0], in[1], in[2], in[3], material)
                : ScanFace(line, in[0], in[1], in[2], in[3], material);
      v.chars.assign(material);
      break;
  }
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
  Values ours = RunFormat(which, {exact.data(), exact.size()}, false);
  Values theirs = RunFormat(which, line, true);

  std::string diff;
  for (int i = 0; i < 4; ++i) {
    if (ours.ints[i] != theirs.ints[i]) {
      diff += " int " + std::to_string(i) + ": " + std::to_string(ours.ints[i]) + " vs " +
              std::to_string(theirs.ints[i]) + ";";
    }
  }
  const float* a[] = {&ours.point.x, &ours.point.y, &ours.point.z};
  const float* b[] = {&theirs.point.x, &theirs.point.y, &theirs.point.z};
  for (int i = 0; i < 3; ++i) {
    if (std::memcmp(a[i], b[i], sizeof(float))) {
      diff +=
          " float " + std::to_string(i) + ": " + ShowFloat(*a[i]) + " vs " + ShowFloat(*b[i]) + ";";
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

// A fused scan of vertex lines or of face lines.
using VertexScan = bool (*)(std::string_view, std::int64_t&, Vec3&);
using FaceScan = bool (*)(std::string_view, std::int64_t&, std::int64_t&, std::int64_t&,
                          std::int64_t&, std::string_view&);

// One fused scan of each kind, named `name`, against the chains of
// directives that it stands in for: where it reads the line, both must store
// the same; where it gives up, it must have stored nothing. Empty when they
// agree. The line is given in a buffer of exactly its size.
inline std::string CompareFusedScans(std::string_view view, const char* name, VertexScan vertex,
                                     FaceScan face) {
  std::string diff;
  const Values untouched = Sentinels();
  Values fused = Sentinels(), chain = Sentinels();
  if (vertex(view, fused.ints[0], fused.point)) {
    ScanVertexDirectives(view, chain.ints[0], chain.point);
    if (fused.ints[0] != chain.ints[0] ||
        std::memcmp(&fused.point, &chain.point, sizeof fused.point) != 0) {
      diff += std::string(name) + " vertex line \"" + Show(view) +
              "\": " + std::to_string(fused.ints[0]) + " " + ShowFloat(fused.point.x) + " " +
              ShowFloat(fused.point.y) + " " + ShowFloat(fused.point.z) + " vs " +
              std::to_string(chain.ints[0]) + " " + ShowFloat(chain.point.x) + " " +
              ShowFloat(chain.point.y) + " " + ShowFloat(chain.point.z) + "\n";
    }
  } else if (fused.ints[0] != kIntSentinel ||
             std::memcmp(&fused.point, &untouched.point, sizeof fused.point) != 0) {
    diff += std::string(name) + " vertex line \"" + Show(view) + "\": gave up but stored values\n";
  }
  fused = Sentinels();
  chain = Sentinels();
  std::string_view fused_text = "<none>", chain_text = "<none>";
  std::int64_t* f = fused.ints;
  std::int64_t* c = chain.ints;
  if (face(view, f[0], f[1], f[2], f[3], fused_text)) {
    ScanFaceDirectives(view, c[0], c[1], c[2], c[3], chain_text);
    if (!std::equal(f, f + 4, c) || fused_text != chain_text) {
      diff += std::string(name) + " face line \"" + Show(view) + "\":";
      for (int i = 0; i < 4; ++i) diff += " " + std::to_string(f[i]);
      diff += " \"" + Show(fused_text) + "\" vs";
      for (int i = 0; i < 4; ++i) diff += " " + std::to_string(c[i]);
      diff += " \"" + Show(chain_text) + "\"\n";
    }
  } else if (!std::all_of(f, f + 4, [](std::int64_t v) { return v == kIntSentinel; }) ||
             fused_text != "<none>") {
    diff += std::string(name) + " face line \"" + Show(view) + "\": gave up but stored values\n";
  }
  return diff;
}

// Both fused scans of each kind, the masked and the walking one, against the
// directives. Empty when they agree.
inline std::string CompareFused(std::string_view line) {
  std::vector<char> exact(line.begin(), line.end());
  const std::string_view view(exact.data(), exact.size());
  return CompareFusedScans(view, "masked", ScanVertexMasked, ScanFaceMasked) +
         CompareFusedScans(view, "fused", ScanVertexFused, ScanFaceFused);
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

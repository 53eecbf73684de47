// What the tests of the binary reader share: the real files of
// tests/corpus/3ds/, small scenes made with write_3ds.h, and the parts of a
// run's texts they look at (the objects of the .txt dump, the messages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "write_3ds.h"

namespace t3ds {

// The real files, as tests/corpus/3ds/ holds them.
inline const std::vector<std::string> kCorpus3ds = {
    "brender-duck.3ds", "brender-fork.3ds", "sr-PASKA2.3ds", "sr-PXLSHIP.3ds", "sr-U2CITY2.prj"};

// The bytes of tests/corpus/3ds/NAME (or of any file below the source tree,
// for a NAME holding a /: "tests/corpus/brender-fork.asc").
std::string CorpusFile(const std::string& name);

// One object of a .txt dump: its name as written (in quotes) and the text
// of its triangles' corners, nine numbers a triangle.
struct Dumped {
  std::string name;
  std::string corners;
};

// The objects of a .txt dump in order. The dump writes each object's name
// line, then its corners, each number followed by a blank and the last with
// no line end: the next name follows on the same line.
std::vector<Dumped> DumpedObjects(const std::string& txt);

// The names of the objects of a .txt dump, in order.
std::vector<std::string> DumpedNames(const std::string& txt);

// The numbers of a text, in order.
std::vector<double> Numbers(const std::string& text);

// A line of a run's messages, "scenecvt: FILE: byte N: KIND: TEXT" or
// "scenecvt: FILE: KIND: TEXT" (offset -1); `kind` is empty for a line of
// neither form.
struct Message {
  std::string line;
  long offset = -1;
  std::string kind;  // "error" or "warning"
  std::string text;
};

std::vector<Message> Messages(const std::string& diag, const std::string& file = "scene.3ds");

// A chunk id as messages write it after "0x": four upper-case hex digits.
std::string IdText(std::uint16_t id);

// Whether `diag` holds an error about the chunk `id` that stands at `offset`:
// "byte OFFSET: error: chunk 0xID".
bool NamesChunk(const std::string& diag, std::size_t offset, std::uint16_t id);

// A named object holding a triangle mesh of the given vertices and faces
// (the faces' edges all visible).
Object MeshObject(const std::string& name, std::vector<Vec3> vertices,
                  std::vector<std::vector<std::uint16_t>> faces);

// A mesh of one triangle of the unit square's corners (0,0,0), (1,0,0) and
// (0,1,0), moved by `at`.
Object TriangleObject(const std::string& name, Vec3 at = {});

// A key of a track at `frame` with the value `value` and no spline values.
Key PlainKey(std::int32_t frame, std::vector<float> value);

// A track of the given keys.
Track TrackOf(std::vector<Key> keys, std::uint16_t flags = 0);

}  // namespace t3ds

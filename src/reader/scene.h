// What the reader keeps for the whole run, from line to line.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "reader/materials.h"
#include "reader/mesh.h"

// The values of the last vertex line and the last face line: a value that a
// line does not supply keeps the one before it.
struct VertexValues {
  std::int64_t index = 0;
  Vec3 point{0, 0, 0};
};
struct FaceValues {
  std::int64_t index = 0, a = 0, b = 0, c = 0;
};

struct Scene {
  Vec3 colour{0, 0, 0};    // light colour, red green blue
  Vec3 position{0, 0, 0};  // camera or light position; after a target line, the direction
  Vec3 target{0, 0, 0};
  std::string object;                              // name of the current named object
  std::unordered_set<std::string> braced_objects;  // object names warned about
  VertexValues vertex;
  FaceValues face;
  long line = 0;  // number of the input line being handled, from 1

  Mesh mesh;
  Bounds bounds;  // starts empty
  Materials materials;
};

enum ReadResult { kReadAll, kReadFailed };

// The line loop: reads every line of run.in and hands it to its handler,
// then reports a mesh that the input left open. kReadFailed after a read
// error, which it has reported.
ReadResult ReadScene(Run& run, Scene& scene);

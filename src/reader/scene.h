// What the reader keeps for the whole run, from line to line: the current
// mesh and its box, the material catalogue, and the values of the last lines.
// The writer reads these structs; only the reader changes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "run/carray.h"
#include "run/vec3.h"

struct Corners {  // vertex indices of a face's corners A, B, C
  std::int32_t a, b, c;
};

// What is known of each face.
enum FaceState : std::uint8_t {
  kNotRead = 0,   // no face line has stored it
  kStored = 1,    // its corners and material are stored
  kMissing = 2,   // its face line named a vertex outside the mesh
  kUnfilled = 3,  // it uses a vertex that no vertex line gave (set at completion)
};

// The current mesh. Its arrays are zeroed memory from calloc: pages that no
// line fills are never touched, so a header that claims millions of entries
// costs nothing until they are read.
struct Mesh {
  // The counts of the last mesh header line; they outlive the arrays.
  std::int64_t vertices = 0;
  std::int64_t faces = 0;

  bool open = false;     // a header has allocated the arrays, the mesh is not yet written
  long header_line = 0;  // input line of that header, for messages
  std::string name;      // how messages call it: mesh "Box", or the mesh of line 9

  CArray<Vec3> coords;
  CArray<Corners> tiplist;             // the "tip list": each face's corner vertices A, B, C
  CArray<std::int32_t> matlist;        // the material list: each face's slot in the table
  CArray<std::uint8_t> vertex_filled;  // 1 once a vertex line has given the vertex
  CArray<std::uint32_t> vertex_line;   // the input line of each vertex given, for messages
  CArray<std::uint8_t> face_state;     // a FaceState per face
  CArray<std::uint32_t> face_line;     // the input line of each face, for messages
};

// An input line as face_line and vertex_line keep it: lines past the 32-bit range are
// all named by its largest value.
inline std::uint32_t FaceLineOf(long line) {
  return line < 0 ? 0 : line > 0xffffffffL ? 0xffffffffu : static_cast<std::uint32_t>(line);
}

// Room for the normals of the current mesh, set aside by its header line (so
// that a mesh too large for memory fails before its first line) and filled by
// the writer when the mesh is written.
struct MeshNormals {
  CArray<Vec3> face_normals;
  CArray<Vec3> vertex_normals;
};

// True when face f is written: stored, and every corner's vertex was given.
inline bool Written(const Mesh& mesh, std::int64_t f) { return mesh.face_state[f] == kStored; }

// The box of every vertex read since it was last emptied. The empty box has
// its minima above and its maxima below any ordinary coordinate, so that the
// first vertex sets both bounds of every axis; both values are exact floats.
inline constexpr float kEmptyMax = -10000000.0f;
inline constexpr float kEmptyMin = 10000000.0f;

struct Bounds {
  float min_x = kEmptyMin, min_y = kEmptyMin, min_z = kEmptyMin;
  float max_x = kEmptyMax, max_y = kEmptyMax, max_z = kEmptyMax;
};

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The material catalogue: every distinct material name of the run, in the
// order of first appearance.
struct Materials {
  std::vector<std::string> material;  // the table: a name's slot is its index
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> slots;
  std::size_t listed = 0;  // internal mode: slots declared in the main output
  // The slots of the last names registered, the latest first: faces repeat
  // a few names (a mesh's edge flags make most of them), and comparing with
  // these is cheaper than hashing. -1 where no name is yet.
  std::int32_t recent[4] = {-1, -1, -1, -1};
};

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
  // Whether a line of a 3D Studio ASCII scene has come yet, and whether the
  // input starts as a binary 3D Studio file does: both for the warning about
  // an input that holds no scene.
  bool scene_line_seen = false;
  bool binary_start = false;

  Mesh mesh;
  MeshNormals normals;
  Bounds bounds;  // starts empty
  Materials materials;
};

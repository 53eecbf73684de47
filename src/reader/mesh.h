// The current mesh, its bounding box, and the handlers of the mesh header,
// vertex and face lines.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "run/carray.h"
#include "run/vec3.h"

struct Run;
struct Scene;

struct Corners {  // vertex indices of a face's corners A, B, C
  std::int32_t a, b, c;
};

// The arrays are zeroed memory from calloc: pages that no line fills are
// never touched, so a header that claims millions of entries costs nothing
// until they are read.

// What is known of each face.
enum FaceState : std::uint8_t {
  kNotRead = 0,   // no face line has stored it
  kStored = 1,    // its corners and material are stored
  kMissing = 2,   // its face line named a vertex outside the mesh
  kUnfilled = 3,  // it uses a vertex that no vertex line gave (set at completion)
};

struct Mesh {
  // The counts of the last mesh header line; they outlive the arrays.
  std::int64_t vertices = 0;
  std::int64_t faces = 0;

  bool open = false;     // a header has allocated the arrays, Process not yet run
  long header_line = 0;  // input line of that header, for messages

  CArray<Vec3> coords;
  CArray<Vec3> face_normals;
  CArray<Vec3> vertex_normals;
  CArray<Corners> tiplist;
  CArray<std::int32_t> matlist;        // index into the material table
  CArray<std::uint8_t> vertex_filled;  // 1 once a vertex line has given the vertex
  CArray<std::uint8_t> face_state;     // a FaceState per face
};

void ReleaseMesh(Mesh& mesh);

// The box of every vertex read since it was last emptied. The empty box has
// its minima above and its maxima below any ordinary coordinate, so that the
// first vertex sets both bounds of every axis; both values are exact floats.
inline constexpr float kEmptyMax = -10000000.0f;
inline constexpr float kEmptyMin = 10000000.0f;

struct Bounds {
  float min_x = kEmptyMin, min_y = kEmptyMin, min_z = kEmptyMin;
  float max_x = kEmptyMax, max_y = kEmptyMax, max_z = kEmptyMax;
};

void EmptyBounds(Bounds& b);

// True when face f is written: stored, and every corner's vertex was given.
inline bool Written(const Mesh& mesh, std::int64_t f) { return mesh.face_state[f] == kStored; }

void MeshHeaderLine(Run& run, Scene& scene, std::string_view line);
void VertexLine(Run& run, Scene& scene, std::string_view line);
void FaceLine(Run& run, Scene& scene, std::string_view line);

// Writes `message` and a line end to the console and ends the program with
// `status`, after writing out what every output holds so far.
[[noreturn]] void Abort(Run& run, const char* message, int status);

#include "reader/mesh.h"

#include <climits>
#include <cstdio>
#include <initializer_list>

#include "reader/line_formats.h"
#include "reader/materials.h"
#include "reader/scene.h"
#include "run/messages.h"
#include "run/run.h"
#include "writer/process.h"

namespace {
// Whether `line` holds one of the words that make a vertex or face line no
// data line. Each holds an "l", which data lines lack: one search for it
// settles nearly every line.
bool HoldsAny(std::string_view line, std::initializer_list<std::string_view> words) {
  if (line.find('l') == std::string_view::npos) return false;
  for (std::string_view word : words) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// Zeroed room for `count` entries. A count outside 0 to INT_MAX fails like an
// allocation that memory cannot satisfy; a count of 0 is a valid empty array.
template <class T>
bool Allocate(CArray<T>& array, std::int64_t count) {
  array.reset();
  if (count < 0 || count > INT_MAX) return false;
  if (count == 0) return true;
  array.reset(static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T))));
  return array != nullptr;
}

bool InRange(std::int64_t index, std::int64_t count) { return index >= 0 && index < count; }

void Widen(float v, float& min, float& max) {
  if (v > max) max = v;
  if (v < min) min = v;
}

// Leaves out the stored faces that use a vertex no vertex line gave, and
// reports every face that will not be written.
void CheckComplete(Run& run, Mesh& mesh) {
  std::int64_t not_read = 0, unfilled = 0;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (mesh.face_state[f] == kNotRead) {
      ++not_read;
    } else if (mesh.face_state[f] == kStored) {
      const Corners& t = mesh.tiplist[f];
      if (!mesh.vertex_filled[t.a] || !mesh.vertex_filled[t.b] || !mesh.vertex_filled[t.c]) {
        mesh.face_state[f] = kUnfilled;
        ++unfilled;
      }
    }
  }
  if (not_read > 0) {
    Warn(run, mesh.header_line, "%lld of the %lld faces of this mesh never came; they are left out",
         static_cast<long long>(not_read), static_cast<long long>(mesh.faces));
  }
  if (unfilled > 0) {
    Warn(run, mesh.header_line,
         "%lld faces of this mesh use a vertex that no vertex line gave; they are left out",
         static_cast<long long>(unfilled));
  }
}

void CompleteMesh(Run& run, Scene& scene) {
  CheckComplete(run, scene.mesh);
  if (run.internal) NewMaterials(run, scene.materials);
  Process(run, scene);
}
}  // namespace

void ReleaseMesh(Mesh& mesh) {
  mesh.coords.reset();
  mesh.vertex_normals.reset();
  mesh.face_normals.reset();
  mesh.tiplist.reset();
  mesh.matlist.reset();
  mesh.vertex_filled.reset();
  mesh.face_state.reset();
  mesh.open = false;
}

void EmptyBounds(Bounds& b) { b = Bounds{}; }

void Abort(Run& run, const char* message, int status) {
  std::fprintf(run.console, "%s\n", message);
  Close(run.out);
  Close(run.ext);
  Close(run.txtdkb);
  std::exit(status);
}

void MeshHeaderLine(Run& run, Scene& scene, std::string_view line) {
  Mesh& mesh = scene.mesh;
  ScanMeshHeader(line, mesh.vertices, mesh.faces);

  if (mesh.open) {
    Warn(run, mesh.header_line,
         "the mesh of this header is not complete when the next header comes on line %ld; it is "
         "not written",
         scene.line);
  }
  ReleaseMesh(mesh);
  // Each flag array shares the fate of the array it belongs to.
  if (!Allocate(mesh.coords, mesh.vertices) || !Allocate(mesh.vertex_filled, mesh.vertices))
    Abort(run, "Insufficient memory for coordinates.", 1);
  if (!Allocate(mesh.face_normals, mesh.faces))
    Abort(run, "Insufficient memory for face normals.", 2);
  if (!Allocate(mesh.vertex_normals, mesh.vertices))
    Abort(run, "Insufficient memory for vertex normals.", 3);
  if (!Allocate(mesh.tiplist, mesh.faces) || !Allocate(mesh.face_state, mesh.faces))
    Abort(run, "Insufficient memory for face list.", 4);
  if (!Allocate(mesh.matlist, mesh.faces)) Abort(run, "Insufficient memory for materials list.", 5);
  mesh.open = true;
  mesh.header_line = scene.line;
}

void VertexLine(Run& run, Scene& scene, std::string_view line) {
  if (HoldsAny(line, {"list:"})) return;
  VertexValues& v = scene.vertex;
  ScanVertex(line, v.index, v.point);

  Mesh& mesh = scene.mesh;
  if (!mesh.open) {
    Warn(run, scene.line, "vertex line outside a mesh; ignored");
    return;
  }
  if (!InRange(v.index, mesh.vertices)) {
    Warn(run, scene.line, "vertex %lld is outside the mesh's %lld vertices; line ignored",
         static_cast<long long>(v.index), static_cast<long long>(mesh.vertices));
    return;
  }
  mesh.coords[v.index] = v.point;
  mesh.vertex_filled[v.index] = 1;
  Bounds& b = scene.bounds;
  Widen(v.point.x, b.min_x, b.max_x);
  Widen(v.point.y, b.min_y, b.max_y);
  Widen(v.point.z, b.min_z, b.max_z);
}

void FaceLine(Run& run, Scene& scene, std::string_view line) {
  if (HoldsAny(line, {"list:", "Fall"})) return;
  FaceValues& f = scene.face;
  std::string_view mtl;  // empty if the line supplies no material text
  ScanFace(line, f.index, f.a, f.b, f.c, mtl);

  Mesh& mesh = scene.mesh;
  if (!mesh.open) {
    Warn(run, scene.line, "face line outside a mesh; ignored");
    return;
  }
  if (!InRange(f.index, mesh.faces)) {
    Warn(run, scene.line, "face %lld is outside the mesh's %lld faces; line ignored",
         static_cast<long long>(f.index), static_cast<long long>(mesh.faces));
    return;
  }
  if (InRange(f.a, mesh.vertices) && InRange(f.b, mesh.vertices) && InRange(f.c, mesh.vertices)) {
    mesh.tiplist[f.index] = Corners{static_cast<std::int32_t>(f.a), static_cast<std::int32_t>(f.b),
                                    static_cast<std::int32_t>(f.c)};
    mesh.face_state[f.index] = kStored;
    mesh.matlist[f.index] = RegisterMaterial(run, scene.line, scene.materials, mtl);
  } else {
    Warn(run, scene.line,
         "face %lld has a corner outside the mesh's %lld vertices (A:%lld B:%lld C:%lld); the "
         "face is left out",
         static_cast<long long>(f.index), static_cast<long long>(mesh.vertices),
         static_cast<long long>(f.a), static_cast<long long>(f.b), static_cast<long long>(f.c));
    mesh.face_state[f.index] = kMissing;
  }
  if (f.index == mesh.faces - 1) CompleteMesh(run, scene);
}

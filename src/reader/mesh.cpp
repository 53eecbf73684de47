#include "reader/mesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "reader/dkb_names.h"
#include "reader/export_lines.h"
#include "reader/line_formats.h"
#include "reader/materials.h"
#include "reader/renderable.h"
#include "run/messages.h"
#include "writer/pov_text.h"
#include "writer/process.h"
#include "writer/scene_text.h"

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

// Zeroed room for `count` entries, counted against what the mesh may take. A
// count outside 0 to INT_MAX fails like an allocation that memory cannot
// satisfy; a count of 0 is a valid empty array. An array that the last mesh
// left, with room for at least `count` entries (`room`), is zeroed and kept.
template <class T>
bool Allocate(CArray<T>& array, std::int64_t count, std::int64_t room, std::size_t& budget) {
  const bool keep = array != nullptr && count > 0 && count <= room;
  if (!keep) array.reset();
  if (count < 0 || count > INT_MAX) return false;
  if (count == 0) return true;
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
  if (bytes > budget) return false;
  budget -= bytes;
  if (keep) {
    std::memset(array.get(), 0, bytes);
    return true;
  }
  array.reset(static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T))));
  return array != nullptr;
}

struct Failure {
  int code;  // 0: none
  const char* message;
};

// The five arrays of a mesh, in the order of their failure codes 1 to 5;
// each flag array shares the fate of the array it belongs to, and so do the
// arrays of the render-ready mode (`ready`) and the POV-Ray output's vertex
// numbering (`pov`).
Failure AllocateArrays(std::size_t budget, Mesh& m, MeshNormals& n, bool ready, bool pov) {
  const std::int64_t v = m.vertex_room, f = m.face_room;
  if (!Allocate(m.coords, m.vertices, v, budget) ||
      !Allocate(m.vertex_filled, m.vertices, v, budget) ||
      !Allocate(m.vertex_line, m.vertices, v, budget))
    return {1, "Insufficient memory for coordinates."};
  if (!Allocate(n.face_normals, m.faces, f, budget))
    return {2, "Insufficient memory for face normals."};
  if (!Allocate(n.vertex_normals, m.vertices, v, budget) ||
      (ready && (!Allocate(n.vertex_groups, m.vertices, v, budget) ||
                 !Allocate(n.vertex_kind, m.vertices, v, budget))) ||
      (pov && !Allocate(n.vertex_place, m.vertices, v, budget)))
    return {3, "Insufficient memory for vertex normals."};
  if (!Allocate(m.tiplist, m.faces, f, budget) || !Allocate(m.face_state, m.faces, f, budget) ||
      !Allocate(m.face_line, m.faces, f, budget) ||
      (ready && !Allocate(m.smoothing, m.faces, f, budget)))
    return {4, "Insufficient memory for face list."};
  if (!Allocate(m.matlist, m.faces, f, budget))
    return {5, "Insufficient memory for materials list."};
  return {0, nullptr};
}

// How messages call a mesh: mesh "Box" after the named object "Box" (a
// name as exports give it, in quotes, stands as it is; any other is quoted
// with its odd characters escaped), or by its header line without one.
std::string MeshName(const std::string& object, long header_line) {
  if (object.empty()) return "the mesh of line " + std::to_string(header_line);
  const bool plain = object.size() >= 2 && object.front() == '"' && object.back() == '"' &&
                     Quoted(object.substr(1, object.size() - 2)).size() == object.size();
  return "mesh " + (plain ? object : Quoted(object));
}

bool InRange(std::int64_t index, std::int64_t count) { return index >= 0 && index < count; }

void Widen(float v, float& min, float& max) {
  if (v > max) max = v;
  if (v < min) min = v;
}

// Leaves out the stored faces that use a vertex no vertex line gave, and
// reports every face that will not be written; counts those that will.
void CheckComplete(Run& run, Mesh& mesh) {
  std::int64_t not_read = 0, unfilled = 0, written = 0;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (mesh.face_state[f] == kNotRead) {
      ++not_read;
    } else if (mesh.face_state[f] == kStored) {
      const Corners& t = mesh.tiplist[f];
      if (!mesh.vertex_filled[t.a] || !mesh.vertex_filled[t.b] || !mesh.vertex_filled[t.c]) {
        mesh.face_state[f] = kUnfilled;
        ++unfilled;
      } else {
        ++written;
      }
    }
  }
  run.triangles += written;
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

// Render-ready: the first face written that no Material: line named brings
// the default material in.
void GiveDefaultMaterial(Run& run, Scene& scene) {
  const Mesh& mesh = scene.mesh;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (Written(mesh, f) && mesh.matlist[f] == kNoMaterial) {
      DefaultMaterial(run, static_cast<long>(mesh.face_line[f]), scene.materials);
      return;
    }
  }
}

// The mesh is written, then released, and the next one starts with an empty
// box. In render-ready mode the faces the renderer would refuse are left out
// first, and the mesh's comment line goes with it.
void CompleteMesh(Run& run, Scene& scene) {
  CheckComplete(run, scene.mesh);
  if (run.render_ready) {
    if (LeaveOutUnrenderable(run, scene)) GiveDefaultMaterial(run, scene);
    if (scene.mesh.written.min_x > scene.mesh.written.max_x) {
      Warn(run, scene.mesh.header_line,
           "no face of this mesh is left to write; the mesh is not written");
      ReleaseMesh(scene);
      scene.bounds = Bounds{};
      return;
    }
    switch (run.format) {
      case kDkb:
        WriteObjectComment(run, scene.mesh.object);
        break;
      case kPov:
        WritePovObjectComment(run, scene.mesh.object);
        break;
    }
  }
  if (run.internal) NewMaterials(run, scene.materials);
  Process(run, scene, scene.normals);
  ReleaseMesh(scene);
  scene.bounds = Bounds{};
}
}  // namespace

void FinishMesh(Run& run, Scene& scene) {
  if (scene.mesh.open) CompleteMesh(run, scene);
}

namespace {
// Arrays kept from one mesh to the next hold at most this many entries: the
// memory they keep is small, and zeroing them costs less than the allocator
// does. Larger ones are freed, and the next come fresh from calloc, whose
// untouched pages cost nothing.
constexpr std::int64_t kKeptEntries = 4096;

void FreeArrays(Scene& scene) {
  Mesh& mesh = scene.mesh;
  mesh.coords.reset();
  scene.normals.vertex_normals.reset();
  scene.normals.face_normals.reset();
  scene.normals.vertex_place.reset();
  mesh.tiplist.reset();
  mesh.matlist.reset();
  mesh.vertex_filled.reset();
  mesh.vertex_line.reset();
  mesh.face_state.reset();
  mesh.face_line.reset();
  mesh.smoothing.reset();
  scene.normals.vertex_groups.reset();
  scene.normals.vertex_kind.reset();
  mesh.vertex_room = mesh.face_room = 0;
}
}  // namespace

void ReleaseMesh(Scene& scene) {
  Mesh& mesh = scene.mesh;
  if (mesh.vertex_room > kKeptEntries || mesh.face_room > kKeptEntries) FreeArrays(scene);
  scene.normals.mixed_groups = {};
  scene.normals.mixed_sums = {};
  scene.normals.sums = {};
  mesh.open = false;
}

void Abort(Run& run, const char* message, int status) {
  std::fprintf(run.console, "%s\n", message);
  run.status = status;
}

void MeshHeaderLine(Run& run, Scene& scene, std::string_view line) {
  Mesh& mesh = scene.mesh;
  // Render-ready: a mesh ends where the next one begins.
  if (run.render_ready) FinishMesh(run, scene);
  if (run.status != 0) return;
  ScanMeshHeader(line, mesh.vertices, mesh.faces);

  if (mesh.open) {
    Warn(run, mesh.header_line,
         "the mesh of this header is not complete when the next header comes on line %ld; it is "
         "not written",
         scene.line);
  }
  ReleaseMesh(scene);
  const Failure failure =
      AllocateArrays(run.memory_limit, mesh, scene.normals, run.render_ready, run.format == kPov);
  if (failure.code != 0) {
    FreeArrays(scene);  // after a failure no array is kept
    ErrorAt(run, scene.line,
            "the arrays of this mesh (%lld vertices, %lld faces) cannot be allocated; the "
            "conversion stops here",
            static_cast<long long>(mesh.vertices), static_cast<long long>(mesh.faces));
    Abort(run, failure.message, failure.code);
    return;
  }
  // Every array now has room for the counts of this header, more where a
  // kept one had it (an empty one has none).
  mesh.vertex_room = mesh.vertices == 0 ? 0 : std::max(mesh.vertex_room, mesh.vertices);
  mesh.face_room = mesh.faces == 0 ? 0 : std::max(mesh.face_room, mesh.faces);
  mesh.open = true;
  mesh.header_line = scene.line;
  mesh.name = MeshName(scene.object, scene.line);
  if (run.render_ready) {
    mesh.object = scene.object;
    mesh.last_face = -1;
  }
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
  mesh.vertex_line[v.index] = FaceLineOf(scene.line);
  if (run.format == kPov && !run.render_ready &&
      !(std::isfinite(v.point.x) && std::isfinite(v.point.y) && std::isfinite(v.point.z))) {
    Warn(run, scene.line,
         "vertex %lld has a coordinate that is not a finite number, which POV-Ray cannot read; it "
         "is written as the nearest float (0 for NaN)",
         static_cast<long long>(v.index));
  }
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
  // Render-ready: the lines after an ignored face line go with it.
  if (!mesh.open) {
    Warn(run, scene.line, "face line outside a mesh; ignored");
    mesh.last_face = kIgnoredFace;
    return;
  }
  if (!InRange(f.index, mesh.faces)) {
    Warn(run, scene.line, "face %lld is outside the mesh's %lld faces; line ignored",
         static_cast<long long>(f.index), static_cast<long long>(mesh.faces));
    mesh.last_face = kIgnoredFace;
    return;
  }
  if (InRange(f.a, mesh.vertices) && InRange(f.b, mesh.vertices) && InRange(f.c, mesh.vertices)) {
    mesh.tiplist[f.index] = Corners{static_cast<std::int32_t>(f.a), static_cast<std::int32_t>(f.b),
                                    static_cast<std::int32_t>(f.c)};
    mesh.face_state[f.index] = kStored;
    mesh.face_line[f.index] = FaceLineOf(scene.line);
    if (run.render_ready) {
      // Its Material: and Smoothing: lines follow, if it has them.
      mesh.matlist[f.index] = kNoMaterial;
      mesh.smoothing[f.index] = 0;
    } else {
      mesh.matlist[f.index] = RegisterMaterial(run, scene.line, scene.materials, mtl);
    }
  } else {
    Warn(run, scene.line,
         "face %lld has a corner outside the mesh's %lld vertices (A:%lld B:%lld C:%lld); the "
         "face is left out",
         static_cast<long long>(f.index), static_cast<long long>(mesh.vertices),
         static_cast<long long>(f.a), static_cast<long long>(f.b), static_cast<long long>(f.c));
    mesh.face_state[f.index] = kMissing;
  }
  if (run.render_ready) {
    mesh.last_face = f.index;
  } else if (f.index == mesh.faces - 1) {
    CompleteMesh(run, scene);
  }
}

namespace {
// The face that a Material: or Smoothing: line describes: the one of the
// last face line, if it is stored. -1 if there is none: after a warning for
// a line that follows no face line, silently after one that was ignored or
// whose face is left out.
std::int64_t DescribedFace(Run& run, const Scene& scene, const char* what) {
  const Mesh& mesh = scene.mesh;
  if (mesh.last_face == kIgnoredFace) return -1;
  if (!mesh.open || mesh.last_face < 0) {
    Warn(run, scene.line, "%s line after no face line of a mesh; ignored", what);
    return -1;
  }
  return mesh.face_state[mesh.last_face] == kStored ? mesh.last_face : -1;
}
}  // namespace

void MaterialLine(Run& run, Scene& scene, std::string_view line) {
  const std::int64_t f = DescribedFace(run, scene, "Material:");
  if (f < 0) return;
  scene.mesh.matlist[f] =
      RegisterNamedMaterial(run, scene.line, scene.materials, MaterialLineName(line));
}

void SmoothingLine(Run& run, Scene& scene, std::string_view line) {
  const std::int64_t f = DescribedFace(run, scene, "Smoothing:");
  if (f < 0) return;
  std::uint32_t groups = 0;
  std::string_view bad;
  if (!ScanSmoothing(line, groups, bad)) {
    Warn(run, scene.line,
         "smoothing group %s is not a number from 1 to 32; it and the groups after it are ignored",
         Quoted(bad).c_str());
  }
  scene.mesh.smoothing[f] = groups;
}

#include "reader/mesh.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <new>

#include "reader/export_lines.h"
#include "reader/line_formats.h"
#include "reader/line_masks.h"
#include "reader/materials.h"
#include "run/messages.h"
#include "scene/catalogue.h"
#include "scene/dkb_names.h"
#include "scene/mesh.h"
#include "writer/output.h"

namespace {
// Whether `line` holds an "l", which every word that makes a vertex or face
// line no data line holds and data lines lack: one look for it settles
// nearly every line, by the masks' loads where the line is short.
[[gnu::always_inline]] inline bool HoldsL(std::string_view line) {
  if (line.size() >= kMaskedShortest && line.size() <= kMaskedLongest) {
    return MaskedLineHolds(line, 'l');
  }
  return line.find('l') != std::string_view::npos;
}

// Whether `line` holds one of those words.
bool HoldsAny(std::string_view line, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (line.find(word) != std::string_view::npos) return true;
  }
  return false;
}

bool InRange(std::int64_t index, std::int64_t count) { return index >= 0 && index < count; }

void Widen(float v, float& min, float& max) {
  if (v > max) max = v;
  if (v < min) min = v;
}

// The mesh is written, then released, and the next one starts with an empty
// box. In render-ready mode the faces the renderer would refuse are left out
// first, and the mesh's comment line goes with it.
void CompleteMesh(Run& run, Scene& scene) {
  CheckComplete(run, scene.mesh);
  if (run.render_ready && !PrepareForRenderer(run, scene)) return;
  WriteMesh(run, scene, scene.normals);
  EndMesh(scene);
}
}  // namespace

namespace {
// The error of a mesh header whose arrays could not be made: a count that no
// mesh can have says so (the console line stays that of the array that
// failed), anything else is memory.
void ReportArrayFailure(Run& run, const Scene& scene) {
  const Mesh& mesh = scene.mesh;
  const bool vertices_wrong = mesh.vertices < 0 || mesh.vertices > kMaxCount;
  const bool faces_wrong = mesh.faces < 0 || mesh.faces > kMaxCount;
  if (vertices_wrong || faces_wrong) {
    const std::int64_t count = vertices_wrong ? mesh.vertices : mesh.faces;
    // A count past 64 bits is read as the 64-bit limit.
    const char* bound = count == std::numeric_limits<std::int64_t>::max()   ? "at least "
                        : count == std::numeric_limits<std::int64_t>::min() ? "at most "
                                                                            : "";
    ErrorAt(
        run, scene.line,
        "the mesh header gives %s%lld %s, %s; the conversion stops here (correct the count in "
        "the header)",
        bound, static_cast<long long>(count), vertices_wrong ? "vertices" : "faces",
        count < 0 ? "but a count cannot be negative" : "more than the 2147483647 a mesh can have");
    return;
  }
  ErrorAt(run, scene.line,
          "the arrays of this mesh (%lld vertices, %lld faces) cannot be allocated; the "
          "conversion stops here",
          static_cast<long long>(mesh.vertices), static_cast<long long>(mesh.faces));
}
}  // namespace

void FinishMesh(Run& run, Scene& scene) {
  if (scene.mesh.open) CompleteMesh(run, scene);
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
  mesh.mapped = false;  // until its Mapped line says so
  const ArrayFailure failure = AllocateMesh(run, scene);
  if (failure.code != 0) {
    ReportArrayFailure(run, scene);
    Abort(run, failure.message, failure.code);
    return;
  }
  mesh.open = true;
  mesh.header_line = scene.line;
  mesh.name = MeshName(scene.object, scene.line);
  if (run.render_ready) {
    mesh.object = scene.object;
    mesh.last_face = -1;
  }
}

void VertexLine(Run& run, Scene& scene, std::string_view line) {
  if (HoldsL(line) && HoldsAny(line, {"list:"})) return;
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
  if (mesh.mapped) {
    UV& uv = mesh.uv[v.index];
    ScanUV(line, uv.u, uv.v);
  }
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
  if (HoldsL(line) && HoldsAny(line, {"list:", "Fall"})) return;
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

void MappedLine(Run& run, Scene& scene) {
  Mesh& mesh = scene.mesh;
  if (!mesh.open || mesh.mapped) {
    if (!mesh.open) Warn(run, scene.line, "Mapped line outside a mesh; ignored");
    return;
  }
  mesh.uv.reset(static_cast<UV*>(std::calloc(static_cast<std::size_t>(mesh.vertices), sizeof(UV))));
  // As for a name too large for the memory there, the run ends as out of
  // memory, with what was written.
  if (mesh.uv == nullptr && mesh.vertices > 0) throw std::bad_alloc();
  mesh.mapped = true;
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

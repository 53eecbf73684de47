#include "binary/mesh3ds.h"

#include <cmath>
#include <cstdio>

#include "run/messages.h"
#include "scene/catalogue.h"
#include "scene/mesh.h"

namespace {
enum : std::uint16_t { kFaceMaterials = 0x4130, kSmoothing = 0x4150 };

// The count at the head of a list chunk of `size`-byte items, cut to the
// items the chunk holds (a damaged count is reported).
std::int64_t ListCount(Run& run, Source& src, const Chunk& chunk, Cursor& cur, std::size_t size,
                       const char* items) {
  if (chunk.id == 0) return 0;
  const std::uint16_t count = TakeU16(cur);
  if (!cur.ok) {
    Damage(run, src, chunk.at, chunk.id, "ends before its count of %s; it holds none", items);
    return 0;
  }
  if (Holds(cur, count, size)) return count;
  const std::int64_t held = static_cast<std::int64_t>((cur.end - cur.at) / size);
  Damage(run, src, chunk.at, chunk.id,
         "counts %u %s but holds room for %lld; the %lld it holds are kept", count, items,
         static_cast<long long>(held), static_cast<long long>(held));
  return held;
}

// Whether `place` leaves every point where it is, but for the rounding of
// its own arithmetic: the keyframer then gives back the editor's placement,
// and the editor's points stand as they are. That rounding grows with the
// size of the mesh (its largest coordinate), not of each coordinate: a
// point near 0 of a large mesh moves by as much as its far points do.
bool KeepsPoints(Cursor cur, std::int64_t count, const Affine& place) {
  float size = 1.0f;
  Cursor first = cur;
  for (std::int64_t v = 0; v < count; ++v) {
    const Vec3 p = TakeVec3(first);
    for (float c : {p.x, p.y, p.z}) {
      if (std::fabs(c) > size) size = std::fabs(c);
    }
  }
  for (std::int64_t v = 0; v < count; ++v) {
    const Vec3 p = TakeVec3(cur), q = Apply(place, p);
    const float a[3] = {p.x, p.y, p.z}, b[3] = {q.x, q.y, q.z};
    for (int d = 0; d < 3; ++d) {
      if (!(std::fabs(a[d] - b[d]) <= 1e-5f * size)) return false;
    }
  }
  return true;
}

void ReadVertices(Mesh& mesh, Cursor cur, const Affine& place, bool exact) {
  exact = exact || KeepsPoints(cur, mesh.vertices, place);
  for (std::int64_t v = 0; v < mesh.vertices; ++v) {
    const std::size_t at = cur.at;
    const Vec3 p = TakeVec3(cur);
    mesh.coords[v] = exact ? p : Apply(place, p);
    mesh.vertex_filled[v] = 1;
    mesh.vertex_line[v] = static_cast<std::uint32_t>(at);
  }
}

// The faces and the chunks inside their list: each face's corners, its
// material and its smoothing groups.
void ReadFaces(Run& run, Source& src, Scene& scene, const Chunk& faces, Cursor cur) {
  Mesh& mesh = scene.mesh;
  std::int64_t outside = 0, first = -1;
  std::size_t first_at = 0;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    const std::size_t at = cur.at;
    const std::int32_t a = TakeU16(cur), b = TakeU16(cur), c = TakeU16(cur);
    TakeU16(cur);  // the edges' visibility and mapping flags
    mesh.face_line[f] = static_cast<std::uint32_t>(at);
    mesh.matlist[f] = kNoMaterial;
    if (a >= mesh.vertices || b >= mesh.vertices || c >= mesh.vertices) {
      mesh.face_state[f] = kMissing;
      if (outside++ == 0) {
        first = f;
        first_at = at;
      }
      continue;
    }
    mesh.tiplist[f] = Corners{a, b, c};
    mesh.face_state[f] = kStored;
  }
  if (outside > 0) {
    Damage(run, src, first_at, faces.id,
           "face %lld names a vertex outside the mesh's %lld vertices; it and %lld more such faces "
           "are left out",
           static_cast<long long>(first), static_cast<long long>(mesh.vertices),
           static_cast<long long>(outside - 1));
  }
  Children walk = ChildrenOf(faces, cur.at);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    Cursor inside = CursorOf(src, c);
    if (c.id == kFaceMaterials) {
      std::string name;
      if (!TakeName(inside, name)) {
        Damage(run, src, c.at, c.id, "holds a material name without its NUL; it is left out");
        continue;
      }
      const std::int64_t count = ListCount(run, src, c, inside, 2, "faces");
      if (count == 0) continue;
      const std::int32_t slot =
          RegisterNamedMaterial(run, static_cast<long>(c.at), scene.materials, name);
      bool reported = false;
      for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = inside.at;
        const std::uint16_t f = TakeU16(inside);
        if (f < mesh.faces) {
          mesh.matlist[f] = slot;
        } else if (!reported) {
          Damage(run, src, at, c.id,
                 "names face %u of a mesh of %lld faces; such face numbers are passed over", f,
                 static_cast<long long>(mesh.faces));
          reported = true;
        }
      }
    } else if (c.id == kSmoothing && run.render_ready) {
      std::int64_t count = mesh.faces;
      if (!Holds(inside, static_cast<std::uint64_t>(count), 4)) {
        count = static_cast<std::int64_t>((inside.end - inside.at) / 4);
        Damage(run, src, c.at, c.id,
               "holds the groups of %lld of the mesh's %lld faces; the others are flat",
               static_cast<long long>(count), static_cast<long long>(mesh.faces));
      }
      for (std::int64_t f = 0; f < count; ++f) mesh.smoothing[f] = TakeU32(inside);
    }
  }
}

void ReadMapping(Run& run, Mesh& mesh, const Chunk& uv, Cursor cur, std::int64_t count) {
  if (count != mesh.vertices) {
    Warn(run, static_cast<long>(uv.at),
         "%lld texture coordinates for %lld vertices; the vertices without them get (0, 0)",
         static_cast<long long>(count), static_cast<long long>(mesh.vertices));
  }
  for (std::int64_t v = 0; v < count && v < mesh.vertices; ++v) {
    const float u = TakeFloat(cur), w = TakeFloat(cur);
    mesh.uv[v] = UV{u, w};
  }
}
}  // namespace

bool FillMesh(Run& run, Source& src, Scene& scene, const EditorMesh& m, const Affine& place,
              bool exact, const std::string& object) {
  Mesh& mesh = scene.mesh;
  Cursor vertices = CursorOf(src, m.vertices), faces = CursorOf(src, m.faces),
         uv = CursorOf(src, m.uv);
  mesh.vertices = ListCount(run, src, m.vertices, vertices, 12, "vertices");
  mesh.faces = ListCount(run, src, m.faces, faces, 8, "faces");
  const std::int64_t uvs = ListCount(run, src, m.uv, uv, 8, "texture coordinates");
  mesh.mapped = uvs > 0;
  ReleaseMesh(scene);
  const ArrayFailure failure = AllocateMesh(run, scene);
  if (failure.code != 0) {
    ErrorAt(run, static_cast<long>(m.at),
            "the arrays of this mesh (%lld vertices, %lld faces) cannot be allocated; the "
            "conversion stops here",
            static_cast<long long>(mesh.vertices), static_cast<long long>(mesh.faces));
    std::fprintf(run.console, "%s\n", failure.message);
    run.status = failure.code;
    return false;
  }
  mesh.open = true;
  mesh.header_line = static_cast<long>(m.at);
  mesh.object = object;
  mesh.name = MeshName(object, mesh.header_line);
  mesh.last_face = -1;
  ReadVertices(mesh, vertices, place, exact);
  ReadFaces(run, src, scene, m.faces, faces);
  if (mesh.mapped) ReadMapping(run, mesh, m.uv, uv, uvs);
  return true;
}

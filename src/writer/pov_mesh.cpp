#include "writer/pov_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "writer/chunks.h"
#include "writer/normals.h"
#include "writer/number.h"

namespace {
// Written for a normal that cannot be used where nothing better is known:
// a face without a normal has no area, and POV-Ray leaves it out.
constexpr Vec3 kStandIn{0, 0, 1};

bool Usable(const Vec3& n) {
  return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) &&
         (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f);
}

const Vec3& UsableOr(const Vec3& n) { return Usable(n) ? n : kStandIn; }

// The entry of vertex v in the normal list: its normal where corners can
// share it. In render-ready mode only a vertex whose smoothed faces have one
// set of groups has a normal of its own; the others' hold a partial sum.
const Vec3& VertexEntry(const Run& run, const MeshNormals& normals, std::int32_t v) {
  if (run.render_ready && normals.vertex_kind[v] != kOneGroup) return kStandIn;
  return UsableOr(normals.vertex_normals[v]);
}

// The same bits: a normal written once serves every corner that has it.
bool Same(const Vec3& a, const Vec3& b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// How the three corners of a face get their normals: a corner that shares
// its vertex's normal points at the vertex's entry of the normal list;
// every other corner has a normal of its own, and the face lists each of
// those once, in `own`.
struct FaceNormals {
  bool shares[3];
  int own_index[3];  // for a corner that does not share: its normal in `own`
  Vec3 own[3];
  int owns = 0;
};

// A corner shares its vertex's normal where the DKB output writes that one:
// always in the default mode, in render-ready mode where the smoothing groups
// let it (SharesVertexNormal). A normal that cannot be used (zero, not a
// number), which POV-Ray would replace with <1,0,0>, is never shared: such
// a corner takes the face's own normal, as does every corner in render-ready
// mode that does not share (CornerNormal).
FaceNormals NormalsOf(const Run& run, const Mesh& mesh, const MeshNormals& normals,
                      std::int64_t f) {
  FaceNormals n;
  const Corners& t = mesh.tiplist[f];
  const std::int32_t corners[3] = {t.a, t.b, t.c};
  for (int k = 0; k < 3; ++k) {
    const std::int32_t v = corners[k];
    const bool ready = run.render_ready;
    // The groups first: a flat face's corners never share, and its vertices'
    // normals are then not looked at.
    n.shares[k] =
        (!ready || SharesVertexNormal(mesh, normals, f, v)) && Usable(normals.vertex_normals[v]);
    if (n.shares[k]) continue;
    const Vec3 own = UsableOr(ready ? CornerNormal(mesh, normals, f, v) : normals.face_normals[f]);
    int i = 0;
    while (i < n.owns && !Same(n.own[i], own)) ++i;
    if (i == n.owns) n.own[n.owns++] = own;
    n.own_index[k] = i;
  }
  return n;
}

// A face's FaceNormals without the normals: what the normal indices need,
// in 11 bits, so that the faces are not looked at a third time.
std::uint16_t Pack(const FaceNormals& n) {
  unsigned code = static_cast<unsigned>(n.owns) << 9;
  for (int k = 0; k < 3; ++k) {
    code |= n.shares[k] ? 1u << k : static_cast<unsigned>(n.own_index[k]) << (3 + 2 * k);
  }
  return static_cast<std::uint16_t>(code);
}

bool Shares(std::uint16_t code, int k) { return (code >> k & 1) != 0; }
int OwnIndex(std::uint16_t code, int k) { return code >> (3 + 2 * k) & 3; }
int Owns(std::uint16_t code) { return code >> 9; }

// About 300 KB of text a chunk of a long list, put on two threads: a line
// is near 30 bytes.
constexpr std::int64_t kChunkLines = 8192;

NoState None() { return {}; }

// What the mesh2 lists.
struct Counts {
  std::int64_t vertices = 0;  // the vertices that written faces use
  std::int64_t faces = 0;     // the written faces
  std::int64_t own = 0;       // the normals of the corners that do not share their vertex's
};

// Numbers the vertices that written faces use, in the order of their
// indices, into `place` (from 1), and counts what the mesh2 lists. Written
// faces use given vertices only, so no other entry of `place` is read. In
// the default mode the faces are looked at for a corner with a normal of
// its own only where a vertex normal cannot be used, which is rare; where
// they are, `codes` gets each written face's packed FaceNormals, and for a
// small mesh `kept` gets the own normals, in the order the list has them: a
// corner's normal at a vertex of several sets of groups costs a walk over
// its sums, which a large mesh takes again rather than keep them all.
constexpr std::int64_t kKeptNormalsFaces = 4096;

Counts NumberVertices(const Run& run, const Mesh& mesh, const MeshNormals& normals,
                      std::int32_t* place, std::vector<std::uint16_t>& codes,
                      std::vector<Vec3>& kept) {
  Counts n;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    place[t.a] = place[t.b] = place[t.c] = 1;
    ++n.faces;
  }
  bool own = run.render_ready;
  for (std::int64_t v = 0; v < mesh.vertices; ++v) {
    if (!mesh.vertex_filled[v] || place[v] == 0) continue;
    place[v] = static_cast<std::int32_t>(++n.vertices);
    if (!Usable(normals.vertex_normals[v])) own = true;
  }
  if (!own) return n;
  codes.resize(static_cast<std::size_t>(mesh.faces));
  const bool keep = mesh.faces <= kKeptNormalsFaces;
  const auto pack = [&](std::int64_t begin, std::int64_t end) {
    std::int64_t owns = 0;
    for (std::int64_t f = begin; f < end; ++f) {
      if (!Written(mesh, f)) continue;
      const FaceNormals fn = NormalsOf(run, mesh, normals, f);
      owns += fn.owns;
      codes[static_cast<std::size_t>(f)] = Pack(fn);
      if (keep) kept.insert(kept.end(), fn.own, fn.own + fn.owns);
    }
    return owns;
  };
  // Kept in order, on this thread alone.
  n.own = keep ? pack(0, mesh.faces) : SumInHalves(run, mesh.faces, kChunkLines, pack);
  return n;
}

// The material slot of face f: in render-ready mode a face that no
// Material: line names has the default material.
std::size_t SlotOf(const Mesh& mesh, const Materials& m, std::int64_t f) {
  const std::int32_t slot = mesh.matlist[f] == kNoMaterial ? m.default_slot : mesh.matlist[f];
  return static_cast<std::size_t>(slot);
}

// The material slots the written faces use, in slot order; `local` (-1 for
// every slot, see MeshNormals::texture_place) gets each used slot's index in
// that list. Looks at the mesh's faces only: a scene of many small meshes
// does not go over the whole table at each.
std::vector<std::int32_t> UsedMaterials(const Mesh& mesh, const Materials& m,
                                        std::vector<std::int32_t>& local) {
  local.resize(m.material.size(), -1);
  std::vector<std::int32_t> used;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const std::size_t slot = SlotOf(mesh, m, f);
    if (local[slot] >= 0) continue;
    local[slot] = 0;
    used.push_back(static_cast<std::int32_t>(slot));
  }
  std::sort(used.begin(), used.end());
  for (std::size_t i = 0; i < used.size(); ++i) {
    local[static_cast<std::size_t>(used[i])] = static_cast<std::int32_t>(i);
  }
  return used;
}

void PutCount(Stream& out, const char* list, std::int64_t count) {
  Put(out, "  ");
  Put(out, list);
  Put(out, " {\n    ");
  PutIndex(out, static_cast<std::uint32_t>(count));
  Put(out, ",\n");
}

// The longest line of a list: four blanks, three numbers (and a texture
// index) with the brackets, commas and blanks between, and the line end.
constexpr std::size_t kLineRoom = 4 * kShortestRoom + 16;

char* Append(char* at, const char* text, std::size_t size) {
  std::memcpy(at, text, size);
  return at + size;
}

// A line of a list is put together where it goes: in the stream's buffer,
// or, where that is too small to hold it in one piece, in `spare`.
char* LineStart(Stream& out, char* spare) {
  return Reserve(out, kLineRoom) ? out.buffer.get() + out.used : spare;
}

void LineEnd(Stream& out, char* spare, char* start, char* end) {
  if (start == spare) {
    Put(out, std::string_view(start, static_cast<std::size_t>(end - start)));
  } else {
    out.used += static_cast<std::size_t>(end - start);
  }
}

// "    <x,y,z>,\n": one vector of a list, put together in one piece.
void PutItem(Stream& out, const Vec3& v) {
  char spare[kLineRoom];
  char* const line = LineStart(out, spare);
  char* p = Append(line, "    <", 5);
  p = PutListNumber(p, v.x);
  *p++ = ',';
  p = PutListNumber(p, v.y);
  *p++ = ',';
  p = PutListNumber(p, v.z);
  p = Append(p, ">,\n", 3);
  LineEnd(out, spare, line, p);
}

// "    <a,b,c>,\n", or with a texture index "    <a,b,c>, t,\n": one line of
// an index list, put together in one piece.
void PutTriple(Stream& out, std::int64_t a, std::int64_t b, std::int64_t c,
               std::int64_t texture = -1) {
  char spare[kLineRoom];
  char* const line = LineStart(out, spare);
  char* p = Append(line, "    <", 5);
  p = PutIndex(p, static_cast<std::uint32_t>(a));
  *p++ = ',';
  p = PutIndex(p, static_cast<std::uint32_t>(b));
  *p++ = ',';
  p = PutIndex(p, static_cast<std::uint32_t>(c));
  *p++ = '>';
  if (texture >= 0) {
    p = Append(p, ", ", 2);
    p = PutIndex(p, static_cast<std::uint32_t>(texture));
  }
  p = Append(p, ",\n", 2);
  LineEnd(out, spare, line, p);
}

// The vertex list, then the normal list: each used vertex's normal (a
// stand-in where no corner can share it), then the normals of the corners
// that have their own, face by face.
void PutVectors(const Run& run, Stream& out, const Mesh& mesh, const MeshNormals& normals,
                const Counts& n, const std::vector<std::uint16_t>& codes,
                const std::vector<Vec3>& kept) {
  const std::int32_t* place = normals.vertex_place.get();
  const auto used = [&](std::int64_t v) { return mesh.vertex_filled[v] && place[v] != 0; };
  const auto points = [&](Stream& s, NoState&, std::int64_t begin, std::int64_t end) {
    for (std::int64_t v = begin; v < end; ++v) {
      if (used(v)) PutItem(s, mesh.coords[v]);
    }
  };
  const auto vertex_normals = [&](Stream& s, NoState&, std::int64_t begin, std::int64_t end) {
    for (std::int64_t v = begin; v < end; ++v) {
      if (used(v)) PutItem(s, VertexEntry(run, normals, static_cast<std::int32_t>(v)));
    }
  };
  const auto own_normals = [&](Stream& s, NoState&, std::int64_t begin, std::int64_t end) {
    for (std::int64_t f = begin; f < end; ++f) {
      if (!Written(mesh, f) || Owns(codes[static_cast<std::size_t>(f)]) == 0) continue;
      const FaceNormals fn = NormalsOf(run, mesh, normals, f);
      for (int i = 0; i < fn.owns; ++i) PutItem(s, fn.own[i]);
    }
  };
  PutCount(out, "vertex_vectors", n.vertices);
  PutInChunks(run, out, mesh.vertices, kChunkLines, None, points);
  Put(out, "  }\n");
  PutCount(out, "normal_vectors", n.vertices + n.own);
  PutInChunks(run, out, mesh.vertices, kChunkLines, None, vertex_normals);
  if (!kept.empty()) {
    for (const Vec3& normal : kept) PutItem(out, normal);
  } else if (n.own != 0) {
    PutInChunks(run, out, mesh.faces, kChunkLines, None, own_normals);
  }
  Put(out, "  }\n");
}

// The identifier of a material's texture: on a mesh with texture
// coordinates, the one with its image where it has one.
const std::string& TextureOf(const Materials& m, std::int32_t slot, bool mapped) {
  const auto i = static_cast<std::size_t>(slot);
  if (mapped && i < m.pov_map_identifier.size() && !m.pov_map_identifier[i].empty()) {
    return m.pov_map_identifier[i];
  }
  return m.pov_identifier[i];
}

void PutTextureList(Stream& out, const Materials& m, const std::vector<std::int32_t>& used,
                    bool mapped) {
  PutCount(out, "texture_list", static_cast<std::int64_t>(used.size()));
  for (std::int32_t slot : used) {
    Put(out, "    texture { ");
    Put(out, TextureOf(m, slot, mapped));
    Put(out, " }\n");
  }
  Put(out, "  }\n");
}

// Render-ready: the texture coordinates of the used vertices, in the order
// of the vertex list; the faces' indices serve them too.
void PutUVs(Stream& out, const Mesh& mesh, const std::int32_t* place, std::int64_t count) {
  PutCount(out, "uv_vectors", count);
  for (std::int64_t v = 0; v < mesh.vertices; ++v) {
    if (!mesh.vertex_filled[v] || place[v] == 0) continue;
    Put(out, "    <");
    PutShortest(out, mesh.uv[v].u);
    Put(out, ",");
    PutShortest(out, mesh.uv[v].v);
    Put(out, ">,\n");
  }
  Put(out, "  }\n");
}

// The faces, each with its texture's index when there are several.
void PutFaces(const Run& run, Stream& out, const Scene& scene, const std::int32_t* place,
              const Counts& n, const std::vector<std::int32_t>* local) {
  const Mesh& mesh = scene.mesh;
  const auto faces = [&](Stream& s, NoState&, std::int64_t begin, std::int64_t end) {
    for (std::int64_t f = begin; f < end; ++f) {
      if (!Written(mesh, f)) continue;
      const Corners& t = mesh.tiplist[f];
      const std::int64_t texture =
          local != nullptr ? (*local)[SlotOf(mesh, scene.materials, f)] : std::int64_t{-1};
      PutTriple(s, place[t.a] - 1, place[t.b] - 1, place[t.c] - 1, texture);
    }
  };
  PutCount(out, "face_indices", n.faces);
  PutInChunks(run, out, mesh.faces, kChunkLines, None, faces);
  Put(out, "  }\n");
}

// A thread's place in the normal indices: the index of the first own
// normal of face `face`.
struct IndexState {
  std::int64_t face = 0;
  std::int64_t next = 0;
};

// Where a corner has a normal of its own: the normal of each corner of
// every face, its vertex's or its own.
void PutNormalIndices(const Run& run, Stream& out, const Mesh& mesh, const MeshNormals& normals,
                      const Counts& n, const std::vector<std::uint16_t>& codes) {
  const std::int32_t* place = normals.vertex_place.get();
  const auto owns = [&](std::int64_t f) {
    return Written(mesh, f) ? Owns(codes[static_cast<std::size_t>(f)]) : 0;
  };
  const auto start = [&] { return IndexState{0, n.vertices}; };
  const auto indices = [&](Stream& s, IndexState& at, std::int64_t begin, std::int64_t end) {
    for (; at.face < begin; ++at.face) at.next += owns(at.face);  // the other thread's faces
    for (; at.face < end; ++at.face) {
      const std::int64_t f = at.face;
      if (!Written(mesh, f)) continue;
      const Corners& t = mesh.tiplist[f];
      const std::int32_t corners[3] = {t.a, t.b, t.c};
      const std::uint16_t code = codes[static_cast<std::size_t>(f)];
      std::int64_t index[3];
      for (int k = 0; k < 3; ++k) {
        index[k] =
            Shares(code, k) ? std::int64_t{place[corners[k]] - 1} : at.next + OwnIndex(code, k);
      }
      at.next += Owns(code);
      PutTriple(s, index[0], index[1], index[2]);
    }
  };
  PutCount(out, "normal_indices", n.faces);
  PutInChunks(run, out, mesh.faces, kChunkLines, start, indices);
  Put(out, "  }\n");
}
}  // namespace

void WriteMesh2(Run& run, const Scene& scene, MeshNormals& normals) {
  const Mesh& mesh = scene.mesh;
  Stream& out = run.out;
  std::vector<std::uint16_t> codes;  // per face, where a corner may have a normal of its own
  std::vector<Vec3> kept;            // a small mesh's own normals
  const Counts n = NumberVertices(run, mesh, normals, normals.vertex_place.get(), codes, kept);
  if (n.faces == 0) {
    Put(out, "// no face of this mesh is written: no mesh2\n\n");
    return;
  }
  std::vector<std::int32_t>& local = normals.texture_place;
  const std::vector<std::int32_t> used = UsedMaterials(mesh, scene.materials, local);
  const bool one_texture = used.size() == 1;
  const bool mapped = run.render_ready && mesh.mapped;
  Put(out, "mesh2 {\n");
  PutVectors(run, out, mesh, normals, n, codes, kept);
  if (mapped) PutUVs(out, mesh, normals.vertex_place.get(), n.vertices);
  if (!one_texture) PutTextureList(out, scene.materials, used, mapped);
  PutFaces(run, out, scene, normals.vertex_place.get(), n, one_texture ? nullptr : &local);
  for (std::int32_t slot : used) local[static_cast<std::size_t>(slot)] = -1;
  if (n.own != 0) PutNormalIndices(run, out, mesh, normals, n, codes);
  if (one_texture) {
    Put(out, "  texture { ");
    Put(out, TextureOf(scene.materials, used[0], mapped));
    Put(out, " }\n");
  }
  Put(out, "}\n\n");
}

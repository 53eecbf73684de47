#include "writer/normals.h"

#include <cstdio>

#include "run/messages.h"

// Every difference, product and sum below is a float operation, rounded to
// single precision on its own (the build forbids contraction into FMA).

namespace {
// The raw normal (A - B) x (A - C) of a face with corners A, B, C: it points
// to the side from which A, B, C run counter-clockwise, and its length is
// twice the face's area.
Vec3 FaceNorm(const Vec3& a, const Vec3& b, const Vec3& c) {
  float ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
  float vx = a.x - c.x, vy = a.y - c.y, vz = a.z - c.z;
  return Vec3{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}
}  // namespace

void ComputeNormals(Run& run, const Mesh& mesh, MeshNormals& normals) {
  const Vec3* coords = mesh.coords.get();
  Vec3* face_normals = normals.face_normals.get();
  Vec3* vertex_normals = normals.vertex_normals.get();

  if (run.debug) std::fputs("face normals\n", run.console);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    face_normals[f] = FaceNorm(coords[t.a], coords[t.b], coords[t.c]);
  }

  if (run.debug) std::fputs("unit vector1\n", run.console);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (Written(mesh, f) && !Normalise(face_normals[f])) {
      Say(run, "Face expected; vector encountered\n");
      Warn(run, mesh.face_line[f],
           "face %lld of %s has no area, so it has no normal (\"Face expected; vector "
           "encountered\")",
           static_cast<long long>(f), mesh.name.c_str());
    }
  }

  // The vertex normals start at zero: the array came zeroed from calloc and
  // nothing has written it since.
  if (run.debug) std::fputs("average face normals\n", run.console);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Vec3& n = face_normals[f];
    for (std::int32_t v : {mesh.tiplist[f].a, mesh.tiplist[f].b, mesh.tiplist[f].c}) {
      vertex_normals[v].x = vertex_normals[v].x + n.x;
      vertex_normals[v].y = vertex_normals[v].y + n.y;
      vertex_normals[v].z = vertex_normals[v].z + n.z;
    }
  }

  if (run.debug) std::fputs("normalize #2\n", run.console);
  for (std::int64_t v = 0; v < mesh.vertices; ++v) {
    if (mesh.vertex_filled[v] && !Normalise(vertex_normals[v])) {
      Say(run, "Normals all cancel (?)\n");
      Warn(run, mesh.vertex_line[v],
           "vertex %lld of %s has the zero normal: no face written uses it, or the normals of "
           "its faces cancel (\"Normals all cancel (?)\")",
           static_cast<long long>(v), mesh.name.c_str());
    }
  }
}

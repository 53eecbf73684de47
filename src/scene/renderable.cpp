#include "scene/renderable.h"

#include <cmath>

#include "run/messages.h"
#include "scene/as_written.h"

namespace {
// Below 1e30 a coordinate takes at most 31 digits before its point: with
// sign, point and six decimals the longest text is 39 characters, even for a
// point a few times further out.
constexpr float kLargest = 1e30f;

bool Printable(float v) { return std::isfinite(v) && std::fabs(v) < kLargest; }

// The first corner of face f whose point the renderer cannot read; -1 if none.
std::int32_t Unprintable(const Mesh& mesh, std::int64_t f) {
  const Corners& t = mesh.tiplist[f];
  for (std::int32_t v : {t.a, t.b, t.c}) {
    if (!Printable(mesh.coords[v])) return v;
  }
  return -1;
}

// Whether the triangle is plainly not degenerate as written, far cheaper
// than reading back nine numbers. Writing moves each coordinate by at most
// half a unit of its last decimal, so each edge vector moves by at most one
// unit per component, e = sqrt(3) units in length, and the normal
// (A - B) x (C - B) by at most (|u| + |v| + e) e. A normal longer than that
// plus the renderer's limit, with room for the rounding of this computation
// (a few units in the last place of |u| |v|), cannot come out degenerate.
// |u| and |v| are bounded by the sums of their components' magnitudes.
bool PlainlyNotDegenerate(const Vec3& a, const Vec3& b, const Vec3& c, double e) {
  const double ux = static_cast<double>(a.x) - b.x, uy = static_cast<double>(a.y) - b.y;
  const double uz = static_cast<double>(a.z) - b.z, vx = static_cast<double>(c.x) - b.x;
  const double vy = static_cast<double>(c.y) - b.y, vz = static_cast<double>(c.z) - b.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double u = std::fabs(ux) + std::fabs(uy) + std::fabs(uz);
  const double v = std::fabs(vx) + std::fabs(vy) + std::fabs(vz);
  const double limit = (u + v + e) * e + 1.0e-9 + 1.0e-14 * u * v;
  return nx * nx + ny * ny + nz * nz > limit * limit;
}
// The POV-Ray output leaves out the faces the DKB output does, so that both
// renderers show the same faces; its warnings say so, and speak of POV-Ray.
void WarnUnprintable(Run& run, const Mesh& mesh, long line, std::int64_t f, std::int32_t v,
                     const Vec3& p) {
  const auto x = static_cast<double>(p.x), y = static_cast<double>(p.y);
  const auto z = static_cast<double>(p.z);
  if (run.format == kPov) {
    Warn(run, line,
         "face %lld of %s uses vertex %d at X:%g Y:%g Z:%g, which is no finite number or lies "
         "beyond 1e30, far out of what POV-Ray draws; the face is left out, as from the DKB output",
         static_cast<long long>(f), mesh.name.c_str(), v, x, y, z);
    return;
  }
  Warn(run, line,
       "face %lld of %s uses vertex %d at X:%g Y:%g Z:%g, which the DKB renderer cannot read; "
       "the face is left out",
       static_cast<long long>(f), mesh.name.c_str(), v, x, y, z);
}

void WarnDegenerate(Run& run, const Mesh& mesh, long line, std::int64_t f) {
  if (run.format == kPov) {
    Warn(run, line,
         "face %lld of %s has no area with %d decimals, the precision of this mode for either "
         "renderer (its corners coincide or lie on one line); the face is left out, as from the "
         "DKB output",
         static_cast<long long>(f), mesh.name.c_str(), kCornerDecimals);
    return;
  }
  Warn(run, line,
       "face %lld of %s is degenerate as written: with %d decimals its corners coincide or lie "
       "on one line, and the DKB renderer would stop at it; the face is left out",
       static_cast<long long>(f), mesh.name.c_str(), kCornerDecimals);
}
}  // namespace

bool Printable(const Vec3& p) { return Printable(p.x) && Printable(p.y) && Printable(p.z); }

bool DegenerateAsWritten(const Vec3& a, const Vec3& b, const Vec3& c, int decimals) {
  const double e = std::sqrt(3.0) * std::pow(10.0, -decimals);
  if (PlainlyNotDegenerate(a, b, c, e)) return false;
  const Normal64 n = NormalAsWritten(a, b, c, decimals);
  return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1.0e-9;
}

bool LeaveOutUnrenderable(Run& run, Scene& scene) {
  Mesh& mesh = scene.mesh;
  Bounds box;  // empty
  bool unnamed = false;
  mesh.written_faces = 0;
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (mesh.face_state[f] != kStored) continue;
    const Corners& t = mesh.tiplist[f];
    const long line = static_cast<long>(mesh.face_line[f]);
    const std::int32_t bad = Unprintable(mesh, f);
    if (bad >= 0) {
      WarnUnprintable(run, mesh, line, f, bad, mesh.coords[bad]);
      mesh.face_state[f] = kLeftOut;
      --run.triangles;
      continue;
    }
    const Vec3 &a = mesh.coords[t.a], &b = mesh.coords[t.b], &c = mesh.coords[t.c];
    if (DegenerateAsWritten(a, b, c, kCornerDecimals)) {
      WarnDegenerate(run, mesh, line, f);
      mesh.face_state[f] = kLeftOut;
      --run.triangles;
      continue;
    }
    for (const Vec3* p : {&a, &b, &c}) Widen(box, BoundsOf(*p));
    ++mesh.written_faces;
    unnamed = unnamed || mesh.matlist[f] == kNoMaterial;
  }
  mesh.written = box;
  if (!Empty(box)) Widen(scene.written, box);
  return unnamed;
}

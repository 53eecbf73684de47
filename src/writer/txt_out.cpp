#include "writer/txt_out.h"

#include "reader/scene.h"
#include "run/run.h"

namespace {
// "%f %f %f "
void PutPoint(Stream& s, const Vec3& p) {
  PutVector(s, p, 0, 6);
  Put(s, " ");
}
}  // namespace

void Txt_Out(Run& run, const Scene& scene) {
  const Mesh& mesh = scene.mesh;
  Stream& s = run.txtdkb;
  Put(s, scene.object);
  Put(s, "\n");
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    PutPoint(s, mesh.coords[t.a]);
    PutPoint(s, mesh.coords[t.b]);
    PutPoint(s, mesh.coords[t.c]);
  }
}

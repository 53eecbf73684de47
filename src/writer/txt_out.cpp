#include "writer/txt_out.h"

#include "writer/number.h"
#include "writer/text_cache.h"

namespace {
// The longest text of a point: three numbers and their blanks.
constexpr std::size_t kPointRoom = 3 * kNumberRoom + 8;

// "%f %f %f ": the point of vertex v.
void PutPoint(Stream& s, TextCache& cache, const Vec3* coords, std::int32_t v) {
  PutVertexText(s, cache, v, kPointRoom, [&] {
    PutVector(s, coords[v], 0, 6);
    Put(s, " ");
  });
}
}  // namespace

void Txt_Out(Stream& s, const Mesh& mesh, std::string_view object) {
  Put(s, object);
  Put(s, "\n");
  TextCache points;
  StartCache(points, mesh.vertices);
  const Vec3* coords = mesh.coords.get();
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    PutPoint(s, points, coords, t.a);
    PutPoint(s, points, coords, t.b);
    PutPoint(s, points, coords, t.c);
  }
}

void Txt_Out(Stream& s, std::string_view object, const Vec3* points, std::int64_t count,
             const Corners* corners, std::int64_t faces) {
  Put(s, object);
  Put(s, "\n");
  TextCache cache;
  StartCache(cache, count);
  for (std::int64_t f = 0; f < faces; ++f) {
    const Corners& t = corners[f];
    PutPoint(s, cache, points, t.a);
    PutPoint(s, cache, points, t.b);
    PutPoint(s, cache, points, t.c);
  }
}

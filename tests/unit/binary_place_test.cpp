// The keyframer's frame-0 placement of meshes (binary/place3ds.h): on the
// real files it gives back where the editor has every mesh; on a made file
// a mirrored mesh, a pivot and a chain of parents land where the formula
// world(node) T(-pivot) D A^-1 puts them, worked by hand; and instances are
// written as objects of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "binary/chunks.h"
#include "binary/editor.h"
#include "binary/keyframer.h"
#include "binary/place3ds.h"
#include "binary_3ds.h"
#include "chunks_3ds.h"
#include "conversion.h"

namespace {

// A file's editor and keyframer, read as the reader reads them, with the
// messages thrown away.
struct Read {
  Source src;
  Editor editor;
  Keyframer kf;
  bool damaged = false;
};

void ReadScene(const std::string& bytes, Read& r) {
  r.src.bytes.assign(bytes.begin(), bytes.end());
  Run run;
  run.offsets = true;
  run.input_name = "scene.3ds";
  run.console = std::fopen("/dev/null", "w");
  run.diag = run.console;
  Children walk = ChunksOf(r.src);
  Chunk top, c;
  if (NextChild(run, r.src, walk, top)) {
    Children inside = ChildrenOf(top, top.body);
    while (NextChild(run, r.src, inside, c)) {
      if (c.id == 0x3D3D) ReadEditor(run, r.src, c, r.editor);
      if (c.id == 0xB000) ReadKeyframer(run, r.src, c, r.kf);
    }
  }
  r.damaged = r.src.cut || run.warnings != 0;
  std::fclose(run.console);
}

// The editor's vertices of `mesh`, as its 0x4110 chunk holds them.
std::vector<Vec3> EditorVertices(const Source& src, const EditorMesh& mesh) {
  Cursor c = CursorOf(src, mesh.vertices);
  const std::uint16_t count = TakeU16(c);
  std::vector<Vec3> out;
  for (std::uint16_t i = 0; i < count; ++i) out.push_back(TakeVec3(c));
  return out;
}

const EditorMesh* MeshNamed(const Editor& editor, const std::string& name) {
  for (const EditorMesh& m : editor.meshes) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// Every mesh node of the real files that places an editor mesh (not an
// instance of one) puts each of its vertices back where the editor has it,
// to within a millionth of the mesh's size. Thirty-seven such nodes, five
// of them of mirrored meshes; PASKA2's ships, whose tracks begin at frames
// 140 and 150, by their held first keys.
TEST(KeyframerPlacement, GivesBackTheEditorsVerticesOnTheRealFiles) {
  int checked = 0, mirrored = 0;
  for (const std::string& file : t3ds::kCorpus3ds) {
    Read r;
    ReadScene(t3ds::CorpusFile(file), r);
    ASSERT_FALSE(r.damaged) << file;
    for (std::size_t n = 0; n < r.kf.nodes.size(); ++n) {
      const Node& node = r.kf.nodes[n];
      if (node.kind != kObjectNode || !node.instance.empty()) continue;
      const EditorMesh* mesh = MeshNamed(r.editor, node.name);
      if (mesh == nullptr) continue;
      ++checked;
      const Affine place = MeshPlace(r.kf, n, *mesh, 0.0);
      const Affine& a = place;
      if (mesh->axes.x.x * (mesh->axes.y.y * mesh->axes.z.z - mesh->axes.y.z * mesh->axes.z.y) -
              mesh->axes.y.x * (mesh->axes.x.y * mesh->axes.z.z - mesh->axes.x.z * mesh->axes.z.y) +
              mesh->axes.z.x * (mesh->axes.x.y * mesh->axes.y.z - mesh->axes.x.z * mesh->axes.y.y) <
          0) {
        ++mirrored;
      }
      EXPECT_GT(Determinant(a), 0) << file << " " << node.name << ": the placement mirrors";
      const std::vector<Vec3> vertices = EditorVertices(r.src, *mesh);
      double size = 0;
      for (const Vec3& v : vertices) {
        size = std::max(
            {size, std::fabs(double{v.x}), std::fabs(double{v.y}), std::fabs(double{v.z})});
      }
      double worst = 0;
      for (const Vec3& v : vertices) {
        const Vec3 p = Apply(place, v);
        worst = std::max({worst, std::fabs(double{p.x} - v.x), std::fabs(double{p.y} - v.y),
                          std::fabs(double{p.z} - v.z)});
      }
      EXPECT_LE(worst, 1e-6 * size) << file << " " << node.name << " (" << vertices.size()
                                    << " vertices, size " << size << ")";
    }
  }
  EXPECT_EQ(checked, 37);
  EXPECT_EQ(mirrored, 5);
}

// The file without its keyframer: the editor's placement of everything.
std::string WithoutKeyframer(const std::string& bytes) {
  t3ds::RawChunk tree = t3ds::Tree3dsOf(bytes);
  std::erase_if(tree.children, [](const t3ds::RawChunk& c) { return c.id == 0xB000; });
  return t3ds::Bytes3ds(tree);
}

// Where the keyframer leaves a mesh where the editor has it, the editor's
// very numbers are written, not the keyframer's arithmetic on them: each
// mesh's triangles are those of the same file without its keyframer, also
// the brender duck's Object03, 3000 units across, whose vertices near 0
// the arithmetic moves by 3e-5 (as much as its far ones).
TEST(KeyframerPlacement, KeepsTheEditorsNumbersWhereItPlacesAsTheEditorDoes) {
  for (const std::string& file : t3ds::kCorpus3ds) {
    const std::string bytes = t3ds::CorpusFile(file);
    const Converted placed = ConvertBytes(bytes);
    const Converted editor = ConvertBytes(WithoutKeyframer(bytes));
    ASSERT_EQ(placed.status, 0) << file << placed.diag;
    ASSERT_EQ(editor.status, 0) << file << editor.diag;
    int compared = 0;
    for (const t3ds::Dumped& p : t3ds::DumpedObjects(placed.txt)) {
      for (const t3ds::Dumped& e : t3ds::DumpedObjects(editor.txt)) {
        if (e.name != p.name) continue;
        ++compared;
        EXPECT_EQ(p.corners, e.corners) << file << " " << p.name;
      }
    }
    EXPECT_GT(compared, 0) << file;
  }
}

// A hand-worked chain: a mirrored mesh (local X axis (-1, 0, 0), origin
// (1, 2, 3)) with a pivot (0.5, 0, 0) and position (0, 0, 5), under a
// dummy at (10, 0, 0) turned by the stored angle pi/2 about +Z (3D Studio
// turns by its negative: (x, y, z) to (y, -x, z)) and scaled (2, 1, 1),
// under a dummy at (0, 0, 100). The triangle of local points (0, 0, 0),
// (1, 0, 0), (0, 1, 0) stands in the editor at (1, 2, 3), (0, 2, 3),
// (1, 3, 3). Step by step, a local point L: unmirrored (-Lx, Ly, Lz), less
// the pivot (-Lx - 0.5, Ly, Lz), placed (-Lx - 0.5, Ly, Lz + 5), scaled
// (-2Lx - 1, Ly, Lz + 5), turned (Ly, 2Lx + 1, Lz + 5), moved
// (Ly + 10, 2Lx + 1, Lz + 105): (10, 1, 105), (10, 3, 105), (11, 1, 105),
// in the same winding as the editor's: nothing is mirrored.
TEST(KeyframerPlacement, PlacesAMirroredMeshWithAPivotUnderTwoParents) {
  t3ds::Scene3ds s;
  t3ds::Object arm = t3ds::MeshObject("arm", {{1, 2, 3}, {0, 2, 3}, {1, 3, 3}}, {{0, 1, 2}});
  arm.mesh->axes = t3ds::Axes{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}};
  s.editor.objects = {arm};
  t3ds::Node root, base, node;
  root.name = base.name = "$$$DUMMY";
  root.instance = "root";
  base.instance = "base";
  root.id = 0;
  base.id = 1;
  node.id = 2;
  base.parent = 0;
  node.parent = 1;
  root.position = t3ds::TrackOf({t3ds::PlainKey(0, {0, 0, 100})});
  base.position = t3ds::TrackOf({t3ds::PlainKey(0, {10, 0, 0})});
  base.rotation = t3ds::TrackOf({t3ds::PlainKey(0, {1.57079633f, 0, 0, 1})});
  base.scale = t3ds::TrackOf({t3ds::PlainKey(0, {2, 1, 1})});
  node.name = "arm";
  node.pivot = t3ds::Vec3{0.5f, 0, 0};
  node.position = t3ds::TrackOf({t3ds::PlainKey(0, {0, 0, 5})});
  node.rotation = t3ds::TrackOf({t3ds::PlainKey(0, {0, 0, 0, 1})});
  node.scale = t3ds::TrackOf({t3ds::PlainKey(0, {1, 1, 1})});
  s.keyframer.emplace();
  s.keyframer->nodes = {root, base, node};
  const Converted c = ConvertBytes(t3ds::Write3ds(s));
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.diag, "");
  ASSERT_EQ(t3ds::DumpedNames(c.txt), std::vector<std::string>{"\"arm\""});
  const std::vector<double> got = t3ds::Numbers(c.txt);
  const double want[] = {10, 1, 105, 10, 3, 105, 11, 1, 105};
  ASSERT_EQ(got.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "number " << i;
}

// The project's instances are objects of their own: b4's copy and Tree01g's
// ten copies are written after their originals' vertices, each copy of the
// tree its original moved along the ground (one offset for every corner,
// none in height), b4's copy turned about Z at its original's height.
TEST(KeyframerPlacement, WritesTheInstancesOfTheProject) {
  const Converted c = ConvertBytes(t3ds::CorpusFile("sr-U2CITY2.prj"));
  ASSERT_EQ(c.status, 0) << c.diag;
  std::map<std::string, std::vector<double>> dumped;
  for (const t3ds::Dumped& d : t3ds::DumpedObjects(c.txt))
    dumped[d.name] = t3ds::Numbers(d.corners);
  const std::vector<double>& tree = dumped["\"Tree01g\""];
  ASSERT_FALSE(tree.empty());
  for (int copy = 3; copy <= 12; ++copy) {
    char name[32];
    std::snprintf(name, sizeof name, "\"Tree01g.copy%02d\"", copy);
    const std::vector<double>& c = dumped[name];
    ASSERT_EQ(c.size(), tree.size()) << name;
    const double dx = c[0] - tree[0], dy = c[1] - tree[1];
    EXPECT_GT(std::hypot(dx, dy), 50) << name << " stands on its original";
    for (std::size_t i = 0; i < c.size(); i += 3) {
      EXPECT_NEAR(c[i] - tree[i], dx, 1e-3) << name;
      EXPECT_NEAR(c[i + 1] - tree[i + 1], dy, 1e-3) << name;
      EXPECT_NEAR(c[i + 2], tree[i + 2], 1e-3) << name;
    }
  }
  const std::vector<double>& b4 = dumped["\"b4\""];
  const std::vector<double>& copy = dumped["\"b4.copy01\""];
  ASSERT_EQ(copy.size(), b4.size());
  ASSERT_FALSE(b4.empty());
  bool moved = false;
  for (std::size_t i = 0; i < b4.size(); i += 3) {
    EXPECT_NEAR(copy[i + 2], b4[i + 2], 1e-3);
    moved = moved || std::fabs(copy[i] - b4[i]) > 100;
  }
  EXPECT_TRUE(moved);
}

// Nodes find their meshes by name among many: each of 300 triangles is
// moved by its own node (its x by 1000), a node of a name no mesh has is
// passed over with a warning, and of two meshes of one name the first is
// the one a node of that name places (the second keeps the editor's place).
TEST(KeyframerPlacement, EachNodePlacesTheFirstMeshOfItsName) {
  t3ds::Scene3ds s;
  s.keyframer.emplace();
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    const std::string name = "t" + std::to_string(i);
    s.editor.objects.push_back(t3ds::TriangleObject(name, {static_cast<float>(i), 0, 0}));
    t3ds::Node node;
    node.name = name;
    node.position = t3ds::TrackOf({t3ds::PlainKey(0, {1000, 0, 0})});
    s.keyframer->nodes.push_back(node);
  }
  s.editor.objects.push_back(t3ds::TriangleObject("t7", {0, 50, 0}));  // a second "t7"
  t3ds::Node stray;
  stray.name = "none";
  stray.position = t3ds::TrackOf({t3ds::PlainKey(0, {0, 0, 0})});
  s.keyframer->nodes.push_back(stray);
  const Converted c = ConvertBytes(t3ds::Write3ds(s));
  ASSERT_EQ(c.status, 0) << c.diag;
  EXPECT_NE(c.diag.find("keyframer node \"none\" names no mesh of the editor"), std::string::npos)
      << c.diag;
  const std::vector<t3ds::Dumped> dumped = t3ds::DumpedObjects(c.txt);
  ASSERT_EQ(dumped.size(), static_cast<std::size_t>(n + 1));
  for (int i = 0; i < n; ++i) {
    const t3ds::Dumped& d = dumped[static_cast<std::size_t>(i)];
    ASSERT_EQ(d.name, "\"t" + std::to_string(i) + "\"");
    EXPECT_NEAR(t3ds::Numbers(d.corners)[0], i + 1000, 1e-3) << d.name;
  }
  const t3ds::Dumped& second = dumped.back();
  EXPECT_EQ(second.name, "\"t7\"");
  const std::vector<double> corners = t3ds::Numbers(second.corners);
  EXPECT_NEAR(corners[0], 0, 1e-6);
  EXPECT_NEAR(corners[1], 50, 1e-6);
}

}  // namespace

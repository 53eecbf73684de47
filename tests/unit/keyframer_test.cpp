// Odd and damaged keyframer tracks, read from bytes the test writer makes:
// each gets its message (with the byte offset of its chunk) and is mended,
// so that every track gives a finite value at every frame; keys outside the
// frame range are no fault. And the real files: their frame-0 keys give
// back the editor's placement of every mesh, and their tracks between keys
// agree with an independent prototype's numbers.
#include "binary/keyframer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "binary/editor.h"
#include "binary/place3ds.h"
#include "binary/tracks.h"
#include "binary/view3ds.h"
#include "chunks_3ds.h"
#include "read_back.h"
#include "write_3ds.h"

namespace {
// What the binary reader makes of a file: its editor, its keyframer, its
// messages, and whether it found damage.
struct Read {
  Editor editor;
  Keyframer kf;
  std::string diag;
  bool cut = false;
};

Read ReadBytes(const std::string& bytes) {
  Read r;
  Run run;
  run.input_name = "scene.3ds";
  run.offsets = true;
  std::FILE* diag = std::tmpfile();
  run.diag = diag;
  run.console = diag;
  Source src;
  src.bytes.assign(bytes.begin(), bytes.end());
  Children walk = ChunksOf(src);
  Chunk top, c;
  if (NextChild(run, src, walk, top)) {
    Children inside = ChildrenOf(top, top.body);
    while (NextChild(run, src, inside, c)) {
      if (c.id == 0x3D3D) ReadEditor(run, src, c, r.editor);
      if (c.id == 0xB000) ReadKeyframer(run, src, c, r.kf);
    }
  }
  std::rewind(diag);
  r.diag = ReadBack(diag);
  std::fclose(diag);
  r.cut = src.cut;
  return r;
}

t3ds::Key PlainKey(std::int32_t frame, std::vector<float> value) {
  t3ds::Key k;
  k.frame = frame;
  k.value = std::move(value);
  return k;
}

// A scene of one triangle "Tri" whose node moves from (0, 0, 0) at frame 0
// to (30, 0, 0) at frame 30, turning a quarter turn about z, over frames
// 0 to 30; a camera looks at it.
t3ds::Scene3ds Moving() {
  t3ds::Scene3ds s;
  t3ds::Object tri;
  tri.name = "Tri";
  tri.mesh = t3ds::TriMesh{};
  tri.mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  tri.mesh->faces = {{0, 1, 2, 7}};
  s.editor.objects.push_back(tri);
  t3ds::Object cam;
  cam.name = "Cam";
  cam.camera = t3ds::Camera{{0, -100, 0}, {0, 0, 0}, 0, 50, {}};
  s.editor.objects.push_back(cam);
  t3ds::Keyframer kf;
  kf.frames = t3ds::FrameRange{0, 30};
  t3ds::Node n;
  n.name = "Tri";
  n.position = t3ds::Track{0, {PlainKey(0, {0, 0, 0}), PlainKey(30, {30, 0, 0})}};
  n.rotation = t3ds::Track{0, {PlainKey(0, {0, 0, 0, 1}), PlainKey(30, {1.5708f, 0, 0, 1})}};
  n.scale = t3ds::Track{0, {PlainKey(0, {1, 1, 1})}};
  kf.nodes.push_back(n);
  s.keyframer = kf;
  return s;
}

const Node& TriNode(const Read& r) { return r.kf.nodes.at(0); }

// Every track of every node gives a finite value at every frame.
void ExpectFinite(const Keyframer& kf) {
  for (const Node& n : kf.nodes) {
    for (double f = -10; f <= 60; f += 0.5) {
      for (const Track* t : {&n.position, &n.scale, &n.fov, &n.roll, &n.colour}) {
        double v[3] = {0, 0, 0};
        ValueAt(*t, f, 3, v);
        for (double x : v) EXPECT_TRUE(std::isfinite(x)) << "frame " << f;
      }
      Quat q;
      if (RotationAt(n.rotation, f, q)) {
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                    std::isfinite(q.z))
            << "frame " << f;
      }
    }
  }
}

struct Case {
  const char* name;
  std::function<void(t3ds::Scene3ds&)> change;
  const char* message;  // a part of the one message wanted; "" for none
  bool damage;          // an error, not a warning
  std::function<void(const Read&)> check;
};

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

t3ds::Track& Position(t3ds::Scene3ds& s) { return *s.keyframer->nodes[0].position; }

TEST(OddTracks, EachIsReportedAndMended) {
  const Case cases[] = {
      {"keys out of order, two on one frame",
       [](t3ds::Scene3ds& s) {
         Position(s).keys = {PlainKey(20, {2, 0, 0}), PlainKey(10, {1, 0, 0}),
                             PlainKey(30, {3, 0, 0}), PlainKey(10, {-1, 0, 0})};
       },
       "the keys of track 0xB020 (position track) of node \"Tri\" are not in the order of their "
       "frames; they are sorted, and of keys on one frame the last is kept",
       false,
       [](const Read& r) {
         const auto& keys = TriNode(r).position.keys;
         ASSERT_EQ(keys.size(), 3u);
         EXPECT_EQ(keys[0].frame, 10);
         EXPECT_EQ(keys[0].value[0], -1.0f);
         EXPECT_EQ(keys[1].frame, 20);
         EXPECT_EQ(keys[2].frame, 30);
       }},
      {"a track of no key", [](t3ds::Scene3ds& s) { s.keyframer->nodes[0].rotation->keys.clear(); },
       "track 0xB021 (rotation track) of node \"Tri\" holds no key; the node keeps what the "
       "editor gives it",
       false,
       [](const Read& r) {
         EXPECT_TRUE(TriNode(r).keeps_editor);
         ::Run run;
         run.console = std::tmpfile();
         const Placements p = PlaceAll(run, r.editor, r.kf, 15);
         std::fclose(run.console);
         ASSERT_EQ(p.meshes.size(), 1u);
         EXPECT_TRUE(p.meshes[0].editor) << "the editor's points stand";
       }},
      {"a value that is no number",
       [](t3ds::Scene3ds& s) {
         Position(s).keys.push_back(PlainKey(40, {kNan, 0, 0}));
       },
       "error: chunk 0xB020 (position track) of node \"Tri\": the key of frame 40 holds a number "
       "that is no finite number; it and 0 more such keys are left out",
       true, [](const Read& r) { EXPECT_EQ(TriNode(r).position.keys.size(), 2u); }},
      {"an infinite tension", [](t3ds::Scene3ds& s) { Position(s).keys[1].tension = kInf; },
       "the key of frame 30 holds a number that is no finite number", true,
       [](const Read& r) { EXPECT_EQ(TriNode(r).position.keys.size(), 1u); }},
      {"spline values beyond their ranges",
       [](t3ds::Scene3ds& s) {
         Position(s).keys[0].tension = 3;
         Position(s).keys[0].ease_from = -2;
         Position(s).keys[1].ease_to = 1e30f;
       },
       "track 0xB020 (position track) of node \"Tri\": 2 keys hold spline values beyond their "
       "ranges (tension, continuity and bias -1 to 1, ease 0 to 1); each is taken at the nearest "
       "end",
       false,
       [](const Read& r) {
         const auto& keys = TriNode(r).position.keys;
         EXPECT_EQ(keys[0].tension, 1.0f);
         EXPECT_EQ(keys[0].ease_from, 0.0f);
         EXPECT_EQ(keys[1].ease_to, 1.0f);
       }},
      {"a turn about no axis",
       [](t3ds::Scene3ds& s) {
         s.keyframer->nodes[0].rotation->keys[1].value = {2, 0, 0, 0};
       },
       "track 0xB021 (rotation track) of node \"Tri\": 1 key turns about an axis of no length, so "
       "it turns nothing",
       false, [](const Read&) {}},
      {"a frame range that ends before it starts",
       [](t3ds::Scene3ds& s) {
         s.keyframer->frames = t3ds::FrameRange{50, 10};
       },
       "the keyframer's frames run from 50 to 10, which cannot be; frames 0 to 30, those of its "
       "keys, are taken",
       false,
       [](const Read& r) {
         EXPECT_EQ(r.kf.first, 0);
         EXPECT_EQ(r.kf.last, 30);
       }},
      {"a frame range below 0",
       [](t3ds::Scene3ds& s) {
         s.keyframer->frames = t3ds::FrameRange{0xFFFFFFF6u, 20};
       },
       "the keyframer's frames run from -10 to 20, which cannot be; frames 0 to 30", false,
       [](const Read& r) { EXPECT_EQ(r.kf.first, 0); }},
      {"no frame range", [](t3ds::Scene3ds& s) { s.keyframer->frames.reset(); },
       "the keyframer gives no frame range (chunk 0xB008); frames 0 to 30, those of its keys, are "
       "taken",
       false, [](const Read& r) { EXPECT_EQ(r.kf.last, 30); }},
      {"keys outside the frame range",
       [](t3ds::Scene3ds& s) {
         Position(s).keys = {PlainKey(-20, {-5, 0, 0}), PlainKey(10, {1, 0, 0}),
                             PlainKey(900, {9, 0, 0})};
       },
       "", false,
       [](const Read& r) {
         double v[3];
         ValueAt(TriNode(r).position, -40, 3, v);
         EXPECT_EQ(v[0], -5.0);
         ValueAt(TriNode(r).position, 5000, 3, v);
         EXPECT_EQ(v[0], 9.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t3ds::Scene3ds scene = Moving();
    c.change(scene);
    const std::string bytes = t3ds::Write3ds(scene);
    const Read r = ReadBytes(bytes);
    const std::string text = c.message;
    if (text.empty()) {
      EXPECT_EQ(r.diag, "");
    } else {
      EXPECT_NE(r.diag.find(text), std::string::npos) << r.diag;
      EXPECT_EQ(std::count(r.diag.begin(), r.diag.end(), '\n'), 1) << r.diag;
      // The message names the file and a byte offset that a chunk starts at.
      const std::string head = "scenecvt: scene.3ds: byte ";
      ASSERT_EQ(r.diag.compare(0, head.size(), head), 0) << r.diag;
      const long offset = std::strtol(r.diag.c_str() + head.size(), nullptr, 10);
      bool starts = false;
      for (const t3ds::ChunkAt& chunk : t3ds::Chunks3ds(bytes)) {
        starts = starts || static_cast<long>(chunk.offset) == offset;
      }
      // A key's offset is inside its track chunk.
      EXPECT_TRUE(starts || c.damage) << "offset " << offset;
    }
    EXPECT_EQ(r.cut, c.damage);
    c.check(r);
    ExpectFinite(r.kf);
  }
}

TEST(OddTracks, AKeyCountBeyondTheChunk) {
  const std::string bytes = t3ds::Write3ds(Moving());
  const std::size_t track = t3ds::FindOffset(bytes, 0xB020);
  const Read r = ReadBytes(t3ds::PutU32At(bytes, track + 6 + 10, 1000));
  EXPECT_NE(r.diag.find("counts 1000 keys but ends in key 2; the 2 keys before it are kept"),
            std::string::npos)
      << r.diag;
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(TriNode(r).position.keys.size(), 2u);
}

// A camera's field of view and roll tracks are followed as scalars: the
// field of view gives the lens (2400 / degrees), the roll the bank.
TEST(CameraTracks, FieldOfViewAndRollBetweenKeys) {
  t3ds::Scene3ds s = Moving();
  t3ds::Node cam;
  cam.kind = t3ds::kCameraNode;
  cam.name = "Cam";
  cam.position = t3ds::Track{0, {PlainKey(0, {0, -100, 0}), PlainKey(20, {0, -50, 0})}};
  cam.fov = t3ds::Track{0, {PlainKey(0, {48}), PlainKey(20, {24})}};
  cam.roll = t3ds::Track{0, {PlainKey(0, {0}), PlainKey(20, {90})}};
  s.keyframer->nodes.push_back(cam);
  const Read r = ReadBytes(t3ds::Write3ds(s));
  ASSERT_EQ(r.diag, "");
  const struct {
    double frame, fov, roll, y;
  } cases[] = {{0, 48, 0, -100}, {10, 36, 45, -75}, {20, 24, 90, -50}, {35, 24, 90, -50}};
  for (const auto& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    const std::vector<CameraPlacement> at = CamerasAt(r.editor, r.kf, c.frame);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].fov, c.fov, 1e-4);
    EXPECT_NEAR(at[0].roll, c.roll, 1e-4);
    EXPECT_NEAR(at[0].position.y, c.y, 1e-4);
    bool bad_lens = true;
    const Viewpoint v = ViewpointOf(r.editor.cameras[0], at[0], bad_lens);
    EXPECT_FALSE(bad_lens);
    EXPECT_NEAR(v.lens, 2400 / c.fov, 1e-3);
    EXPECT_NEAR(v.roll, c.roll, 1e-4);
  }
}

// ---- the real files

std::string Corpus(const std::string& name) {
  std::FILE* f =
      std::fopen((std::string(SCENECVT_SOURCE_DIR) + "/tests/corpus/3ds/" + name).c_str(), "rb");
  EXPECT_NE(f, nullptr) << name;
  if (f == nullptr) return {};
  std::string bytes = ReadBack(f);
  std::fclose(f);
  return bytes;
}

TEST(RealTracks, FrameZeroGivesBackTheEditorsPlacement) {
  for (const char* name : {"brender-duck.3ds", "brender-fork.3ds", "sr-PASKA2.3ds",
                           "sr-PXLSHIP.3ds", "sr-U2CITY2.prj"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Corpus(name);
    const Read r = ReadBytes(bytes);
    EXPECT_EQ(r.diag, "");
    Source src;
    src.bytes.assign(bytes.begin(), bytes.end());
    int checked = 0;
    for (std::size_t n = 0; n < r.kf.nodes.size(); ++n) {
      const Node& node = r.kf.nodes[n];
      if (node.kind != kObjectNode || !node.instance.empty()) continue;
      for (const EditorMesh& mesh : r.editor.meshes) {
        if (mesh.name != node.name) continue;
        const Affine place = MeshPlace(r.kf, n, mesh, 0.0);
        Cursor cur = CursorOf(src, mesh.vertices);
        const std::uint16_t count = TakeU16(cur);
        std::vector<Vec3> points;
        float size = 1.0f;  // the mesh's largest coordinate: float's precision goes by it
        for (std::uint16_t v = 0; v < count; ++v) {
          points.push_back(TakeVec3(cur));
          size = std::max({size, std::fabs(points.back().x), std::fabs(points.back().y),
                           std::fabs(points.back().z)});
        }
        for (std::size_t v = 0; v < points.size(); ++v) {
          const Vec3 p = points[v], q = Apply(place, p);
          EXPECT_NEAR(q.x, p.x, 1e-6 * size) << mesh.name << " vertex " << v;
          EXPECT_NEAR(q.y, p.y, 1e-6 * size) << mesh.name << " vertex " << v;
          EXPECT_NEAR(q.z, p.z, 1e-6 * size) << mesh.name << " vertex " << v;
        }
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
  }
}

// Node positions between keys, from the prototype that worked out 3D
// Studio's placement on these files on its own (two decimals).
TEST(RealTracks, PositionsBetweenKeysAgreeWithThePrototype) {
  const struct {
    const char* file;
    NodeKind kind;
    const char* node;
    double frame, x, y, z;
  } cases[] = {
      {"sr-PASKA2.3ds", kObjectNode, "b1", 50, -20.92, 605.67, 5.90},
      {"sr-PASKA2.3ds", kObjectNode, "b1", 100, -10.87, 424.04, 5.90},
      {"sr-PASKA2.3ds", kObjectNode, "b1", 150, 17.09, -81.35, 5.90},
      {"sr-PASKA2.3ds", kObjectNode, "b1", 200, 31.73, -1409.82, 5.90},
      {"sr-PASKA2.3ds", kObjectNode, "b1", 260, -24.16, -10003.47, 5.90},
      {"sr-PASKA2.3ds", kObjectNode, "s2", 150, -62.15, 876.22, -34.31},
      {"sr-PASKA2.3ds", kObjectNode, "s2", 200, -81.02, -1567.43, -28.28},
      {"sr-PASKA2.3ds", kObjectNode, "s01", 150, 6.19, 946.04, -52.05},
      {"sr-PASKA2.3ds", kObjectNode, "s01", 200, 35.51, -1199.29, -44.20},
      {"sr-U2CITY2.prj", kCameraNode, "Camera01", 50, -2582.64, -3953.87, 427.95},
      {"sr-U2CITY2.prj", kCameraNode, "Camera01", 150, -2291.55, -3306.38, 306.19},
      {"sr-U2CITY2.prj", kCameraNode, "Camera01", 225, -1968.35, -2953.93, 203.91},
      {"sr-U2CITY2.prj", kCameraNode, "Camera01", 375, -947.49, -2102.83, 241.04},
      {"sr-U2CITY2.prj", kCameraNode, "Camera01", 500, -897.58, -1987.35, 242.86},
      {"sr-U2CITY2.prj", kTargetNode, "Camera01", 150, -2129.88, -3138.85, 119.89},
      {"sr-U2CITY2.prj", kTargetNode, "Camera01", 275, -1411.57, -2614.71, 112.30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.node + " at frame " + std::to_string(c.frame));
    const Read r = ReadBytes(Corpus(c.file));
    const Node* node = nullptr;
    for (const Node& n : r.kf.nodes) {
      if (n.kind == c.kind && n.name == c.node) node = &n;
    }
    ASSERT_NE(node, nullptr);
    double p[3];
    ASSERT_TRUE(ValueAt(node->position, c.frame, 3, p));
    EXPECT_NEAR(p[0], c.x, 0.006);
    EXPECT_NEAR(p[1], c.y, 0.006);
    EXPECT_NEAR(p[2], c.z, 0.006);
  }
}
}  // namespace

// The cache of vertex texts: on its own, and inside whole conversions where
// consecutive faces keep evicting each other's vertices, texts are too long
// to keep, and a second mesh reuses the vertex numbers of the first.
#include "writer/text_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "number_reference.h"
#include "read_back.h"

namespace {

std::string Text(float value, int width, int decimals) {
  char out[128];
  number_reference::Expected(out, value, width, decimals);
  return out;
}

// A stream whose buffer the test reads back.
struct Buffered {
  Buffered() { SetBuffer(s, 1024); }
  std::string Taken() {
    std::string t(s.buffer.get(), s.used);
    s.used = 0;
    return t;
  }
  Stream s;
};

TEST(TextCache, KeepsTheLastTextOfEachSlot) {
  TextCache cache;
  StartCache(cache, 100000);
  EXPECT_EQ(cache.mask + 1, kCacheSlots);
  Buffered out;
  EXPECT_FALSE(PutCached(out.s, cache, 7));
  Remember(cache, 7, "seven");
  Remember(cache, 8, "eight");
  EXPECT_TRUE(PutCached(out.s, cache, 7));
  EXPECT_TRUE(PutCached(out.s, cache, 8));
  EXPECT_EQ(out.Taken(), "seveneight");

  // Same slot: the newer vertex replaces the older one.
  const auto other = static_cast<std::int32_t>(7 + kCacheSlots);
  EXPECT_FALSE(PutCached(out.s, cache, other));
  Remember(cache, other, "other");
  EXPECT_FALSE(PutCached(out.s, cache, 7));
  EXPECT_TRUE(PutCached(out.s, cache, other));
  EXPECT_EQ(out.Taken(), "other");

  // A text longer than a slot is not kept, and leaves the slot as it was.
  Remember(cache, 9, std::string(kCacheSlotSize, 'x'));
  Remember(cache, 10, std::string(kCacheSlotSize + 1, 'y'));
  EXPECT_TRUE(PutCached(out.s, cache, 9));
  EXPECT_FALSE(PutCached(out.s, cache, 10));
  EXPECT_EQ(out.Taken(), std::string(kCacheSlotSize, 'x'));

  // Starting again forgets everything.
  StartCache(cache, 100000);
  EXPECT_FALSE(PutCached(out.s, cache, other));
}

TEST(TextCache, SmallMeshesGetFewSlots) {
  struct Case {
    std::int64_t vertices;
    std::size_t slots;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {3, 4}, {4096, 4096}, {5000, 4096}, {-5, 1}};
  for (const auto& c : cases) {
    TextCache cache;
    StartCache(cache, c.vertices);
    EXPECT_EQ(cache.mask + 1, c.slots) << c.vertices;
    Remember(cache, 0, "zero");
    Buffered out;
    EXPECT_TRUE(PutCached(out.s, cache, 0));
  }
}

// A grid of kColumns x kRows vertices in the plane z = 0, its cells listed so
// that each face is followed by the one 64 rows further on, whose vertices
// fall in the same slots. Every triangle turns counter-clockwise, so every
// normal is (0, 0, 1). Then a second mesh reuses vertex numbers 0 to 2 with
// points too long to keep.
constexpr int kColumns = 64, kRows = 130;
constexpr int kCells = (kColumns - 1) * (kRows - 1);
constexpr int kOffset = (kColumns - 1) * 64;  // cells 64 rows on: vertices 4096 on

float X(int v) { return 1000.0f + static_cast<float>(v % kColumns) * 1.25f; }
float Y(int v) { return static_cast<float>(v / kColumns) * 0.5f; }

std::vector<int> CellOrder() {
  std::vector<int> order;
  for (int k = 0; k < kOffset; ++k) {
    order.push_back(k);
    if (k + kOffset < kCells) order.push_back(k + kOffset);
  }
  return order;
}

struct Triangle {
  int a, b, c;
};

// The faces in index order.
std::vector<Triangle> GridFaces() {
  std::vector<Triangle> faces;
  for (int cell : CellOrder()) {
    const int a = cell / (kColumns - 1) * kColumns + cell % (kColumns - 1);
    faces.push_back({a, a + 1, a + kColumns + 1});
    faces.push_back({a, a + kColumns + 1, a + kColumns});
  }
  return faces;
}

constexpr float kHuge[3][3] = {
    {1e37f, 2e37f, -3e37f}, {-1e37f, 3e38f, 2e38f}, {3e38f, -1e37f, 1e37f}};

std::string Scene() {
  std::string s = "Named object: \"Grid\"\n";
  const std::vector<Triangle> faces = GridFaces();
  s += "Tri-mesh, Vertices: " + std::to_string(kColumns * kRows) +
       "     Faces: " + std::to_string(faces.size()) + "\nVertex list:\n";
  for (int v = 0; v < kColumns * kRows; ++v) {
    s += "Vertex " + std::to_string(v) + ":  X: " + Text(X(v), 0, 6) +
         "     Y: " + Text(Y(v), 0, 6) + "     Z: 0\n";
  }
  s += "Face list:\n";
  for (std::size_t f = 0; f < faces.size(); ++f) {
    s += "Face " + std::to_string(f) + ":    A:" + std::to_string(faces[f].a) +
         " B:" + std::to_string(faces[f].b) + " C:" + std::to_string(faces[f].c) + " AB:1 Grass\n";
  }
  s += "Named object: \"Huge\"\nTri-mesh, Vertices: 3     Faces: 1\nVertex list:\n";
  for (int v = 0; v < 3; ++v) {
    s += "Vertex " + std::to_string(v) + ":  X: " + Text(kHuge[v][0], 0, 6) +
         "     Y: " + Text(kHuge[v][1], 0, 6) + "     Z: " + Text(kHuge[v][2], 0, 6) + "\n";
  }
  s += "Face list:\nFace 0:    A:0 B:1 C:2 AB:1 Grass\n";
  return s;
}

std::string Point(float x, float y, float z, int width, int decimals, const char* between) {
  return Text(x, width, decimals) + between + Text(y, width, decimals) + between +
         Text(z, width, decimals);
}

TEST(TextCache, ConvertedTextsAreTheFormattedOnes) {
  const Converted c = ConvertText(Scene());
  // Buffers smaller than a corner's text may need: nothing is cached, and
  // the texts flushed in the middle are the same.
  Settings small;
  small.buffer = 100;
  const Converted unbuffered = ConvertText(Scene(), small);
  EXPECT_EQ(unbuffered.dat, c.dat);
  EXPECT_EQ(unbuffered.txt, c.txt);
  ASSERT_EQ(c.diag.find("error"), std::string::npos) << c.diag;

  std::string txt = "\"Grid\"\n";
  std::vector<std::string> corners;
  for (const Triangle& t : GridFaces()) {
    for (int v : {t.a, t.b, t.c}) {
      txt += Point(X(v), Y(v), 0.0f, 0, 6, " ") + " ";
      corners.push_back("   <" + Point(X(v), Y(v), 0.0f, 8, 4, " ") +
                        "> <  0.0000   0.0000   1.0000>");
    }
  }
  txt += "\"Huge\"\n";
  for (const auto& p : kHuge) {
    txt += Point(p[0], p[1], p[2], 0, 6, " ") + " ";
    ASSERT_GT((Point(p[0], p[1], p[2], 0, 6, " ") + " ").size(), kCacheSlotSize);
  }
  EXPECT_EQ(c.txt, txt);

  // The grid's corners exactly; the huge triangle's points (its normals
  // overflow to whatever they are).
  std::vector<std::string> got = Lines(c.dat, "   <");
  ASSERT_EQ(got.size(), corners.size() + 3);
  for (std::size_t i = 0; i < corners.size(); ++i) ASSERT_EQ(got[i], corners[i]) << "corner " << i;
  for (int v = 0; v < 3; ++v) {
    const std::string& line = got[corners.size() + static_cast<std::size_t>(v)];
    const std::string point =
        "   <" + Point(kHuge[v][0], kHuge[v][1], kHuge[v][2], 8, 4, " ") + ">";
    EXPECT_EQ(line.substr(0, point.size()), point);
  }
}

}  // namespace

// The render-ready mode end to end inside the process: the lines of real
// exports, smoothing groups, the faces left out, materials, camera and light.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "read_back.h"

namespace {
const Settings kReady{.render_ready = true};
const Settings kReadyInternal{.internal = true, .render_ready = true};

// The normals of every corner written, in order, as their text.
std::vector<std::string> CornerNormals(const std::string& dat) {
  std::vector<std::string> normals;
  for (const std::string& line : Lines(dat, "   <"))
    normals.push_back(line.substr(line.find("> <") + 2));
  return normals;
}

// A cube of side 2 about the origin, two faces a side; `smoothing` is the
// Smoothing: line of each side (empty: none), or one line for all.
std::string Cube(const std::vector<std::string>& smoothing) {
  std::string s = "Named object: \"Cube\"\nTri-mesh, Vertices: 8     Faces: 12\nVertex list:\n";
  const char* corners[] = {"-1 -1 -1", "1 -1 -1", "1 1 -1", "-1 1 -1",
                           "-1 -1 1",  "1 -1 1",  "1 1 1",  "-1 1 1"};
  for (int i = 0; i < 8; ++i) {
    std::string c = corners[i];
    const std::size_t p = c.find(' '), q = c.rfind(' ');
    s += "Vertex " + std::to_string(i) + ":  X:" + c.substr(0, p) +
         " Y:" + c.substr(p + 1, q - p - 1) + " Z:" + c.substr(q + 1) + "\n";
  }
  s += "Face list:\n";
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  int f = 0;
  for (int q = 0; q < 6; ++q) {
    const int* v = quads[q];
    const int tris[2][3] = {{v[0], v[1], v[2]}, {v[0], v[2], v[3]}};
    for (const auto& t : tris) {
      s += "Face " + std::to_string(f++) + ":    A:" + std::to_string(t[0]) +
           " B:" + std::to_string(t[1]) + " C:" + std::to_string(t[2]) + " AB:1 BC:1 CA:0\n";
      s += "Material:\"GRAY\"\n";
      const std::string& g = smoothing.size() == 1 ? smoothing[0] : smoothing[q];
      if (!g.empty()) s += "Smoothing:  " + g + "\n";
    }
  }
  return s;
}

bool AxisAligned(const std::string& normal) {
  int ones = 0, zeros = 0;
  for (const char* v : {"1.0000", "0.0000"}) {
    for (std::size_t p = normal.find(v); p != std::string::npos; p = normal.find(v, p + 1)) {
      ++(v[0] == '1' ? ones : zeros);
    }
  }
  return ones == 1 && zeros == 2;
}

TEST(RenderReady, ACubeWithAGroupPerSideHasFlatSides) {
  for (const auto& groups : {std::vector<std::string>{"1", "2", "3", "4", "5", "6"},
                             std::vector<std::string>{""},  // no Smoothing: lines: flat
                             // several groups a side, none shared with another side
                             std::vector<std::string>{"1, 8", "2", "3, 9", "4", "5, 10", "6"}}) {
    Converted c = ConvertText(Cube(groups), kReady);
    const std::vector<std::string> normals = CornerNormals(c.dat);
    ASSERT_EQ(normals.size(), 36u);
    for (const std::string& n : normals) EXPECT_TRUE(AxisAligned(n)) << n << " in\n" << c.dat;
    EXPECT_EQ(c.diag, "");
  }
}

TEST(RenderReady, ACubeInOneGroupIsSmooth) {
  Converted c = ConvertText(Cube({"1"}), kReady);
  for (const std::string& n : CornerNormals(c.dat)) {
    EXPECT_FALSE(AxisAligned(n)) << n;
    EXPECT_EQ(n.find("0.0000"), std::string::npos) << n;
  }
}

// Three faces around the origin, facing +z (groups 1), +x (1 and 2) and +y
// (2): each corner averages the faces that share a group with its own.
TEST(RenderReady, CornersFollowTheGroupsTheirFacesShare) {
  const std::string scene =
      "Named object: \"Corner\"\nTri-mesh, Vertices: 4     Faces: 3\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n"
      "Vertex 3:  X:0 Y:0 Z:1\n"
      "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nSmoothing:  1\n"
      "Face 1:    A:0 B:2 C:3 AB:1 BC:1 CA:1\nSmoothing:  1, 2\n"
      "Face 2:    A:0 B:3 C:1 AB:1 BC:1 CA:1\nSmoothing:  2\n";
  Converted c = ConvertText(scene, kReady);
  const std::string z = "<  0.0000   0.0000   1.0000>", y = "<  0.0000   1.0000   0.0000>";
  const std::string xz = "<  0.7071   0.0000   0.7071>", xy = "<  0.7071   0.7071   0.0000>";
  const std::string xyz = "<  0.5774   0.5774   0.5774>";
  EXPECT_EQ(CornerNormals(c.dat),
            (std::vector<std::string>{xz, z, xz,     // face 0 at vertices 0, 1, 2
                                      xyz, xz, xy,   // face 1 at vertices 0, 2, 3
                                      xy, xy, y}));  // face 2 at vertices 0, 3, 1
  EXPECT_EQ(c.diag, "");
}

// A triangle and its back in one group: their normals cancel at every
// vertex, and each corner takes its own face's normal.
TEST(RenderReady, NormalsThatCancelGiveWayToTheFaceNormal) {
  const std::string scene =
      "Named object: \"Leaf\"\nTri-mesh, Vertices: 3     Faces: 2\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n"
      "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nSmoothing:  1\n"
      "Face 1:    A:0 B:2 C:1 AB:1 BC:1 CA:1\nSmoothing:  1\n";
  Converted c = ConvertText(scene, kReady);
  const std::string up = "<  0.0000   0.0000   1.0000>", down = "<  0.0000   0.0000  -1.0000>";
  EXPECT_EQ(CornerNormals(c.dat), (std::vector<std::string>{up, up, up, down, down, down}));
  EXPECT_EQ(c.console,
            "Working on: \"Leaf\"\nNormals all cancel (?)\nNormals all cancel (?)\n"
            "Normals all cancel (?)\n");
}

// Single precision overflows on this face's normal; the renderer's own, from
// the corners as written, takes its place.
TEST(RenderReady, AFaceNormalSinglePrecisionCannotGive) {
  const std::string scene =
      "Named object: \"Huge\"\nTri-mesh, Vertices: 3     Faces: 1\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1e20 Y:0 Z:0\nVertex 2:  X:0 Y:1e20 Z:0\n"
      "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
  Converted c = ConvertText(scene, kReady);
  const std::string up = "<  0.0000   0.0000   1.0000>";
  EXPECT_EQ(CornerNormals(c.dat), (std::vector<std::string>{up, up, up}));
  // The default mode writes what single precision gives.
  EXPECT_NE(ConvertText(scene).dat.find("nan"), std::string::npos);
}

// A real export's shape: the material and groups on lines of their own
// after the face line, a page footer in the face list, the mesh ended by the
// next named object.
const char kExport[] =
    "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n"
    "\n"
    "Named object: \"Roof{1}\"\n"
    "Tri-mesh, Vertices: 4     Faces: 2\n"
    "Vertex list:\n"
    "Vertex 0:  X:0     Y:0     Z:0\n"
    "Vertex 1:  X:1     Y:0     Z:0\n"
    "Vertex 2:  X:1     Y:1     Z:0\n"
    "Vertex 3:  X:0     Y:1     Z:0\n"
    "Face list:\n"
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0\n"
    "Material:\"RED TILE\"\n"
    "\n"
    "                                     Page 1\n"
    "\n"
    "Smoothing:  1\n"
    "Face 1:    A:0 B:2 C:3 AB:0 BC:1 CA:1\n"
    "Material:\"r0g128b255a1\"\n"
    "\n"
    "Named object: \"Empty\"\n";

TEST(RenderReady, MaterialsFromTheirOwnLines) {
  Converted c = ConvertText(kExport, kReady);
  EXPECT_EQ(c.header,
            "INCLUDE \"colors.dat\"\nINCLUDE \"shapes.dat\"\nINCLUDE \"textures.dat\"\n"
            "INCLUDE \"scene.inc\"\n");
  EXPECT_EQ(Lines(c.dat, "{ "),
            (std::vector<std::string>{
                "{ \"Roof(1)\" }", "{ a light near the camera, as the input has none }",
                "{ a light near the camera, as the input has none }",
                "{ a camera that frames every mesh, as the input has none }"}));
  EXPECT_EQ(Lines(c.dat, "      RED_TILE").size(), 1u);
  EXPECT_EQ(Lines(c.dat, "      r0g128b255a1").size(), 1u);
  EXPECT_EQ(c.inc,
            "   { \"RED TILE\" }\n"  // a name in colour words: red, a soft highlight
            "   DECLARE RED_TILE = TEXTURE\n"
            "      COLOUR RED 1.000 GREEN 0.000 BLUE 0.000\n"
            "      AMBIENT 0.300\n"
            "      DIFFUSE 0.600\n"
            "      PHONG 0.250\n"
            "      PHONGSIZE 25.000\n"
            "   END_TEXTURE\n"
            "\n"
            "   { \"r0g128b255a1\" }\n"
            "   DECLARE r0g128b255a1 = TEXTURE\n"
            "      COLOUR RED 0.000 GREEN 0.502 BLUE 1.000\n"
            "      AMBIENT 0.300\n"
            "      PHONG 0.6\n"
            "   END_TEXTURE\n"
            "\n");
  EXPECT_EQ(c.diag, "");
  EXPECT_EQ(c.console, "Working on: \"Roof{1}\"\nWorking on: \"Empty\"\n");
}

TEST(RenderReady, InternalModeDeclaresBeforeTheMesh) {
  Converted c = ConvertText(kExport, kReadyInternal);
  EXPECT_EQ(c.header, "INCLUDE \"colors.dat\"\nINCLUDE \"shapes.dat\"\nINCLUDE \"textures.dat\"\n");
  EXPECT_LT(c.dat.find("DECLARE RED_TILE"), c.dat.find("COMPOSITE"));
  EXPECT_LT(c.dat.find("DECLARE r0g128b255a1"), c.dat.find("COMPOSITE"));
  const std::string tail =
      "{Deal with the following materials: }\n"
      " { RED_TILE: \"RED TILE\" }\n"
      " { r0g128b255a1: \"r0g128b255a1\" }\n";
  EXPECT_EQ(c.dat.substr(c.dat.size() - tail.size()), tail);
}

TEST(RenderReady, FacesWithoutAMaterialShareTheDefault) {
  const std::string scene =
      "Tri-mesh, Vertices: 3     Faces: 3\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n"
      "Face 0:    A:0 B:1 C:2 AB:1 Gold\n"  // the text after AB: is no name here
      "Face 1:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"\"\n"
      "Face 2:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"Default\"\n";
  Converted c = ConvertText(scene, kReady);
  EXPECT_EQ(Lines(c.dat, "      Default"),
            (std::vector<std::string>{"      Default", "      Default", "      Default_2"}));
  EXPECT_EQ(Lines(c.inc, "   {"),
            (std::vector<std::string>{"   { the faces without a Material: line }",
                                      "   { \"Default\" }"}));
}

TEST(RenderReady, MaterialsPastWhatDkbDeclaresAreWrittenOut) {
  std::string scene =
      "Tri-mesh, Vertices: 3     Faces: 128\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n";
  for (int f = 0; f < 128; ++f) {
    scene += "Face " + std::to_string(f) + ":    A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
    scene += "Material:\"m" + std::to_string(f) + (f == 127 ? "r255g0b0" : "") + "\"\n";
  }
  Converted c = ConvertText(scene, kReady);
  EXPECT_EQ(Lines(c.inc, "   DECLARE").size(), 126u);
  EXPECT_EQ(Lines(c.inc, "   DECLARE").back(), "   DECLARE m125 = TEXTURE");
  EXPECT_EQ(Lines(c.inc, " { "),
            (std::vector<std::string>{" { m126: \"m126\", written out at each triangle }",
                                      " { m127r255g0b0: \"m127r255g0b0\", written out at each "
                                      "triangle }"}));
  // The last two triangles carry their whole texture.
  const std::string last = c.dat.substr(c.dat.rfind("END_SMOOTH_TRIANGLE"));
  EXPECT_EQ(last.substr(0, last.find("END_OBJECT")),
            "END_SMOOTH_TRIANGLE\n   TEXTURE \n      COLOUR White\n      PHONG 0.6\n"
            "   END_TEXTURE\n");
  EXPECT_EQ(c.diag,
            "scenecvt: scene.asc:258: warning: material \"m126\" is the scene's 127th material: "
            "DKB declares at most 126 beside the names of its standard include files, so this "
            "material and every later one are written out in full at each triangle that uses "
            "it\n");
}

TEST(RenderReady, FacesTheRendererWouldRefuseAreLeftOut) {
  const std::string scene =
      "Named object: \"Flag\"\nTri-mesh, Vertices: 5     Faces: 3\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n"
      "Vertex 3:  X:0.00003 Y:0 Z:0\nVertex 4:  X:nan Y:0 Z:0\n"
      "Face 0:    A:0 B:3 C:2 AB:1 BC:1 CA:1\n"  // vertices 0 and 3 meet at four decimals
      "Face 1:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n"
      "Face 2:    A:4 B:1 C:2 AB:1 BC:1 CA:1\n";
  Converted c = ConvertText(scene, kReady);
  EXPECT_EQ(Lines(c.dat, "   SMOOTH_TRIANGLE").size(), 1u);
  EXPECT_EQ(c.txt,
            "\"Flag\"\n0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
            "0.000000 ");
  EXPECT_EQ(c.diag,
            "scenecvt: scene.asc:8: warning: face 0 of mesh \"Flag\" is degenerate as written: "
            "with 4 decimals its corners coincide or lie on one line, and the DKB renderer would "
            "stop at it; the face is left out\n"
            "scenecvt: scene.asc:10: warning: face 2 of mesh \"Flag\" uses vertex 4 at X:nan Y:0 "
            "Z:0, which the DKB renderer cannot read; the face is left out\n");
  // The box is that of the face written.
  EXPECT_EQ(Lines(c.dat, "      PLANE <-1.0  0.0  0.0>"),
            (std::vector<std::string>{"      PLANE <-1.0  0.0  0.0> 0.000000 END_PLANE"}));
}

TEST(RenderReady, TheCameraOfTheFile) {
  const std::string scene =
      "Named object: \"Camera01\"\nCamera (28mm)\n"
      "Position:  X:0 Y:-10 Z:-5\nTarget:  X:0 Y:0 Z:0\nBank angle: 0 degrees\n"
      "Named object: \"Light01\"\nDirect light\nPosition:  X:1 Y:2 Z:3\n"
      "Light color: Red=1 Green=0.5 Blue=0.25\n"
      "Named object: \"Top\"\nCamera (50mm)\n"
      "Position:  X:2 Y:3 Z:10\nTarget:  X:2 Y:3 Z:0\n";
  Converted c = ConvertText(scene, kReady);
  EXPECT_EQ(c.dat,
            "{ \"Light01\" }\n"
            "OBJECT\n"
            "   SPHERE <0.0 0.0 0.0> 0.000001 END_SPHERE\n"
            "   TRANSLATE <   1.000000    2.000000    3.000000>\n"
            "   COLOUR RED 1.00 GREEN 0.50 BLUE 0.25\n"
            "   TEXTURE\n"
            "       AMBIENT 1.0\n"
            "       DIFFUSE 0.0\n"
            "       COLOUR RED 1.00 GREEN 0.50 BLUE 0.25\n"
            "   END_TEXTURE\n"
            "   LIGHT_SOURCE\n"
            "END_OBJECT\n"
            "\n"
            // The first camera is the one looked through. A 28 mm lens:
            // 2 atan(18 / 28) across, DIRECTION 0.665 * 28 / 18 long.
            "{ \"Camera01\" }\n"
            "VIEW_POINT\n"
            "   LOCATION <   0.000000  -10.000000   -5.000000>\n"
            "   DIRECTION <0.0 0.0 1.034444>\n"
            "   RIGHT <-1.33 0.0 0.0>\n"
            "   SKY <0.0 0.0 1.0>\n"
            "   LOOK_AT <   0.000000    0.000000    0.000000>\n"
            "END_VIEW_POINT\n"
            "\n"
            "\n{Deal with the following materials: }\n");
  EXPECT_EQ(c.diag, "");
  EXPECT_NE(c.console.find("Cameras: \"Camera01\" (looked through), \"Top\"; --camera NAME "
                           "looks through another\n"),
            std::string::npos);
  // --camera picks one by its name, with or without its quotes, in any case;
  // the one that looks straight down has y up in its picture.
  for (const char* name : {"Top", "\"Top\"", "top"}) {
    Settings top = kReady;
    top.camera = name;
    Converted t = ConvertText(scene, top);
    EXPECT_EQ(Lines(t.dat, "   LOCATION"),
              (std::vector<std::string>{"   LOCATION <   2.000000    3.000000   10.000000>"}))
        << name;
    EXPECT_EQ(Lines(t.dat, "   SKY"), (std::vector<std::string>{"   SKY <0.0 1.0 0.0>"}));
  }
  // --camera auto frames the scene instead; a name of no camera gets a
  // warning and the first.
  Settings automatic = kReady;
  automatic.camera = "auto";
  EXPECT_EQ(Lines(ConvertText(scene, automatic).dat, "{ a camera").size(), 0u);  // nothing to frame
  Settings other = kReady;
  other.camera = "Side";
  Converted o = ConvertText(scene, other);
  EXPECT_EQ(o.diag,
            "scenecvt: scene.asc: warning: no camera is named \"Side\" (the input's: "
            "\"Camera01\", \"Top\"); the first is looked through\n");
  EXPECT_EQ(Lines(o.dat, "   DIRECTION"),
            (std::vector<std::string>{"   DIRECTION <0.0 0.0 1.034444>"}));
  // A 28 mm lens: 2 atan(18 / 28) across, DIRECTION 0.665 * 28 / 18 long.
  Converted one = ConvertText(scene.substr(0, scene.find("Named object: \"Top\"")), kReady);
  EXPECT_EQ(Lines(one.dat, "   DIRECTION"),
            (std::vector<std::string>{"   DIRECTION <0.0 0.0 1.034444>"}));
  EXPECT_EQ(Lines(one.dat, "   SKY"), (std::vector<std::string>{"   SKY <0.0 0.0 1.0>"}));
}

// The cube of side 2 seen from 30 degrees right and 30 up: the sphere about
// its centre through its corners (radius sqrt(3)) fills the picture's height
// (half of it at tan(V/2) = 0.36 / 1.33) with 8% to spare, from 7.159 away,
// at (0.433, -0.75, 0.5) times that. A key light stands above and to the
// left of the camera, a fill at 0.45 to its right; in DKB both are dimmed
// to 0.63 of that, so that the ambient 0.3 and a diffuse 0.6 of both come to
// 0.85 at most.
TEST(RenderReady, AScenesOwnCameraAndLight) {
  Converted c = ConvertText(Cube({""}), kReady);
  const std::string tail = c.dat.substr(c.dat.find("END_COMPOSITE\n\n") + 15);
  EXPECT_EQ(tail,
            "{ a light near the camera, as the input has none }\n"
            "OBJECT\n"
            "   SPHERE <0.0 0.0 0.0> 0.000035 END_SPHERE\n"
            "   TRANSLATE <  -1.693973   -5.657441    7.300011>\n"
            "   COLOUR RED 0.63 GREEN 0.63 BLUE 0.63\n"
            "   TEXTURE\n"
            "       AMBIENT 1.0\n"
            "       DIFFUSE 0.0\n"
            "       COLOUR RED 0.63 GREEN 0.63 BLUE 0.63\n"
            "   END_TEXTURE\n"
            "   LIGHT_SOURCE\n"
            "END_OBJECT\n"
            "\n"
            "{ a light near the camera, as the input has none }\n"
            "OBJECT\n"
            "   SPHERE <0.0 0.0 0.0> 0.000035 END_SPHERE\n"
            "   TRANSLATE <   7.261458   -2.553811    4.199824>\n"
            "   COLOUR RED 0.28 GREEN 0.28 BLUE 0.28\n"
            "   TEXTURE\n"
            "       AMBIENT 1.0\n"
            "       DIFFUSE 0.0\n"
            "       COLOUR RED 0.28 GREEN 0.28 BLUE 0.28\n"
            "   END_TEXTURE\n"
            "   LIGHT_SOURCE\n"
            "END_OBJECT\n"
            "\n"
            "{ a camera that frames every mesh, as the input has none }\n"
            "VIEW_POINT\n"
            "   LOCATION <   3.100187   -5.369680    3.579787>\n"
            "   DIRECTION <0.0 0.0 1.847222>\n"
            "   RIGHT <-1.33 0.0 0.0>\n"
            "   SKY <0.0 0.0 1.0>\n"
            "   LOOK_AT <   0.000000    0.000000    0.000000>\n"
            "END_VIEW_POINT\n"
            "\n"
            "\n{Deal with the following materials: }\n");
}

// A mapped mesh's vertex lines carry texture coordinates behind the point;
// the lines after an ignored face line are ignored with it.
TEST(RenderReady, MappedMeshesAndIgnoredFaceLines) {
  const std::string scene =
      "Named object: \"Map\"\nTri-mesh, Vertices: 3     Faces: 1\nMapped\nVertex list:\n"
      "Vertex 0:  X:0     Y:0     Z:0     U:0.498397     V:0.49062\n"
      "Vertex 1:  X:1     Y:0     Z:0     U:1     V:0\n"
      "Vertex 2:  X:0     Y:1     Z:0     U:0     V:1\n"
      "Face list:\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"TILE\"\n"
      "Face 5:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"LOST\"\nSmoothing:  1\n";
  Converted c = ConvertText(scene, kReady);
  EXPECT_EQ(
      Lines(c.dat, "   <"),
      (std::vector<std::string>{"   <  0.0000   0.0000   0.0000> <  0.0000   0.0000   1.0000>",
                                "   <  1.0000   0.0000   0.0000> <  0.0000   0.0000   1.0000>",
                                "   <  0.0000   1.0000   0.0000> <  0.0000   0.0000   1.0000>"}));
  EXPECT_EQ(Lines(c.inc, "   DECLARE"), (std::vector<std::string>{"   DECLARE TILE = TEXTURE"}));
  EXPECT_EQ(
      c.diag,
      "scenecvt: scene.asc:11: warning: face 5 is outside the mesh's 1 faces; line ignored\n");
}

// A strip of `faces` triangles along x, each its own material-less face.
std::string Strip(int faces) {
  std::string s = "Named object: \"Strip\"\nTri-mesh, Vertices: " + std::to_string(faces + 2) +
                  "     Faces: " + std::to_string(faces) + "\n";
  for (int v = 0; v < faces + 2; ++v) {
    s += "Vertex " + std::to_string(v) + ":  X:" + std::to_string(v / 2) +
         " Y:" + std::to_string(v % 2) + " Z:0\n";
  }
  for (int f = 0; f < faces; ++f) {
    s += "Face " + std::to_string(f) + ":    A:" + std::to_string(f) +
         " B:" + std::to_string(f + 1) + " C:" + std::to_string(f + 2) + " AB:1 BC:1 CA:1\n";
  }
  return s;
}

// Runs of 64 faces, and runs of 64 runs, each a COMPOSITE with its own box.
TEST(RenderReady, LargeMeshesAreSplitIntoBoxedRuns) {
  struct Case {
    int faces;
    std::size_t composites;
  };
  for (const Case& c : {Case{64, 1}, Case{65, 3}, Case{130, 4}, Case{4096, 65}, Case{4097, 68}}) {
    Converted conv = ConvertText(Strip(c.faces), kReady);
    const std::vector<std::string> open = Lines(conv.dat, "COMPOSITE");
    EXPECT_EQ(open.size(), c.composites) << c.faces;
    EXPECT_EQ(Lines(conv.dat, "END_COMPOSITE").size(), c.composites) << c.faces;
    EXPECT_EQ(Lines(conv.dat, "BOUNDED_BY").size(), c.composites) << c.faces;
    EXPECT_EQ(Lines(conv.dat, "   SMOOTH_TRIANGLE").size(), static_cast<std::size_t>(c.faces));
  }
  // Face f spans x from f / 2 to f / 2 + 1: the second run of 130 faces,
  // faces 64 to 127, spans x 32 to 64; the mesh spans 0 to 65.
  Converted conv = ConvertText(Strip(130), kReady);
  EXPECT_EQ(Lines(conv.dat, "      PLANE < 1.0  0.0  0.0>"),
            (std::vector<std::string>{"      PLANE < 1.0  0.0  0.0> 32.000000 END_PLANE",
                                      "      PLANE < 1.0  0.0  0.0> 64.000000 END_PLANE",
                                      "      PLANE < 1.0  0.0  0.0> 65.000000 END_PLANE",
                                      "      PLANE < 1.0  0.0  0.0> 65.000000 END_PLANE"}));
  EXPECT_EQ(Lines(conv.dat, "      PLANE <-1.0  0.0  0.0>"),
            (std::vector<std::string>{"      PLANE <-1.0  0.0  0.0> 0.000000 END_PLANE",
                                      "      PLANE <-1.0  0.0  0.0> -32.000000 END_PLANE",
                                      "      PLANE <-1.0  0.0  0.0> -64.000000 END_PLANE",
                                      "      PLANE <-1.0  0.0  0.0> 0.000000 END_PLANE"}));
}

TEST(RenderReady, TheDefaultModeIgnoresTheExportsLines) {
  Converted c = ConvertText(kExport);
  EXPECT_EQ(Lines(c.inc, "   DECLARE"),
            (std::vector<std::string>{"   DECLARE BC:1_CA:0 = TEXTURE",
                                      "   DECLARE BC:1_CA:1 = TEXTURE"}));
  EXPECT_EQ(Lines(c.dat, "{ "), (std::vector<std::string>{"{ \"Roof{1}\" }", "{ \"Empty\" }"}));
}

// A tetrahedron whose box is the cube from -h to h on each axis, and a camera
// before it where `camera` gives the camera's lines.
std::string Tetrahedron(const std::string& h, const std::string& camera = "") {
  const std::string m = "-" + h;
  return camera + "Named object: \"Tet\"\nTri-mesh, Vertices: 4     Faces: 4\n" +
         "Vertex 0:  X:" + m + " Y:" + m + " Z:" + m + "\nVertex 1:  X:" + h + " Y:" + m +
         " Z:" + m + "\nVertex 2:  X:" + m + " Y:" + h + " Z:" + m + "\nVertex 3:  X:" + m +
         " Y:" + m + " Z:" + h +
         "\nFace 0:    A:0 B:2 C:1 AB:1 BC:1 CA:1\nFace 1:    A:0 B:1 C:3 AB:1 BC:1 CA:1\n"
         "Face 2:    A:0 B:3 C:2 AB:1 BC:1 CA:1\nFace 3:    A:1 B:2 C:3 AB:1 BC:1 CA:1\n";
}

// Neither renderer draws anything farther than 1e7 from the camera: a scene
// that reaches beyond gets a warning, in both formats, whether its camera is
// the file's or the one the program adds to frame it (whose distance grows
// with the scene: a cube 3e6 across shows in part, one of 4e6 not at all).
TEST(RenderReady, AScenePartlyOrWhollyBeyondWhatTheRendererDraws) {
  const std::string far_camera = "Camera (50mm)\nPosition:  X:0 Y:-2e7 Z:0\nTarget:  X:0 Y:0 Z:0\n";
  const std::string inside = "Camera (50mm)\nPosition:  X:0 Y:0 Z:0\nTarget:  X:-1 Y:1 Z:-1\n";
  const struct {
    std::string input;
    const char* lacks;  // what the warning says the picture lacks; "" for no warning
    const char* start;  // how it starts
  } cases[] = {
      {Tetrahedron("5e5"), "", ""},
      {Tetrahedron("1e6"), "", ""},
      {Tetrahedron("1.5e6"), "may lack those farther than that",
       "scenecvt: scene.asc: warning: the scene's faces lie 8237744 to 13278077 units from the "
       "camera the program adds to frame them, but "},
      {Tetrahedron("5e6"), "shows none of them",
       "scenecvt: scene.asc: warning: the scene's faces lie 27459148 to 44260255 units from the "
       "camera the program adds"},
      {Tetrahedron("1", far_camera), "shows none of them",
       "scenecvt: scene.asc:1: warning: the scene's faces lie 19999999 to 20000001 units from "
       "this camera, but "},
      {Tetrahedron("1.5e7", inside), "may lack those farther than that",
       "scenecvt: scene.asc:1: warning: the scene's faces lie 0 to 25980762 units from this "
       "camera"},
  };
  for (const auto& k : cases) {
    for (Format format : {kDkb, kPov}) {
      Settings s = kReady;
      s.format = format;
      const Converted c = ConvertText(k.input, s);
      const std::string what = k.input.substr(0, 160) + (format == kPov ? " pov" : " dkb");
      if (*k.lacks == '\0') {
        EXPECT_EQ(c.diag, "") << what;
        continue;
      }
      const std::string renderer = format == kPov ? "POV-Ray" : "the DKB renderer";
      EXPECT_EQ(c.diag.rfind(k.start, 0), 0u) << what << "\n" << c.diag;
      EXPECT_NE(c.diag.find(", but " + renderer +
                            " draws nothing farther than 10000000 from the camera, so the "
                            "picture " +
                            k.lacks + "; scale the scene down\n"),
                std::string::npos)
          << what << "\n"
          << c.diag;
      EXPECT_EQ(c.diag.find('\n'), c.diag.size() - 1) << what;  // one warning
      EXPECT_EQ(c.status, 0) << what;
    }
  }
}
}  // namespace

// The POV-Ray output (--pov): its header, cameras, lights, meshes, materials
// and identifiers.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "conversion.h"
#include "read_back.h"
#include "run/vec3.h"
#include "scene/pov_names.h"

namespace {
const char kFinal[] = "\n// Deal with the following materials:\n";

Converted Pov(const std::string& input, bool internal = false) {
  Settings s;
  s.format = kPov;
  s.internal = internal;
  return ConvertText(input, s);
}

const char kWhite[] = " = texture { pigment { color rgb 1 } finish { phong 1 } }  // \"";

TEST(Pov, HeaderIncludesTheIncludeFileByItsNameAlone) {
  Converted c = Pov("");
  EXPECT_EQ(c.header,
            "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n#include \"scene-pov.inc\"\n");
  EXPECT_EQ(c.dat, kFinal);
  EXPECT_EQ(c.inc, "");
  Converted i = Pov("", true);
  EXPECT_EQ(i.header, "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n");
  EXPECT_EQ(i.dat, kFinal);
}

// The default mode's camera frames the scene as the DKB output's does: a
// RIGHT of 1.33 across a DIRECTION of length 1, whatever the lens.
TEST(Pov, CameraLooksFromItsPositionAtItsTargetAsTheDkbOutputsDoes) {
  Converted c =
      Pov("Named object: \"Camera01\"\n"
          "Camera (50.000004mm)\n"
          "Position:  X:3 Y:0.3 Z:4\n"
          "Target:  X:0 Y:0 Z:-1e-5\n"
          "Bank angle: 0 degrees\n");
  EXPECT_EQ(c.dat, std::string("// \"Camera01\"\n"
                               "camera {\n"
                               "  perspective\n"
                               "  location <3,0.3,4>\n"
                               "  sky <0,0,1>\n"
                               "  right -x*image_width/image_height\n"
                               "  angle 2*degrees(atan(1.33/2))\n"
                               "  look_at <0,0,-1e-5>\n"
                               "}\n\n") +
                       kFinal);
  EXPECT_EQ(c.console, "Working on: \"Camera01\"\n");
  EXPECT_EQ(c.diag, "");
}

struct CameraCase {
  const char* what;
  const char* lines;
  const char* block;  // the camera block, or nothing
  const char* diag;
};

TEST(Pov, CamerasThatNeedCare) {
  const char kLook[] = "  right -x*image_width/image_height\n  angle 2*degrees(atan(1.33/2))\n";
  const CameraCase cases[] = {
      {"straight down: +y is up in the picture",
       "Camera (28mm)\nPosition: X:1 Y:2 Z:30\nTarget: X:1 Y:2 Z:-4\n",
       "camera {\n  perspective\n  location <1,2,30>\n  sky <0,1,0>\n", ""},
      {"a hair's breadth from straight up, which POV-Ray takes for straight",
       "Camera (28mm)\nPosition: X:1 Y:2 Z:-30\nTarget: X:1.0000001 Y:2 Z:4000000\n",
       "camera {\n  perspective\n  location <1,2,-30>\n  sky <0,1,0>\n", ""},
      {"no lens, which does not count; no position line: at the origin",
       "Camera\nTarget: X:0 Y:5 Z:0\n",
       "camera {\n  perspective\n  location <0,0,0>\n  sky <0,0,1>\n", ""},
      {"a lens that cannot be, which does not count either",
       "Camera (1e-4mm)\nTarget: X:0 Y:5 Z:0\n",
       "camera {\n  perspective\n  location <0,0,0>\n  sky <0,0,1>\n", ""},
      {"the position before the camera line does not count",
       "Camera (50mm)\nPosition: X:9 Y:9 Z:9\nDirect light\nCamera (50mm)\nTarget: X:0 Y:5 Z:0\n",
       "camera {\n  perspective\n  location <0,0,0>\n  sky <0,0,1>\n",
       "scenecvt: scene.asc:1: warning: this camera has no target line; it is left out\n"
       "scenecvt: scene.asc:3: warning: this light has no light color line; it is left out\n"},
      {"on its own target", "Camera (28mm)\nPosition: X:1 Y:2 Z:3\nTarget: X:1 Y:2 Z:3\n", "",
       "scenecvt: scene.asc:3: warning: the camera stands on its target, or less than 1e-05 "
       "from it as written, where POV-Ray stops (\"Camera location and look_at point must be "
       "different\"), so POV-Ray's camera would look nowhere; it is left out\n"},
      {"a target line without a camera", "Position: X:1 Y:1 Z:1\nTarget: X:0 Y:5 Z:0\n", "",
       "scenecvt: scene.asc:1: warning: position line outside a camera or light; ignored\n"
       "scenecvt: scene.asc:2: warning: target line outside a camera; ignored\n"},
      {"a camera without a target line: a named object ends it",
       "Camera (50mm)\nPosition: X:1 Y:1 Z:1\nNamed object: \"Box\"\nTarget: X:0 Y:5 Z:0\n",
       "// \"Box\"\n",
       "scenecvt: scene.asc:1: warning: this camera has no target line; it is left out\n"
       "scenecvt: scene.asc:4: warning: target line outside a camera; ignored\n"},
      {"a camera whose numbers POV-Ray cannot read",
       "Camera (50mm)\nPosition: X:nan Y:1 Z:1\nTarget: X:0 Y:0 Z:0\n", "",
       "scenecvt: scene.asc:3: warning: the camera's position or target is not a finite number, "
       "which POV-Ray cannot read; the camera is left out\n"},
  };
  for (const CameraCase& k : cases) {
    Converted c = Pov(k.lines);
    const std::string start(k.block);
    EXPECT_EQ(c.dat.substr(0, start.size()), start) << k.what;
    if (start.rfind("camera", 0) == 0) {
      EXPECT_NE(c.dat.find(kLook), std::string::npos) << k.what;
    } else {
      EXPECT_EQ(c.dat, start + kFinal) << k.what;
    }
    EXPECT_EQ(c.diag, k.diag) << k.what;
  }
}

// POV-Ray stops at a camera less than 1e-5 from its target, as it reads
// both from the text: such a camera is left out, in both modes (the
// render-ready mode then frames the scene with a camera of its own).
TEST(Pov, CamerasPovRayStopsAtAreLeftOut) {
  const struct {
    const char* position;
    const char* target;
    bool kept;
  } cases[] = {
      {"X:5.000001 Y:-20 Z:5", "X:5 Y:-20 Z:5", false},
      {"X:5 Y:-20 Z:5.000009", "X:5 Y:-20 Z:5", false},
      {"X:0.000005 Y:0.000005 Z:0.000005", "X:0 Y:0 Z:0", false},  // 8.7e-6 away
      {"X:100.000001 Y:0 Z:0", "X:100 Y:0 Z:0", false},            // 100 as a float
      {"X:0.00001 Y:0 Z:0", "X:0 Y:0 Z:0", true},                  // 1e-5 exactly
      {"X:0.000006 Y:0.000006 Z:0.000006", "X:0 Y:0 Z:0", true},   // 1.04e-5
      // 7.6e-6 apart as floats, but POV-Ray reads 100.00001 and 100.
      {"X:100.00001 Y:0 Z:0", "X:100 Y:0 Z:0", true},
      {"X:5.0001 Y:-20 Z:5", "X:5 Y:-20 Z:5", true},
  };
  const std::string mesh =
      "Named object: \"Box\"\nTri-mesh, Vertices: 3     Faces: 1\n"
      "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n"
      "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
  for (const auto& k : cases) {
    const std::string input = std::string("Named object: \"Cam\"\nCamera (50mm)\nPosition:  ") +
                              k.position + "\nTarget:  " + k.target + "\n" + mesh;
    for (bool ready : {false, true}) {
      Settings s;
      s.format = kPov;
      s.render_ready = ready;
      const Converted c = ConvertText(input, s);
      const std::string what = std::string(k.position) + (ready ? " render-ready" : "");
      const bool camera = c.dat.find("camera {") != std::string::npos;
      const bool framed = c.dat.find("// a camera that frames every mesh") != std::string::npos;
      EXPECT_EQ(camera, k.kept || ready) << what;
      EXPECT_EQ(framed, ready && !k.kept) << what;
      // (A camera kept may see none of the box: another warning, not this.)
      if (k.kept) {
        EXPECT_EQ(c.diag.find("stands on its target"), std::string::npos) << what;
        continue;
      }
      // (The default mode then has no camera: a note of its own follows.)
      EXPECT_EQ(c.diag.rfind("scenecvt: scene.asc:4: warning: the camera stands on its target, or "
                             "less than 1e-05 from it as written, where POV-Ray stops (\"Camera "
                             "location and look_at point must be different\"), so POV-Ray's "
                             "camera would look nowhere; it is left out\n",
                             0),
                0u)
          << what << c.diag;
    }
  }
}

// POV-Ray looks through one camera and warns of every other: the default
// mode keeps the last one the input gives (DKB looks through the last), each
// earlier one blanked out where it stood, whether its text is still in the
// output's buffer or already in the file; a camera POV-Ray cannot take does
// not count.
TEST(Pov, OnlyTheLastCameraIsWritten) {
  const std::string input =
      "Named object: \"A\"\nCamera (50mm)\nPosition:  X:0 Y:-10 Z:2\nTarget:  X:0 Y:0 Z:0\n"
      "Named object: \"Box\"\nTri-mesh, Vertices: 3     Faces: 1\nVertex 0:  X:-1 Y:0 Z:0\n"
      "Vertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:0 Z:1\nFace 0:    A:0 B:1 C:2 AB:1 Stone\n"
      "Named object: \"B\"\nCamera (35mm)\nPosition:  X:0 Y:-12 Z:3\nTarget:  X:0 Y:0 Z:1\n"
      "Named object: \"C\"\nCamera (28mm)\nPosition:  X:1 Y:-8 Z:1\nTarget:  X:0 Y:0 Z:1\n"
      "Named object: \"D\"\nCamera (28mm)\nPosition:  X:0 Y:0 Z:1\nTarget:  X:0 Y:0 Z:1\n";
  const std::string blank = "// a later camera of the input replaces this one";
  for (std::size_t buffer : {std::size_t{0}, std::size_t{16}}) {
    Settings s;
    s.format = kPov;
    s.buffer = buffer;  // 16 bytes: every camera is in the file when the next comes
    const Converted c = ConvertText(input, s);
    EXPECT_EQ(c.dat.find("camera {"), c.dat.rfind("camera {")) << buffer;
    EXPECT_NE(c.dat.find("// \"C\"\ncamera {\n  perspective\n  location <1,-8,1>\n"),
              std::string::npos)
        << buffer;
    // A and B, blanked where they stood, each its block's size: a comment
    // line, blanks, and the blank line after a block.
    for (const char* name : {"A", "B"}) {
      const std::string lines =
          input.substr(input.find(std::string("Named object: \"") + name + "\"\n"));
      const std::string alone =
          Pov(lines.substr(0, lines.find('\n', lines.find("Target:")) + 1)).dat;
      const std::string head = std::string("// \"") + name + "\"\n";
      const std::size_t size = alone.size() - head.size() - std::strlen(kFinal);
      ASSERT_EQ(alone.rfind(head + "camera {", 0), 0u) << name;
      std::string blanked = blank;
      blanked.resize(size - 2, ' ');
      EXPECT_NE(c.dat.find(head + blanked + "\n\n// \""), std::string::npos) << name << buffer;
    }
    EXPECT_EQ(c.diag,
              "scenecvt: scene.asc:22: warning: the camera stands on its target, or less than "
              "1e-05 from it as written, where POV-Ray stops (\"Camera location and look_at point "
              "must be different\"), so POV-Ray's camera would look nowhere; it is left out\n")
        << buffer;
    // The console names them, and the one kept.
    EXPECT_NE(c.console.find("Cameras: \"A\", \"B\", \"C\" (looked through); POV-Ray looks "
                             "through one, so the .pov keeps the last, as DKB looks through the "
                             "last\n"),
              std::string::npos)
        << c.console;
  }
  // One camera: no word of it, the block as ever.
  const Converted one = Pov(input.substr(0, input.find("Named object: \"B\"")));
  EXPECT_EQ(one.diag, "");
  EXPECT_EQ(one.console.find("Cameras:"), std::string::npos);
  EXPECT_EQ(one.dat.find(blank), std::string::npos);
}

TEST(Pov, LightStandsAtItsPositionInItsColour) {
  // Blue is missing from the light colour line: the ambient line's value
  // stays, as in the DKB output.
  Converted c =
      Pov("Ambient light color: Red=0.1 Green=0.2 Blue=0.125\n"
          "Named object: \"Light01\"\n"
          "Direct light\n"
          "Position:  X:100.1 Y:-0.0000001 Z:-2.5\n"
          "Light color: Red=0.5 Green=0.375\n");
  EXPECT_EQ(c.dat, std::string("// \"Light01\"\n"
                               "light_source {\n"
                               "  <100.1,-1e-7,-2.5>\n"
                               "  color srgb <0.5,0.375,0.125>\n"
                               "  looks_like { sphere { <0,0,0>, 1 pigment { color srgb "
                               "<0.5,0.375,0.125> } finish { ambient 1 diffuse 0 } } }\n"
                               "}\n\n") +
                       kFinal);
  EXPECT_EQ(c.diag, "");
}

TEST(Pov, LightsThatCannotBeWrittenWhole) {
  Converted c =
      Pov("Light color: Red=1 Green=1 Blue=1\n"
          "Direct light\n"
          "Position:  X:1 Y:2 Z:3\n"
          "Camera (50mm)\n"
          "Direct light\n"
          "Light color: Red=inf Green=1 Blue=1\n"
          "Direct light\n"
          "Light color: Red=1 Green=1 Blue=1\n");
  // Only the last light is whole; it stands at the origin, as it has no
  // position line.
  EXPECT_EQ(c.dat, std::string("light_source {\n  <0,0,0>\n  color srgb <1,1,1>\n"
                               "  looks_like { sphere { <0,0,0>, 1 pigment { color srgb <1,1,1> "
                               "} finish { ambient 1 diffuse 0 } } }\n}\n\n") +
                       kFinal);
  EXPECT_EQ(c.diag,
            "scenecvt: scene.asc:1: warning: light color line outside a light; ignored\n"
            "scenecvt: scene.asc:2: warning: this light has no light color line; it is left out\n"
            "scenecvt: scene.asc:4: warning: this camera has no target line; it is left out\n"
            "scenecvt: scene.asc:6: warning: the light's position or colour is not a finite "
            "number, which POV-Ray cannot read; the light is left out\n");
}

// A pyramid of four faces over five vertices, two materials.
const char kNoCamera[] =
    "scenecvt: scene.asc: warning: the scene has no camera, so POV-Ray looks through its own, "
    "which stands at the origin and looks along +z, mostly from inside the objects or past them; "
    "--render-ready adds a camera that frames the scene\n";

const char kPyramid[] =
    "Named object: \"Pyramid\"\n"
    "Tri-mesh, Vertices: 5     Faces: 4\n"
    "Vertex 0:  X: -1     Y: -1     Z: 0\n"
    "Vertex 1:  X: 1     Y: -1     Z: 0\n"
    "Vertex 2:  X: 1     Y: 1     Z: 0\n"
    "Vertex 3:  X: -1     Y: 1     Z: 0.1\n"
    "Vertex 4:  X: 0     Y: 0     Z: 1.5\n"
    "Face 0:    A:0 B:1 C:4 AB:1 Gold leaf\n"
    "Face 1:    A:1 B:2 C:4 AB:1 Gold leaf\n"
    "Face 2:    A:2 B:3 C:4 AB:1 BC:1 CA:0\n"
    "Face 3:    A:3 B:0 C:4 AB:1 Gold leaf\n";

// The text between `from` and the next "  }\n" after it.
std::string Section(const std::string& text, const std::string& from) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = text.find("  }\n", start);
  return text.substr(start, end - start);
}

// The normals of a mesh2's normal_vectors, each "x y z" with four decimals,
// as the DKB output writes them ("%8.4f" without the padding).
std::vector<std::string> NormalsToFourDecimals(const std::string& dat) {
  std::vector<std::string> out;
  std::string list = Section(dat, "  normal_vectors {\n");
  for (std::size_t at = list.find("    <"); at != std::string::npos;
       at = list.find("    <", at + 1)) {
    float x, y, z;
    EXPECT_EQ(std::sscanf(list.c_str() + at, "    <%f,%f,%f>", &x, &y, &z), 3);
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", x, y, z);
    out.push_back(text);
  }
  return out;
}

// The normal of each vertex in the DKB output, in the same form.
std::vector<std::string> DkbNormals(const std::string& dat, int vertices) {
  std::vector<std::string> out(static_cast<std::size_t>(vertices));
  for (std::size_t at = dat.find("   <"); at != std::string::npos; at = dat.find("   <", at + 1)) {
    float p[3], n[3];
    if (std::sscanf(dat.c_str() + at, "   <%f %f %f> <%f %f %f>", &p[0], &p[1], &p[2], &n[0], &n[1],
                    &n[2]) != 6)
      continue;
    // The pyramid's vertices are told apart by x, y and z together.
    const int v = p[2] > 1 ? 4 : (p[0] > 0 ? (p[1] > 0 ? 2 : 1) : (p[1] > 0 ? 3 : 0));
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", n[0], n[1], n[2]);
    out[static_cast<std::size_t>(v)] = text;
  }
  return out;
}

TEST(Pov, MeshIsOneMesh2WithEachVertexAndNormalOnce) {
  Converted c = Pov(kPyramid);
  const std::string normals = Section(c.dat, "  normal_vectors {\n");
  std::string without_normals = c.dat;
  without_normals.erase(without_normals.find(normals), normals.size());
  EXPECT_EQ(without_normals, std::string("// \"Pyramid\"\n"
                                         "mesh2 {\n"
                                         "  vertex_vectors {\n"
                                         "    5,\n"
                                         "    <-1,-1,0>,\n"
                                         "    <1,-1,0>,\n"
                                         "    <1,1,0>,\n"
                                         "    <-1,1,0.1>,\n"
                                         "    <0,0,1.5>,\n"
                                         "  }\n"
                                         "  }\n"
                                         "  texture_list {\n"
                                         "    2,\n"
                                         "    texture { Gold_leaf }\n"
                                         "    texture { BC_1_CA_0 }\n"
                                         "  }\n"
                                         "  face_indices {\n"
                                         "    4,\n"
                                         "    <0,1,4>, 0,\n"
                                         "    <1,2,4>, 0,\n"
                                         "    <2,3,4>, 1,\n"
                                         "    <3,0,4>, 0,\n"
                                         "  }\n"
                                         "}\n\n") +
                                 kFinal);
  EXPECT_EQ(normals.substr(0, 26), "  normal_vectors {\n    5,\n");
  // The very normals of the DKB output of the same scene, with every digit.
  EXPECT_EQ(NormalsToFourDecimals(c.dat), DkbNormals(ConvertText(kPyramid).dat, 5));
  EXPECT_NE(normals.find("    <0.016723193,-0.016723199,0.9997203>,\n"), std::string::npos);
  EXPECT_EQ(c.inc, std::string("#declare Gold_leaf") + kWhite + "Gold_leaf\"\n" +
                       "#declare BC_1_CA_0" + kWhite + "BC:1_CA:0\"\n");
  // No name warnings: the identifiers are made for them. The pyramid has no
  // camera, which is said.
  EXPECT_EQ(c.diag, kNoCamera);
  EXPECT_EQ(c.txt, ConvertText(kPyramid).txt);  // the text dump as in the DKB output
}

// POV-Ray's own camera sees most scenes from inside or not at all: a scene
// of faces without a camera of its own says so once, with the way out. A
// camera that is left out counts as none.
TEST(Pov, FacesWithoutACameraGetANote) {
  const std::string camera = "Camera (50mm)\nPosition: X:5 Y:-5 Z:5\nTarget: X:0 Y:0 Z:0\n";
  const std::string unusable = "Camera (50mm)\nPosition: X:0 Y:0 Z:0\nTarget: X:0 Y:0 Z:0\n";
  const std::string light = "Direct light\nPosition: X:5 Y:5 Z:5\nLight color: Red=1\n";
  const struct {
    std::string input;
    bool internal;
    const char* diag;
  } cases[] = {
      {kPyramid, false, kNoCamera},
      {kPyramid, true, kNoCamera},
      {light + kPyramid, false, kNoCamera},
      {camera + kPyramid, false, ""},
      {kPyramid + camera, false, ""},
      {light, false, ""},  // no face to see
      {"Tri-mesh, Vertices: 3 Faces: 1\n", false,
       "scenecvt: scene.asc:1: warning: the mesh of this header is not complete at the end of the "
       "input (no face 0 came); it is not written\n"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Pov(k.input, k.internal).diag, k.diag) << k.input;
  }
  const std::string on_target =
      "scenecvt: scene.asc:3: warning: the camera stands on its target, or less than 1e-05 from "
      "it as written, where POV-Ray stops (\"Camera location and look_at point must be "
      "different\"), so POV-Ray's camera would look nowhere; it is left out\n";
  EXPECT_EQ(Pov(unusable + kPyramid).diag, on_target + kNoCamera);
  // Render-ready adds the camera, and the DKB output is not concerned.
  Settings ready;
  ready.format = kPov;
  ready.render_ready = true;
  EXPECT_EQ(ConvertText(kPyramid, ready).diag.find("no camera"), std::string::npos);
  EXPECT_EQ(ConvertText(kPyramid).diag.find("no camera"), std::string::npos);
}

// A face and its reverse over the same three corners: every vertex normal
// cancels at the vertex only they use, which POV-Ray would replace with
// <1,0,0>. That corner gets its face's own normal instead; the other
// corners keep their vertex normals.
TEST(Pov, CornersWhoseNormalCancelsGetTheirFacesNormal) {
  Converted c =
      Pov("Tri-mesh, Vertices: 4 Faces: 3\n"
          "Vertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\n"
          "Vertex 3: X:0 Y:0 Z:-1\n"
          "Face 0: A:0 B:1 C:2 AB:1 m\n"
          "Face 1: A:0 B:2 C:1 AB:1 m\n"
          "Face 2: A:0 B:3 C:1 AB:1 m\n");
  EXPECT_EQ(c.dat, std::string("mesh2 {\n"
                               "  vertex_vectors {\n"
                               "    4,\n"
                               "    <0,0,0>,\n"
                               "    <1,0,0>,\n"
                               "    <0,1,0>,\n"
                               "    <0,0,-1>,\n"
                               "  }\n"
                               "  normal_vectors {\n"
                               "    6,\n"
                               "    <0,-1,0>,\n"    // vertex 0: face 2's normal is left of its sum
                               "    <0,-1,0>,\n"    // vertex 1: the same
                               "    <0,0,1>,\n"     // vertex 2: cancels; a stand-in, unused
                               "    <0,-1,0>,\n"    // vertex 3
                               "    <0,0,1>,\n"     // face 0's own normal
                               "    <-0,-0,-1>,\n"  // face 1's, negative zeros as they are
                               "  }\n"
                               "  face_indices {\n"
                               "    3,\n"
                               "    <0,1,2>,\n"
                               "    <0,2,1>,\n"
                               "    <0,3,1>,\n"
                               "  }\n"
                               "  normal_indices {\n"
                               "    3,\n"
                               "    <0,1,4>,\n"
                               "    <0,5,1>,\n"
                               "    <0,3,1>,\n"
                               "  }\n"
                               "  texture { m }\n"
                               "}\n\n") +
                       kFinal);
  EXPECT_EQ(c.console, "Normals all cancel (?)\n");  // the console as for the DKB output
}

// Only the vertices that written faces use are listed, renumbered in their
// order; a face left out takes its vertex with it.
TEST(Pov, VerticesOfNoWrittenFaceAreLeftOut) {
  Converted c =
      Pov("Tri-mesh, Vertices: 6 Faces: 3\n"
          "Vertex 0: X:9 Y:9 Z:9\n"  // no face uses it
          "Vertex 1: X:0 Y:0 Z:0\nVertex 2: X:1 Y:0 Z:0\nVertex 4: X:0 Y:1 Z:0\n"
          "Vertex 5: X:0 Y:0 Z:1\n"
          "Face 0: A:1 B:2 C:4 AB:1 m\n"
          "Face 1: A:1 B:3 C:5 AB:1 m\n"  // vertex 3 never came: left out
          "Face 2: A:1 B:5 C:2 AB:1 m\n");
  EXPECT_EQ(Section(c.dat, "  vertex_vectors {\n"),
            "  vertex_vectors {\n    4,\n    <0,0,0>,\n    <1,0,0>,\n    <0,1,0>,\n"
            "    <0,0,1>,\n");
  EXPECT_EQ(Section(c.dat, "  face_indices {\n"),
            "  face_indices {\n    2,\n    <0,1,2>,\n    <0,3,1>,\n");
  EXPECT_EQ(c.diag.substr(0, c.diag.find('\n') + 1),
            "scenecvt: scene.asc:1: warning: 1 faces of this mesh use a vertex that no vertex "
            "line gave; they are left out\n");
}

TEST(Pov, MeshWithoutAWrittenFaceIsOnlyAComment) {
  Converted c =
      Pov("Named object: \"Holes\"\n"
          "Tri-mesh, Vertices: 3 Faces: 1\n"
          "Vertex 0: X:0 Y:0 Z:0\n"
          "Face 0: A:0 B:1 C:2 AB:1 m\n");
  EXPECT_EQ(c.dat,
            std::string("// \"Holes\"\n// no face of this mesh is written: no mesh2\n\n") + kFinal);
  EXPECT_EQ(c.txt, "\"Holes\"\n");
}

TEST(Pov, InternalModeDeclaresBeforeEachMeshAndListsAtTheEnd) {
  const std::string two =
      "Tri-mesh, Vertices: 3 Faces: 1\n"
      "Vertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\n";
  Converted c =
      Pov(two + "Face 0: A:0 B:1 C:2 AB:1 box\n" + two + "Face 0: A:0 B:1 C:2 AB:1 1st\n", true);
  const std::string mesh_a = c.dat.substr(0, c.dat.find("mesh2"));  // "box" is a keyword
  EXPECT_EQ(mesh_a, std::string("\n// New materials:\n#declare box_2") + kWhite + "box\"\n\n");
  EXPECT_NE(
      c.dat.find(std::string("\n// New materials:\n#declare _1st") + kWhite + "1st\"\n\nmesh2 {\n"),
      std::string::npos);
  const std::string end =
      std::string("  texture { _1st }\n}\n\n") + kFinal + "//   box_2\n//   _1st\n";
  EXPECT_EQ(c.dat.substr(c.dat.size() - end.size()), end);
  EXPECT_EQ(c.inc, "");
}

TEST(Pov, MaterialNameInAComment) {
  // A carriage return inside the name would end the comment.
  Converted c =
      Pov("Tri-mesh, Vertices: 3 Faces: 1\n"
          "Vertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\n"
          "Face 0: A:0 B:1 C:2 AB:1 a\rb */ /* {\n");
  EXPECT_EQ(c.inc, std::string("#declare a_b________") + kWhite + "a b_*/_/*_{\"\n");
}

TEST(Pov, CoordinatesPOVRayCannotReadAreWrittenAsNumbers) {
  Converted c =
      Pov("Tri-mesh, Vertices: 3 Faces: 1\n"
          "Vertex 0: X:1e39 Y:-inf Z:nan\nVertex 1: X:1 Y:0 Z:0\nVertex 2: X:0 Y:1 Z:0\n"
          "Face 0: A:0 B:1 C:2 AB:1 m\n");
  EXPECT_EQ(Section(c.dat, "  vertex_vectors {\n"),
            "  vertex_vectors {\n    3,\n    <3.4028235e38,-3.4028235e38,0>,\n    <1,0,0>,\n"
            "    <0,1,0>,\n");
  // Then, as in the DKB output: the face has no normal that is a number.
  EXPECT_EQ(c.diag.substr(0, c.diag.find('\n') + 1),
            "scenecvt: scene.asc:2: warning: vertex 0 has a coordinate that is not a finite "
            "number, which POV-Ray cannot read; it is written as the nearest float (0 for NaN)\n");
  // Its normals are not numbers either: the face's own (none) gives way to a stand-in.
  EXPECT_EQ(Section(c.dat, "  normal_vectors {\n"),
            "  normal_vectors {\n    4,\n    <0,0,1>,\n    <0,0,1>,\n    <0,0,1>,\n"
            "    <0,0,1>,\n");
}

TEST(PovNames, IdentifiersAreReadableDistinctAndNoReservedWords) {
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, unsigned long> next;
  const struct {
    const char* name;
    const char* identifier;
  } cases[] = {
      {"Stone", "Stone"},
      {"BC:1_CA:0", "BC_1_CA_0"},
      {"BC_1_CA_0", "BC_1_CA_0_2"},  // the same identifier as the name before
      {"BC?1_CA?0", "BC_1_CA_0_3"},
      {"sphere", "sphere_2"},            // a keyword
      {"image_width", "image_width_2"},  // declared by POV-Ray itself
      {"Sphere", "Sphere"},              // keywords are lower case
      {"1st", "_1st"},
      {"", "Unnamed"},
      {"Unnamed", "Unnamed_2"},
      {"Gr\xc3\xbcn", "Gr__n"},
      {"x", "x_2"},
      {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJKL", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ"},
      {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJMN", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGH_2"},
  };
  for (const auto& k : cases) {
    const std::string id = PovIdentifier(k.name, taken, next);
    EXPECT_EQ(id, k.identifier) << k.name;
    EXPECT_LE(id.size(), kPovNameMax);
  }
  EXPECT_EQ(taken.size(), std::size(cases));
}

// The identifier a name gets, found the plain way: the suffixes tried from
// _2 on, every time.
std::string FirstFree(std::string_view name, const std::unordered_set<std::string>& taken) {
  std::string base = name.empty() ? "Unnamed" : name[0] >= '0' && name[0] <= '9' ? "_" : "";
  for (char c : name) base += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
  std::string id = base.substr(0, kPovNameMax);
  for (int n = 2; IsPovReservedWord(id) || taken.count(id) != 0; ++n) {
    const std::string number = std::to_string(n);
    id = base.substr(0, kPovNameMax - 1 - number.size());
    id += '_';
    id += number;
  }
  return id;
}

// Names that collide again and again get, each, the first identifier that is
// free, as the plain search finds it: names that sanitise alike, long names
// alike in the part that stays (with suffixes of one, two and three digits,
// each cutting the name more), names that are another's suffixed identifier,
// and a stem whose numbered forms include a reserved word (hf_gray_16).
TEST(PovNames, CollidingNamesGetTheFirstFreeSuffix) {
  const std::string long38(38, 'L'), long37(37, 'L');
  std::vector<std::string> names;
  for (int i = 0; i < 700; ++i) {
    std::string odd = "x";
    odd += "!#$%"[i % 4];
    odd += std::to_string(i % 3);
    odd += '?';
    names.push_back(odd);
    names.push_back(long38 + std::to_string(i % 100));
    std::string cut = long37;
    cut += 'M';
    cut += "ab"[i % 2];
    cut += '!';
    names.push_back(cut);
    if (i % 50 == 0) names.push_back("x__" + std::to_string(i / 50 + 2));
    if (i < 20) names.push_back("hf_gray");
  }
  std::unordered_set<std::string> taken, plain;
  std::unordered_map<std::string, unsigned long> next;
  for (const std::string& name : names) {
    const std::string want = FirstFree(name, plain);
    plain.insert(want);
    ASSERT_EQ(PovIdentifier(name, taken, next), want) << name;
  }
  EXPECT_EQ(taken, plain);
}

// Names that all give one identifier: each of 40,000 gets one of its own,
// declared once. (Their time, which grew with the square of their number
// while every name tried the suffixes from _2 on, is bench/names.sh's.)
TEST(PovNames, ManyCollidingNamesGetIdentifiersOfTheirOwn) {
  const int n = 40000;
  std::string input = "Tri-mesh, Vertices: 3     Faces: " + std::to_string(n) +
                      "\nVertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:1 Y:0 Z:0\nVertex 2:  X:0 Y:1 Z:0\n";
  const char kOdd[] = "!#$%&()*+,-./;<=>?@[]^`{|}~";  // each becomes "_"
  for (int f = 0; f < n; ++f) {
    std::string text = "x";
    for (int k = f, d = 0; d < 4; ++d, k /= 27) text += kOdd[k % 27];
    input += "Face " + std::to_string(f) + ":    A:0 B:1 C:2 AB:1 " + text + "\n";
  }
  Settings s;
  s.format = kPov;
  const Converted c = ConvertText(input, s);
  ASSERT_EQ(c.status, 0) << c.diag;
  std::unordered_set<std::string> declared;
  for (const std::string& line : Lines(c.inc, "#declare ")) {
    EXPECT_TRUE(declared.insert(line.substr(0, line.find(" = "))).second) << line;
  }
  EXPECT_EQ(declared.size(), static_cast<std::size_t>(n));
}

// Many small meshes, each of a material of its own: each mesh's texture
// list holds its own faces' textures, not those of a mesh before it (the
// list is made from each mesh's own faces; its time is bench/names.sh's).
std::string OneFaceMeshes(int count) {
  std::string input;
  for (int i = 0; i < count; ++i) {
    const std::string x = std::to_string(i);
    input += "Named object: \"O" + x + "\"\nTri-mesh, Vertices: 3     Faces: 1\nVertex 0:  X:" + x +
             " Y:0 Z:0\nVertex 1:  X:" + x + ".5 Y:0 Z:0\nVertex 2:  X:" + x +
             " Y:1 Z:0\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nMaterial:\"m" + x + "\"\n";
  }
  return input;
}

TEST(PovRenderReady, EachMeshListsItsOwnTextures) {
  Settings s;
  s.format = kPov;
  s.render_ready = true;
  const int n = 2000;
  const Converted c = ConvertText(OneFaceMeshes(n), s);
  ASSERT_EQ(c.status, 0) << c.diag;
  const std::vector<std::string> textures = Lines(c.dat, "  texture { ");
  ASSERT_EQ(textures.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(textures[static_cast<std::size_t>(i)], "  texture { m" + std::to_string(i) + " }");
  }
}

TEST(PovNames, ReservedWords) {
  for (const char* w : {"mesh2", "texture", "camera", "image_height", "clock", "pi", "x", "t",
                        "atand", "yes", "aa_level", "yes", "zinc"})
    EXPECT_EQ(IsPovReservedWord(w), std::string(w) != "zinc") << w;
  for (const char* w : {"Mesh2", "TEXTURE", "tau", "", "mesh", "Stone"})
    EXPECT_EQ(IsPovReservedWord(w), std::string(w) == "mesh") << w;
}
// Every corner of every face, in the order of the faces, as "point normal"
// with four decimals: from the mesh2s of the POV-Ray output (a corner's
// normal is its vertex's, or the one normal_indices names) ...
std::string Four(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
  return std::strcmp(text, "-0.0000") == 0 ? "0.0000" : text;  // as the DKB output writes it
}

std::string Corner(const float (&v)[6]) {
  std::string corner;
  for (float x : v) {
    if (!corner.empty()) corner.push_back(' ');
    corner.append(Four(x));
  }
  return corner;
}

std::vector<Vec3> Vectors(const std::string& list) {
  std::vector<Vec3> out;
  for (std::size_t at = list.find("    <"); at != std::string::npos;
       at = list.find("    <", at + 1)) {
    Vec3 v{};
    EXPECT_EQ(std::sscanf(list.c_str() + at, "    <%f,%f,%f>", &v.x, &v.y, &v.z), 3);
    out.push_back(v);
  }
  return out;
}

std::vector<std::string> PovCorners(const std::string& dat) {
  std::vector<std::string> corners;
  for (std::size_t mesh = dat.find("mesh2 {\n"); mesh != std::string::npos;
       mesh = dat.find("mesh2 {\n", mesh + 1)) {
    const std::string text = dat.substr(mesh, dat.find("\n}\n", mesh) - mesh);
    const std::vector<Vec3> points = Vectors(Section(text, "  vertex_vectors {\n"));
    const std::vector<Vec3> normals = Vectors(Section(text, "  normal_vectors {\n"));
    const std::vector<Vec3> faces = Vectors(Section(text, "  face_indices {\n"));
    std::vector<Vec3> by_corner = Vectors(Section(text, "  normal_indices {\n"));
    if (by_corner.empty()) by_corner = faces;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const float p[3] = {faces[f].x, faces[f].y, faces[f].z};
      const float n[3] = {by_corner[f].x, by_corner[f].y, by_corner[f].z};
      for (int k = 0; k < 3; ++k) {
        const Vec3& a = points.at(static_cast<std::size_t>(p[k]));
        const Vec3& b = normals.at(static_cast<std::size_t>(n[k]));
        corners.push_back(Corner({a.x, a.y, a.z, b.x, b.y, b.z}));
      }
    }
  }
  return corners;
}

// ... and from the SMOOTH_TRIANGLEs of the DKB output.
std::vector<std::string> DkbCorners(const std::string& dat) {
  std::vector<std::string> corners;
  for (std::size_t at = dat.find("\n   <"); at != std::string::npos;
       at = dat.find("\n   <", at + 1)) {
    float v[6];
    if (std::sscanf(dat.c_str() + at, "\n   <%f %f %f> <%f %f %f>", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5]) != 6) {
      continue;
    }
    corners.push_back(Corner(v));
  }
  return corners;
}

// In render-ready mode a corner's normal follows the smoothing groups, and
// the POV-Ray output shades every corner as the DKB output does: a box of
// flat sides (one group each), a smoothed cylinder-like strip (one group),
// a face of no group, and a face between two groups.
const char kGroups[] =
    "Named object: \"Shapes\"\n"
    "Tri-mesh, Vertices: 7     Faces: 7\n"
    "Vertex 0:  X:0 Y:0 Z:0\n"
    "Vertex 1:  X:1 Y:0 Z:0\n"
    "Vertex 2:  X:1 Y:1 Z:0\n"
    "Vertex 3:  X:0 Y:1 Z:0\n"
    "Vertex 4:  X:0 Y:0 Z:1\n"
    "Vertex 5:  X:1 Y:0 Z:1\n"
    "Vertex 6:  X:0.5 Y:0.5 Z:2\n"
    "Face 0:    A:0 B:2 C:1 AB:1 BC:1 CA:0\n"
    "Material:\"STONE\"\n"
    "Smoothing:  1\n"
    "Face 1:    A:0 B:3 C:2 AB:1 BC:1 CA:0\n"
    "Material:\"STONE\"\n"
    "Smoothing:  1\n"
    "Face 2:    A:0 B:1 C:5 AB:1 BC:1 CA:0\n"
    "Material:\"r200g40b40a1\"\n"
    "Smoothing:  2\n"
    "Face 3:    A:0 B:5 C:4 AB:1 BC:1 CA:0\n"
    "Material:\"r200g40b40a1\"\n"
    "Smoothing:  2, 3\n"
    "Face 4:    A:4 B:5 C:6 AB:1 BC:1 CA:0\n"
    "Material:\"r200g40b40a1\"\n"
    "Smoothing:  3\n"
    "Face 5:    A:3 B:0 C:4 AB:1 BC:1 CA:0\n"
    "Face 6:    A:1 B:1 C:2 AB:1 BC:1 CA:0\n";

TEST(PovRenderReady, CornersAreShadedAsInTheDkbOutput) {
  Settings dkb;
  dkb.render_ready = true;
  Settings pov = dkb;
  pov.format = kPov;
  for (const char* input : {kGroups, kPyramid}) {
    const Converted d = ConvertText(input, dkb);
    const Converted p = ConvertText(input, pov);
    ASSERT_FALSE(DkbCorners(d.dat).empty());
    EXPECT_EQ(PovCorners(p.dat), DkbCorners(d.dat));
    EXPECT_EQ(p.txt, d.txt);  // the text dump as in the DKB output of the mode
  }
  // The default mode too, where every corner takes its vertex's normal.
  for (const char* input : {kGroups, kPyramid}) {
    Settings plain;
    plain.format = kPov;
    EXPECT_EQ(PovCorners(ConvertText(input, plain).dat), DkbCorners(ConvertText(input).dat));
  }
}

// Render-ready mode: the names of the Material: lines, the colour a name
// gives, the scene's ambient light, and the default material.
TEST(PovRenderReady, MaterialsFromTheMaterialLines) {
  Settings s;
  s.format = kPov;
  s.render_ready = true;
  const Converted c =
      ConvertText(std::string("Ambient light color: Red=0.2 Green=0.3 Blue=0.1\n") + kGroups, s);
  EXPECT_EQ(c.inc,
            // A name in colour words: stone's colour, matte.
            "#declare STONE = texture { pigment { color srgb <0.55,0.53,0.5> } finish { ambient "
            "srgb 0.2 diffuse 0.6 } }  // \"STONE\"\n"
            "#declare r200g40b40a1 = texture { pigment { color srgb "
            "<0.78431374,0.15686275,0.15686275> } finish { ambient srgb 0.2 phong 1 } }  // "
            "\"r200g40b40a1\"\n"
            "#declare Default = texture { pigment { color srgb <1,1,1> } finish { ambient srgb 0.2 "
            "phong 1 } }  // the faces without a Material: line\n");
  EXPECT_NE(c.dat.find("  texture_list {\n    3,\n    texture { STONE }\n    texture { "
                       "r200g40b40a1 }\n    texture { Default }\n  }\n"),
            std::string::npos);
}

// Render-ready mode: a scene without camera or light gets them, written
// after the meshes as in the DKB output: the same camera, and the light
// unseen, as 3D Studio's are.
TEST(PovRenderReady, CameraAndLightForASceneWithout) {
  Settings dkb;
  dkb.render_ready = true;
  Settings pov = dkb;
  pov.format = kPov;
  const Converted d = ConvertText(kGroups, dkb);
  const Converted p = ConvertText(kGroups, pov);
  const std::size_t light = p.dat.find(
      "// a light near the camera, as the input has none\n"
      "light_source {\n  <");
  const std::size_t camera = p.dat.find(
      "// a camera that frames every mesh, as the input has none\ncamera {\n  perspective\n"
      "  location <");
  ASSERT_NE(light, std::string::npos);
  ASSERT_NE(camera, std::string::npos);
  EXPECT_LT(p.dat.rfind("mesh2 {"), light);
  EXPECT_LT(light, camera);
  EXPECT_EQ(p.dat.find("looks_like"), std::string::npos);
  // The DKB camera's location and target, to their six decimals.
  float x, y, z, tx, ty, tz;
  ASSERT_EQ(std::sscanf(p.dat.c_str() + camera,
                        "// a camera that frames every mesh, as the input has none\ncamera {\n"
                        "  perspective\n  location <%f,%f,%f>\n  sky <0,0,1>\n"
                        "  right -x*image_width/image_height\n  angle 2*degrees(atan(18/50))\n"
                        "  look_at <%f,%f,%f>",
                        &x, &y, &z, &tx, &ty, &tz),
            6);
  const std::size_t vp = d.dat.find("VIEW_POINT\n   LOCATION <");
  ASSERT_NE(vp, std::string::npos);
  float dx, dy, dz;
  ASSERT_EQ(std::sscanf(d.dat.c_str() + vp, "VIEW_POINT\n   LOCATION <%f %f %f>", &dx, &dy, &dz),
            3);
  EXPECT_EQ(Corner({x, y, z, 0, 0, 0}), Corner({dx, dy, dz, 0, 0, 0}));
}

// Each warning up to its face: "scenecvt: scene.asc:LINE: warning: face N".
std::vector<std::string> FaceWarnings(const std::string& diag) {
  std::vector<std::string> heads;
  for (std::size_t at = diag.find("warning: face "); at != std::string::npos;
       at = diag.find("warning: face ", at + 1)) {
    const std::size_t start =
        diag.rfind('\n', at) == std::string::npos ? 0 : diag.rfind('\n', at) + 1;
    heads.push_back(diag.substr(start, diag.find(' ', at + 14) - start));
  }
  return heads;
}

// Render-ready mode: the faces the DKB output leaves out are left out here
// too, with a warning on the same line, which speaks of POV-Ray: a vertex
// that DKB cannot read (POV-Ray reads 3e38, but draws nothing that far out),
// and a face that is degenerate as the DKB output writes it.
TEST(PovRenderReady, TheSameFacesAreLeftOut) {
  Settings dkb;
  dkb.render_ready = true;
  Settings pov = dkb;
  pov.format = kPov;
  const std::string input = std::string(kGroups) +
                            "Named object: \"Far\"\nTri-mesh, Vertices: 3     Faces: 1\n"
                            "Vertex 0:  X:0 Y:0 Z:0\nVertex 1:  X:3e38 Y:0 Z:0\n"
                            "Vertex 2:  X:0 Y:1 Z:0\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0\n";
  const Converted d = ConvertText(input, dkb);
  const Converted p = ConvertText(input, pov);
  EXPECT_NE(p.diag.find("warning: face 6 of mesh \"Shapes\" has no area with 4 decimals, the "
                        "precision of this mode for either renderer (its corners coincide or lie "
                        "on one line); the face "
                        "is left out, as from the DKB output\n"),
            std::string::npos)
      << p.diag;
  EXPECT_NE(
      p.diag.find(
          "warning: face 0 of mesh \"Far\" uses vertex 1 at X:3e+38 Y:0 Z:0, which is no finite "
          "number or lies beyond 1e30, far out of what POV-Ray draws; the face is "
          "left out, as from the DKB output\n"),
      std::string::npos)
      << p.diag;
  EXPECT_EQ(FaceWarnings(p.diag), FaceWarnings(d.diag));
  EXPECT_EQ(FaceWarnings(p.diag).size(), 2u);
  EXPECT_EQ(p.diag.find("DKB renderer"), std::string::npos);
  EXPECT_NE(p.dat.find("  face_indices {\n    6,\n"), std::string::npos);
}
}  // namespace

// A mesh with a Mapped line keeps its vertices' texture coordinates: the
// POV-Ray output lists them in the order of its vertex list, the faces'
// indices serving them too; the DKB output has no use for them, and the
// console says so, as it says that no image of the mesh's materials is laid
// on by them.
TEST(PovRenderReady, TextureCoordinatesOfAMappedMesh) {
  const std::string mapped =
      "Named object: \"Quad\"\nTri-mesh, Vertices: 4     Faces: 2\nMapped\nVertex list:\n"
      "Vertex 0:  X:0 Y:0 Z:0   U:0 V:0.25\nVertex 1:  X:1 Y:0 Z:0   U:1 V:0.25\n"
      "Vertex 2:  X:1 Y:1 Z:0   U:1 V:1\nVertex 3:  X:9 Y:9 Z:9   U:7 V:7\n"
      "Vertex 3:  X:0 Y:1 Z:0   U:0 V:1\n"  // the last line of a vertex counts
      "Face list:\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nFace 1:    A:0 B:2 C:3 AB:1 BC:1 CA:1\n";
  Settings s;
  s.format = kPov;
  s.render_ready = true;
  const Converted c = ConvertText(mapped, s);
  const std::size_t at = c.dat.find("  uv_vectors {\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(c.dat.substr(at, c.dat.find("  }\n", at) + 4 - at),
            "  uv_vectors {\n    4,\n    <0,0.25>,\n    <1,0.25>,\n    <1,1>,\n    <0,1>,\n  }\n");
  EXPECT_NE(c.console.find("Mesh \"Quad\" has texture coordinates; no image of its materials is "
                           "laid on by them\n"),
            std::string::npos);
  // Without the Mapped line the U and V are not read.
  std::string plain = mapped;
  plain.erase(plain.find("Mapped\n"), 7);
  EXPECT_EQ(ConvertText(plain, s).dat.find("uv_vectors"), std::string::npos);
  const Converted d = ConvertText(mapped, Settings{.render_ready = true});
  EXPECT_EQ(d.dat.find("uv"), std::string::npos);
  EXPECT_NE(d.console.find("Mesh \"Quad\" has texture coordinates, which DKB 2.12 cannot use"),
            std::string::npos);
}

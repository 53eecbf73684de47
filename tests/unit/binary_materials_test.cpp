// The materials of a binary file, as both formats declare them: a made file
// of every feature the reader reads (colours of bytes, of floats and of the
// gamma-corrected forms alone; percentages whole and float; shininess and
// its strength; transparency; self-illumination; metal shading; reflection,
// texture, bump and opacity maps). The key numbers of each declaration are
// what the material says; a texture map's image beside the input is laid
// on by texture coordinates in POV-Ray, on the meshes that have them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "binary_3ds.h"
#include "conversion.h"

namespace t3ds {
namespace {

// A GIF of one red pixel: what POV-Ray's image_map reads.
const std::string kGif("GIF89a\1\0\1\0\x80\0\0\xff\0\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;", 35);

Map MapOf(const std::string& file, std::int16_t percent) {
  Map m;
  m.percent = Percent{percent, {}};
  m.file = file;
  return m;
}

Object Textured(const std::string& name, float x, const std::string& material, bool uv) {
  Object o = MeshObject(name, {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}, {{0, 1, 2}});
  o.mesh->groups = {{material, {0}}};
  if (uv) o.mesh->uvs = std::vector<Uv>{{0, 0}, {1, 0}, {0, 1}};
  return o;
}

Scene3ds Materials() {
  Scene3ds s;
  s.editor.ambient = FloatColour(0.2f, 0.2f, 0.2f);
  Material wood;  // colours of bytes, whole percentages, metal, two maps
  wood.name = "WOOD";
  wood.ambient = ByteColour(100, 50, 25);
  wood.diffuse = ByteColour(200, 100, 50);
  wood.specular = ByteColour(255, 255, 255);
  wood.shininess = Percent{40, {}};
  wood.shininess_strength = Percent{60, {}};
  wood.transparency = Percent{25, {}};
  wood.self_illum = Percent{10, {}};
  wood.shading = 4;
  wood.texture = MapOf("WOOD.GIF", 80);
  wood.reflection = MapOf("SKY.GIF", 50);
  Material glass;  // colours and percentages of floats, no strength: the shininess gives it
  glass.name = "GLASS";
  glass.diffuse = FloatColour(0.2f, 0.4f, 0.6f);
  glass.specular = FloatColour(1, 0.5f, 0.5f);
  glass.shininess = Percent{0, 30.5f};
  glass.transparency = Percent{0, 12.5f};
  glass.shading = 3;
  Material dim;  // a colour given only gamma-corrected, as floats
  dim.name = "DIM";
  dim.diffuse.emplace();
  dim.diffuse->rgb_gamma = Rgb{0.5f, 0.25f, 0.125f};
  Material dimmer;  // and as bytes
  dimmer.name = "DIMMER";
  dimmer.diffuse.emplace();
  dimmer.diffuse->rgb24_gamma = Rgb24{51, 102, 204};
  Material bumpy;  // maps no output shows
  bumpy.name = "BUMPY";
  bumpy.diffuse = ByteColour(90, 90, 90);
  bumpy.bump = MapOf("BUMPS.GIF", 40);
  bumpy.opacity = MapOf("HOLES.GIF", 100);
  s.editor.materials = {wood, glass, dim, dimmer, bumpy};
  s.editor.objects = {Textured("plank", 0, "WOOD", true),   Textured("board", 2, "WOOD", false),
                      Textured("pane", 4, "GLASS", false),  Textured("shade", 6, "DIM", false),
                      Textured("tint", 8, "DIMMER", false), Textured("rock", 10, "BUMPY", true)};
  return s;
}

// The line of `text` that declares NAME in POV-Ray: "#declare NAME = ...".
std::string PovDeclaration(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("#declare " + name + " = ");
  if (at == std::string::npos) return "";
  return text.substr(at, text.find('\n', at) - at);
}

// The DKB declaration of the material NAME: from its comment to its end.
std::string DkbDeclaration(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("{ \"" + name + "\" }");
  if (at == std::string::npos) return "";
  return text.substr(at, text.find("END_TEXTURE", at) - at);
}

// The numbers of the first colour "srgb <...>" or "srgbt <...>" of a line.
std::vector<double> PovColour(const std::string& line) {
  const std::size_t at = line.find("srgb");
  if (at == std::string::npos) return {};
  const std::size_t open = line.find('<', at), close = line.find('>', at);
  if (open == std::string::npos || close == std::string::npos) return {};
  return Numbers(line.substr(open + 1, close - open - 1));
}

void ExpectNumbers(const std::vector<double>& got, const std::vector<double>& want,
                   const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-6) << what << " " << i;
}

// The text of the object NAME in a POV-Ray scene: from its comment to the
// next one.
std::string PovObject(const std::string& pov, const std::string& name) {
  const std::size_t at = pov.find("// \"" + name + "\"");
  if (at == std::string::npos) return "";
  return pov.substr(at, pov.find("\n// ", at + 1) - at);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(BinaryMaterials, PovDeclarationsHoldWhatTheMaterialsSay) {
  const Converted c =
      ConvertBytes(Write3ds(Materials()), {.format = kPov}, "scene.3ds", {{"WOOD.GIF", kGif}});
  ASSERT_EQ(c.status, 0) << c.diag;
  const std::string wood = PovDeclaration(c.inc, "WOOD");
  // The diffuse colour of bytes, a quarter passing through.
  ExpectNumbers(PovColour(wood), {200 / 255.0, 100 / 255.0, 50 / 255.0, 0.25}, wood);
  // The scene's ambient light 0.2 times the ambient colour over the diffuse.
  EXPECT_NE(wood.find("ambient srgb 0.1 "), std::string::npos) << wood;
  // The strength times the specular colour; the shininess in percent; metal;
  // the reflection map's share; the self-illumination.
  for (const char* part :
       {"phong 0.6 ", "phong_size 40 ", "metallic", "reflection { 0.5 }", "emission 0.1 "}) {
    EXPECT_NE(wood.find(part), std::string::npos) << part << " in " << wood;
  }
  const std::string glass = PovDeclaration(c.inc, "GLASS");
  ExpectNumbers(PovColour(glass), {0.2, 0.4, 0.6, 0.125}, glass);
  for (const char* part : {"phong 0.305 ", "phong_size 30.5 "}) {
    EXPECT_NE(glass.find(part), std::string::npos) << part << " in " << glass;
  }
  for (const char* part : {"metallic", "reflection", "emission"}) {
    EXPECT_EQ(glass.find(part), std::string::npos) << part << " in " << glass;
  }
  ExpectNumbers(PovColour(PovDeclaration(c.inc, "DIM")), {0.5, 0.25, 0.125}, "DIM");
  ExpectNumbers(PovColour(PovDeclaration(c.inc, "DIMMER")), {0.2, 0.4, 0.8}, "DIMMER");

  // The image beside the input, by texture coordinates, at its 80 percent:
  // the colour's weight 0.25 beside the image's 1.
  const std::string map = PovDeclaration(c.inc, "WOOD_map");
  EXPECT_NE(map.find("uv_mapping"), std::string::npos) << map;
  EXPECT_NE(map.find("[1 image_map { gif \"WOOD.GIF\""), std::string::npos) << map;
  const std::size_t weight = map.find("] [");
  ASSERT_NE(weight, std::string::npos) << map;
  EXPECT_NEAR(std::atof(map.c_str() + weight + 3), 0.25, 1e-6) << map;
  EXPECT_EQ(map.compare(map.find(' ', weight + 3), 7, " color "), 0) << map;
  // The mesh with texture coordinates has them and wears the image; the
  // one without wears the plain texture.
  const std::string plank = PovObject(c.dat, "plank"), board = PovObject(c.dat, "board");
  EXPECT_NE(plank.find("uv_vectors {"), std::string::npos) << plank;
  EXPECT_NE(plank.find("texture { WOOD_map }"), std::string::npos) << plank;
  EXPECT_EQ(board.find("uv_vectors"), std::string::npos) << board;
  EXPECT_NE(board.find("texture { WOOD }"), std::string::npos) << board;

  // The maps no output shows are named once each; the found image not at all.
  EXPECT_EQ(Count(c.diag, "warning: material \"BUMPY\": its bump map \"BUMPS.GIF\" is not shown"),
            1)
      << c.diag;
  EXPECT_EQ(Count(c.diag, "its opacity map \"HOLES.GIF\" is not shown"), 1) << c.diag;
  EXPECT_EQ(c.diag.find("WOOD.GIF"), std::string::npos) << c.diag;
}

// Without the image, one warning names it, and the colour stands in: no
// image map anywhere, the plain texture on both meshes of the material.
TEST(BinaryMaterials, AMissingImageGivesOneWarningAndTheColour) {
  const Converted c = ConvertBytes(Write3ds(Materials()), {.format = kPov});
  ASSERT_EQ(c.status, 0) << c.diag;
  EXPECT_EQ(Count(c.diag, "WOOD.GIF"), 1) << c.diag;
  EXPECT_EQ(Count(c.diag,
                  "warning: material \"WOOD\": its texture map \"WOOD.GIF\" is not shown "
                  "(no such image beside the input; its colour stands in)"),
            1)
      << c.diag;
  EXPECT_EQ(c.inc.find("image_map"), std::string::npos) << c.inc;
  EXPECT_NE(PovObject(c.dat, "plank").find("texture { WOOD }"), std::string::npos);
  EXPECT_NE(PovObject(c.dat, "board").find("texture { WOOD }"), std::string::npos);
  ExpectNumbers(PovColour(PovDeclaration(c.inc, "WOOD")),
                {200 / 255.0, 100 / 255.0, 50 / 255.0, 0.25}, "WOOD");
}

// DKB declares the same looks in its own words (the self-illumination joins
// the ambient share), and shows no image by texture coordinates: one
// warning, with the image beside the input or not.
TEST(BinaryMaterials, DkbDeclarationsHoldWhatTheMaterialsSay) {
  for (const bool image : {false, true}) {
    SCOPED_TRACE(image ? "with the image" : "without the image");
    const Files beside = image ? Files{{"WOOD.GIF", kGif}} : Files{};
    const Converted c = ConvertBytes(Write3ds(Materials()), {}, "scene.3ds", beside);
    ASSERT_EQ(c.status, 0) << c.diag;
    const std::string wood = DkbDeclaration(c.inc, "WOOD");
    for (const char* part : {"COLOUR RED 0.784 GREEN 0.392 BLUE 0.196 ALPHA 0.250", "AMBIENT 0.200",
                             "PHONG 0.600", "PHONGSIZE 40.000", "METALLIC", "REFLECTION 0.500"}) {
      EXPECT_NE(wood.find(part), std::string::npos) << part << " in " << wood;
    }
    const std::string glass = DkbDeclaration(c.inc, "GLASS");
    for (const char* part : {"COLOUR RED 0.200 GREEN 0.400 BLUE 0.600 ALPHA 0.125", "PHONG 0.305",
                             "PHONGSIZE 30.500"}) {
      EXPECT_NE(glass.find(part), std::string::npos) << part << " in " << glass;
    }
    EXPECT_EQ(glass.find("METALLIC"), std::string::npos) << glass;
    EXPECT_NE(DkbDeclaration(c.inc, "DIM").find("COLOUR RED 0.500 GREEN 0.250 BLUE 0.125"),
              std::string::npos);
    EXPECT_EQ(Count(c.diag, "WOOD.GIF"), 1) << c.diag;
    EXPECT_EQ(Count(c.diag, "not by texture coordinates; its colour stands in"), 1) << c.diag;
    EXPECT_EQ(Count(c.diag, "its bump map \"BUMPS.GIF\" is not shown"), 1) << c.diag;
  }
}

}  // namespace
}  // namespace t3ds

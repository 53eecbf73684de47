// The lights, cameras and hidden objects of a binary file: a spotlight in
// POV-Ray with half of 3D Studio's full cone angles, in DKB a point light
// and one warning; a light switched off or an object hidden in the editor
// (0x4010, not 0x4011) or by its hide track is left out with a note on the
// console; a light's multiplier scales its colour; a camera's bank angle
// rolls it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "binary_3ds.h"
#include "chunks_3ds.h"
#include "conversion.h"

namespace t3ds {
namespace {

Object LightObject(const std::string& name, Vec3 at, Rgb colour) {
  Object o;
  o.name = name;
  o.light.emplace();
  o.light->position = at;
  o.light->colour = FloatColour(colour.r, colour.g, colour.b);
  return o;
}

Object SpotObject(const std::string& name, Vec3 at, float hotspot, float falloff, bool shadowed) {
  Object o = LightObject(name, at, {1, 1, 1});
  o.light->spot.emplace();
  o.light->spot->target = {0, 0, 0};
  o.light->spot->hotspot = hotspot;
  o.light->spot->falloff = falloff;
  o.light->spot->shadowed = shadowed;
  return o;
}

// A mesh, a shadowed spotlight of colour (1, 0.5, 0.25) times 2, an
// unshadowed one, a light switched off and an omni light.
Scene3ds Lights() {
  Scene3ds s;
  Object spot = SpotObject("Spot", {5, -5, 10}, 30, 60, true);
  spot.light->colour = FloatColour(1, 0.5f, 0.25f);
  spot.light->multiplier = 2;
  Object dark = LightObject("Dark", {-5, 5, 10}, {1, 1, 1});
  dark.light->off = true;
  s.editor.objects = {TriangleObject("box"), spot, SpotObject("Spot2", {-5, -5, 10}, 20, 40, false),
                      dark, LightObject("Omni", {0, 0, 20}, {0.5f, 0.5f, 0.5f})};
  return s;
}

// The text of object NAME in a scene output: from its comment line
// ("// "NAME"" in POV-Ray, "{ "NAME" }" in DKB) to the next blank line.
std::string ObjectText(const std::string& text, const std::string& comment) {
  const std::size_t at = text.find(comment);
  if (at == std::string::npos) return "";
  return text.substr(at, text.find("\n\n", at) - at);
}

// The numbers of the first vector "<...>" after `word`.
std::vector<double> After(const std::string& text, const std::string& word) {
  const std::size_t at = text.find(word);
  if (at == std::string::npos) return {};
  const std::size_t open = text.find('<', at), close = text.find('>', at);
  if (open == std::string::npos || close == std::string::npos) return {};
  return Numbers(text.substr(open + 1, close - open - 1));
}

// The three numbers of the first "COLOUR RED r GREEN g BLUE b".
std::vector<double> DkbColour(const std::string& text) {
  const std::size_t at = text.find("COLOUR RED ");
  if (at == std::string::npos) return {};
  return Numbers(text.substr(at, text.find('\n', at) - at));
}

double NumberAfter(const std::string& text, const std::string& word) {
  const std::size_t at = text.find(word + " ");
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at + word.size() + 1);
}

void ExpectNumbers(const std::vector<double>& got, const std::vector<double>& want,
                   const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A light's colour beside the omni light's (0.5, 0.5, 0.5): the spot's
// (1, 0.5, 0.25) times its multiplier 2 is (2, 1, 0.5), four times as
// bright in red, whatever share of both the renderer's exposure takes.
// `omni` and `spot` are each colour's three numbers; `slack` the output's
// rounding.
void ExpectMultiplied(const std::vector<double>& spot, const std::vector<double>& omni,
                      double slack) {
  ASSERT_EQ(spot.size(), 3u);
  ASSERT_EQ(omni.size(), 3u);
  const double share = spot[0] / 2;  // the largest number: the least rounded
  EXPECT_GT(share, 0.1);
  const double want[3] = {2, 1, 0.5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(spot[i], want[i] * share, slack) << "spot " << i;
    EXPECT_NEAR(omni[i], 0.5 * share, slack) << "omni " << i;
  }
}

// POV-Ray's spotlight takes half of 3D Studio's full angles: hotspot 30 and
// falloff 60 give radius 15 and falloff 30; the multiplier scales the
// colour.
TEST(BinaryLights, SpotlightsInPovRay) {
  const Converted c = ConvertBytes(Write3ds(Lights()), {.format = kPov});
  ASSERT_EQ(c.status, 0) << c.diag;
  const std::string spot = ObjectText(c.dat, "// \"Spot\"");
  ASSERT_NE(spot.find("light_source {"), std::string::npos) << c.dat;
  ExpectNumbers(After(spot, "light_source {"), {5, -5, 10}, spot);
  ExpectNumbers(After(spot, "point_at"), {0, 0, 0}, spot);
  EXPECT_EQ(NumberAfter(spot, "radius"), 15) << spot;
  EXPECT_EQ(NumberAfter(spot, "falloff"), 30) << spot;
  const std::string spot2 = ObjectText(c.dat, "// \"Spot2\"");
  EXPECT_EQ(NumberAfter(spot2, "radius"), 10) << spot2;
  EXPECT_EQ(NumberAfter(spot2, "falloff"), 20) << spot2;
  const std::string omni = ObjectText(c.dat, "// \"Omni\"");
  ASSERT_NE(omni.find("light_source {"), std::string::npos) << c.dat;
  EXPECT_EQ(omni.find("spotlight"), std::string::npos) << omni;
  ExpectMultiplied(After(spot, "srgb"), After(omni, "srgb"), 1e-6);
  EXPECT_EQ(c.diag.find("spotlight"), std::string::npos) << c.diag;
}

// DKB 2.12 has no spotlight: each is a point light where it stands, in its
// colour times its multiplier, with one warning at its object.
TEST(BinaryLights, SpotlightsInDkbArePointLightsWithAWarning) {
  const std::string bytes = Write3ds(Lights());
  const Converted c = ConvertBytes(bytes);
  ASSERT_EQ(c.status, 0) << c.diag;
  const std::string spot = ObjectText(c.dat, "{ \"Spot\" }");
  EXPECT_NE(spot.find("LIGHT_SOURCE"), std::string::npos) << c.dat;
  ExpectMultiplied(DkbColour(spot), DkbColour(ObjectText(c.dat, "{ \"Omni\" }")), 0.006);
  ExpectNumbers(After(spot, "TRANSLATE"), {5, -5, 10}, spot);
  EXPECT_EQ(Count(c.diag, "warning: a spotlight: DKB 2.12 has none"), 2) << c.diag;
  for (int n : {1, 2}) {
    EXPECT_NE(c.diag.find("byte " + std::to_string(FindOffset(bytes, 0x4000, n)) +
                          ": warning: a spotlight"),
              std::string::npos)
        << c.diag;
  }
}

// A light switched off (0x4620) is left out, and the console says so.
TEST(BinaryLights, ALightSwitchedOffIsLeftOutWithANote) {
  for (Format format : {kDkb, kPov}) {
    const Converted c = ConvertBytes(Write3ds(Lights()), {.format = format});
    EXPECT_NE(c.console.find("Switched off, left out: \"Dark\"\n"), std::string::npos) << c.console;
    EXPECT_EQ(c.dat.find("\"Dark\""), std::string::npos) << c.dat;
    EXPECT_EQ(c.diag.find("Dark"), std::string::npos) << c.diag;
  }
}

// A camera at (0, -10, 0) looking at the origin: unrolled, its sky is +Z;
// a bank angle rolls the sky about the line of sight by that angle, in
// both formats.
TEST(BinaryCameras, ABankAngleRollsTheCamera) {
  for (const float bank : {0.0f, 30.0f, -45.0f}) {
    Scene3ds s;
    Object cam;
    cam.name = "Cam";
    cam.camera.emplace();
    cam.camera->position = {0, -10, 0};
    cam.camera->bank = bank;
    s.editor.objects = {TriangleObject("box"), cam};
    for (Format format : {kDkb, kPov}) {
      SCOPED_TRACE((format == kDkb ? "DKB, bank " : "POV-Ray, bank ") + std::to_string(bank));
      const Converted c = ConvertBytes(Write3ds(s), {.format = format});
      ASSERT_EQ(c.status, 0) << c.diag;
      const std::vector<double> sky = After(c.dat, format == kDkb ? "SKY" : "sky");
      ASSERT_EQ(sky.size(), 3u) << c.dat;
      const double length = std::sqrt(sky[0] * sky[0] + sky[1] * sky[1] + sky[2] * sky[2]);
      EXPECT_NEAR(sky[1] / length, 0, 1e-6) << "across the line of sight";
      EXPECT_NEAR(std::acos(sky[2] / length) * 180 / std::numbers::pi, std::fabs(bank), 1e-4);
    }
  }
}

// The hidden flag 0x4010 leaves its object out, with a note on the console;
// 0x4011 (visible in the lofter, on most of the real project's meshes) does
// not. A hide track whose key is at frame 0 leaves out its node's mesh.
TEST(BinaryHidden, HiddenObjectsAreLeftOutWithANote) {
  Scene3ds s;
  Object ghost = TriangleObject("ghost", {0, 0, 9});
  ghost.flags = {kObjectHidden};
  Object lofted = TriangleObject("lofted", {0, 0, 5});
  lofted.flags = {kObjectVisibleInLofter};
  s.editor.objects = {TriangleObject("box"), ghost, lofted};
  for (Format format : {kDkb, kPov}) {
    const Converted c = ConvertBytes(Write3ds(s), {.format = format});
    EXPECT_EQ(c.status, 0) << c.diag;
    EXPECT_NE(c.console.find("Hidden, left out: \"ghost\"\n"), std::string::npos) << c.console;
    EXPECT_EQ(DumpedNames(c.txt), (std::vector<std::string>{"\"box\"", "\"lofted\""}));
    EXPECT_EQ(c.dat.find("ghost"), std::string::npos) << c.dat;
  }
  // The hide track: its flag word, 8 bytes, one key at frame 0 of no value.
  std::string hide(2 + 8, '\0');
  hide += std::string("\1\0\0\0", 4) + std::string(4 + 2, '\0');
  Node node;
  node.name = "box";
  node.extra = {{0xB029, hide, {}}};
  s.keyframer.emplace();
  s.keyframer->nodes = {node};
  const Converted c = ConvertBytes(Write3ds(s));
  EXPECT_EQ(c.status, 0) << c.diag;
  EXPECT_NE(c.console.find("Hidden at frame 0, left out: \"box\"\n"), std::string::npos)
      << c.console;
  EXPECT_EQ(DumpedNames(c.txt), std::vector<std::string>{"\"lofted\""});
}

}  // namespace
}  // namespace t3ds

// Cameras, lights, named objects: the fragments each line writes.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {
const char kFinal[] = "\n{Deal with the following materials: }\n";

TEST(CameraLight, CameraBlockPointsFromTargetToCamera) {
  Converted c = ConvertText(
      "Named object: \"Camera01\"\n"
      "Camera (50.000004mm)\n"
      "Position:  X:3 Y:0 Z:4\n"
      "Target:  X:0 Y:0 Z:0\n"
      "Bank angle: 0 degrees\n");
  EXPECT_EQ(c.dat, std::string("{ \"Camera01\" }\n"
                               "VIEW_POINT\n"
                               "   LOCATION <0.0 0.0 0.0>\n"
                               "   TRANSLATE <   3.000000    0.000000    4.000000>\n"
                               "   DIRECTION <0.60 0.00 0.80>\n"
                               "   SKY  <0.0  0.0  1.0>\n"
                               "   RIGHT <-1.33 0.0 0.0>\n"
                               "   LOOK_AT <   0.000000    0.000000    0.000000>\n"
                               "END_VIEW_POINT\n\n") +
                       kFinal);
  EXPECT_EQ(c.console, "Working on: \"Camera01\"\n");
  EXPECT_EQ(c.diag, "");
}

TEST(CameraLight, LightObjectKeepsColourValuesItCannotRead) {
  // Blue is missing from the light colour line: the ambient line's 0.125
  // stays, and its exact tie rounds away from zero.
  Converted c = ConvertText(
      "Ambient light color: Red=0.1 Green=0.2 Blue=0.125\n"
      "Direct light\n"
      "Position:  X:100.1 Y:-0.0000001 Z:-2.5\n"
      "Light color: Red=0.5 Green=0.375\n");
  EXPECT_EQ(c.dat, std::string("OBJECT  \n"
                               "   SPHERE <0.0  0.0  0.0>  1.0 END_SPHERE\n"
                               "   TRANSLATE < 100.099998    0.000000   -2.500000>\n"
                               "   COLOUR RED 0.50 GREEN 0.38 BLUE 0.13\n"
                               "   TEXTURE\n"
                               "       AMBIENT 1.0\n"
                               "       DIFFUSE 0.0\n"
                               "       COLOUR RED 0.50 GREEN 0.38 BLUE 0.13\n"
                               "   END_TEXTURE\n"
                               "   LIGHT_SOURCE\n"
                               "END_OBJECT\n\n") +
                       kFinal);
}

TEST(CameraLight, LineShapes) {
  struct Case {
    const char* input;
    const char* dat;  // before the final listing
  };
  const Case cases[] = {
      // Values glued to their labels, after blanks, and an "e" without digits.
      {"Position: X:-1.5 Y: 2 Z:3e\n", "   TRANSLATE <  -1.500000    2.000000    3.000000>\n"},
      {"Position: X:3e Y:2 Z:1\n", "   TRANSLATE <   3.000000    2.000000    1.000000>\n"},
      // A missing value keeps the one before (zero at start).
      {"Position: X:7\n", "   TRANSLATE <   7.000000    0.000000    0.000000>\n"},
      // A label longer than two characters stops the line at its value.
      {"Position: XX:1 Y:2 Z:3\n", "   TRANSLATE <   0.000000    0.000000    0.000000>\n"},
      // Dropped: blank, lower case, digits and the letters without a handler.
      {" Camera\ncamera\n3 Camera\nBank angle: 0\nMaterial:\"RED\"\nSmoothing: 1\n"
       "                                     Page 2\n",
       ""},
      {"Ambient light color: Red=1 Green=1 Blue=1\n", ""},
      // Only the third word is the name, punctuation and all.
      {"Named object: my box\n", "{ my }\n"},
      {"Named object:\n", "{  }\n"},
      {"Camera\n", "VIEW_POINT\n   LOCATION <0.0 0.0 0.0>\n"},
  };
  for (const Case& c : cases) {
    Converted got = ConvertText(c.input);
    EXPECT_EQ(got.dat, std::string(c.dat) + kFinal) << c.input;
  }
}

TEST(CameraLight, TargetAnywhereInATLine) {
  // "Target:" after other words still makes a target line; its values are
  // then not read ("The" is the skipped word, "Ta" the label).
  Converted c = ConvertText("Position: X:0 Y:2 Z:0\nThe Target: X:1 Y:1 Z:1\n");
  EXPECT_NE(c.dat.find("   DIRECTION <0.00 1.00 0.00>\n"), std::string::npos) << c.dat;
  EXPECT_NE(c.dat.find("   LOOK_AT <   0.000000    0.000000    0.000000>\n"), std::string::npos);
}

TEST(CameraLight, SecondTargetLineStartsFromTheDirection) {
  // The first leaves (0.6, 0, 0.8) in the position; the second measures from
  // there to (0.6, 0, 0): direction (0, 0, 1).
  Converted c = ConvertText("Position: X:3 Y:0 Z:4\nTarget: X:0 Y:0 Z:0\nTarget: X:0.6 Y:0 Z:0\n");
  EXPECT_NE(c.dat.find("   DIRECTION <0.60 0.00 0.80>\n"), std::string::npos);
  EXPECT_NE(c.dat.find("   DIRECTION <0.00 0.00 1.00>\n"), std::string::npos);
}

TEST(CameraLight, ZeroLengthDirectionIsWrittenUnscaledWithAWarning) {
  Converted c = ConvertText("Camera\nPosition: X:1 Y:2 Z:3\nTarget: X:1 Y:2 Z:3\n");
  EXPECT_NE(c.dat.find("   DIRECTION <0.00 0.00 0.00>\n"), std::string::npos);
  EXPECT_EQ(c.diag.rfind("scenecvt: scene.asc:3: warning: ", 0), 0u) << c.diag;
}

TEST(CameraLight, NamedObjectWithTwoWordsRepeatsTheName) {
  Converted c = ConvertText("Named object: \"Box\"\nNamed object:\n");
  EXPECT_EQ(c.dat, std::string("{ \"Box\" }\n{ \"Box\" }\n") + kFinal);
  EXPECT_EQ(c.console, "Working on: \"Box\"\nWorking on: \"Box\"\n");
}
}  // namespace

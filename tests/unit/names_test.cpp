#include "run/names.h"

#include <gtest/gtest.h>

namespace {
struct ExtCase {
  const char* name;
  const char* replaced;  // with ".dat"
  const char* supplied;  // with ".asc"
};

TEST(Names, ExtensionRulesLookAtTheLastComponentOnly) {
  const ExtCase cases[] = {
      {"scene", "scene.dat", "scene.asc"},
      {"scene.ASC", "scene.dat", "scene.ASC"},
      {"scene.x", "scene.dat", "scene.x"},
      {"my.scene.asc", "my.dat", "my.scene.asc"},
      {"out.dkb", "out.dat", "out.dkb"},
      {"../maps/scene", "../maps/scene.dat", "../maps/scene.asc"},
      {"..\\maps\\scene", "..\\maps\\scene.dat", "..\\maps\\scene.asc"},
      {"../out/res", "../out/res.dat", "../out/res.asc"},
      {"dir.d/out.dkb", "dir.d/out.dat", "dir.d/out.dkb"},
      {"a.b\\c", "a.b\\c.dat", "a.b\\c.asc"},
      {"C:scene", "C:scene.dat", "C:scene.asc"},
      {"scene.", "scene.dat", "scene."},
      {"", ".dat", ".asc"},
      {"sub/", "sub/.dat", "sub/.asc"},
  };
  for (const ExtCase& c : cases) {
    EXPECT_EQ(ReplaceExtension(c.name, ".dat"), c.replaced) << c.name;
    EXPECT_EQ(SupplyExtension(c.name, ".asc"), c.supplied) << c.name;
  }
}

TEST(Names, BaseNameDropsEveryDirectory) {
  EXPECT_EQ(BaseName("maps\\scene.asc"), "scene.asc");
  EXPECT_EQ(BaseName("maps/scene.asc"), "scene.asc");
  EXPECT_EQ(BaseName("a/b\\c/scene.asc"), "scene.asc");
  EXPECT_EQ(BaseName("C:scene.asc"), "C:scene.asc");
  EXPECT_EQ(BaseName("scene"), "scene");
}

TEST(Names, Options) {
  struct Case {
    const char* arg;
    bool option, internal;
  };
  const Case cases[] = {
      {"-I", true, true},         {"-i", true, true},      {"/i", true, true},
      {"/I", true, true},         {"-Inline", true, true}, {"-x", true, false},
      {"-", true, false},         {"/", true, false},      {"/out", true, false},
      {"/tmp/out", false, false}, {"//", false, false},    {"out", false, false},
      {"i", false, false},        {"", false, false},      {"x-i", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOption(c.arg), c.option) << c.arg;
    EXPECT_EQ(SelectsInternal(c.arg), c.internal) << c.arg;
  }
}

TEST(Names, TheFourFormsAndTheInvalidOnes) {
  struct Case {
    std::vector<std::string_view> args;
    bool valid, internal = false;
    const char *input = "", *output = "", *include = "", *text = "";
  };
  const Case cases[] = {
      {{"scene"}, true, false, "scene.asc", "scene.dat", "scene.inc", "scene.txt"},
      {{"maps/scene"}, true, false, "maps/scene.asc", "scene.dat", "scene.inc", "scene.txt"},
      {{"..\\maps\\scene"},
       true,
       false,
       "..\\maps\\scene.asc",
       "scene.dat",
       "scene.inc",
       "scene.txt"},
      {{"scene.ASC"}, true, false, "scene.ASC", "scene.dat", "scene.inc", "scene.txt"},
      {{"scene", "-I"}, true, true, "scene.asc", "scene.dat", "", "scene.txt"},
      {{"scene", "/i"}, true, true, "scene.asc", "scene.dat", "", "scene.txt"},
      {{"scene", "-x"}, true, false, "scene.asc", "scene.dat", "scene.inc", "scene.txt"},
      {{"scene", "-"}, true, false, "scene.asc", "scene.dat", "scene.inc", "scene.txt"},
      {{"scene", "out"}, true, false, "scene.asc", "out.dat", "out.inc", "out.txt"},
      {{"scene", "out.dkb"}, true, false, "scene.asc", "out.dkb", "out.inc", "out.txt"},
      {{"scene", "/tmp/out"},
       true,
       false,
       "scene.asc",
       "/tmp/out.dat",
       "/tmp/out.inc",
       "/tmp/out.txt"},
      {{"scene", "../out/res"},
       true,
       false,
       "scene.asc",
       "../out/res.dat",
       "../out/res.inc",
       "../out/res.txt"},
      {{"scene", "dir\\out.dkb", "-I"},
       true,
       true,
       "scene.asc",
       "dir\\out.dkb",
       "",
       "dir\\out.txt"},
      {{"scene", "out", "-x"}, true, false, "scene.asc", "out.dat", "out.inc", "out.txt"},
      // The outfile of form 4 and the infile are names even when they look like options.
      {{"-i", "-o", "-i"}, true, true, "-i.asc", "-o.dat", "", "-o.txt"},
      {{}, false},
      {{"scene", "out", "more"}, false},
      {{"scene", "out", "-i", "more"}, false},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.args);
    std::string what = c.args.empty() ? "(none)" : std::string(c.args.back());
    ASSERT_EQ(cl.valid, c.valid) << what;
    if (!c.valid) continue;
    EXPECT_EQ(cl.internal, c.internal) << what;
    EXPECT_EQ(cl.input_name, c.input) << what;
    EXPECT_EQ(cl.output_name, c.output) << what;
    EXPECT_EQ(cl.include_name, c.include) << what;
    EXPECT_EQ(cl.text_name, c.text) << what;
  }
}
}  // namespace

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
      // "\\" separates folders as "/" does, and is one to the file system.
      {{"..\\maps\\scene"},
       true,
       false,
       "../maps/scene.asc",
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
      {{"scene", "dir\\out.dkb", "-I"}, true, true, "scene.asc", "dir/out.dkb", "", "dir/out.txt"},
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

TEST(Names, OutfilesThatNameAFolder) {
  struct Case {
    std::vector<std::string_view> args;
    bool second_is_outfile;
    const char *output, *include, *text;
  };
  const Case cases[] = {
      {{"maps/scene", "out/"}, false, "out/scene.dat", "out/scene.inc", "out/scene.txt"},
      {{"maps\\scene.x", "out\\"}, false, "out/scene.dat", "out/scene.inc", "out/scene.txt"},
      {{"scene", "/x\\y"}, false, "/x/y.dat", "/x/y.inc", "/x/y.txt"},  // a path, no option
      {{"my.scene", "out/", "-i"}, false, "out/my.dat", "", "out/my.txt"},
      {{"scene", "/"}, false, "scene.dat", "scene.inc", "scene.txt"},  // an option
      {{"scene", "/", "-x"}, false, "/scene.dat", "/scene.inc", "/scene.txt"},
      // A DOS option that the caller found to be a folder is the outfile.
      {{"scene", "/images"}, true, "/images.dat", "/images.inc", "/images.txt"},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.args, false, c.second_is_outfile);
    ASSERT_TRUE(cl.valid) << c.args[1];
    EXPECT_EQ(cl.output_name, c.output) << c.args[1];
    EXPECT_EQ(cl.include_name, c.include) << c.args[1];
    EXPECT_EQ(cl.text_name, c.text) << c.args[1];
  }
  // The caller puts the outputs into a folder that the outfile names.
  CommandLine cl = ParseCommandLine({"maps/scene", "/images"}, false, true);
  EXPECT_FALSE(cl.internal);  // "/images" is no option here
  PutInFolder(cl, cl.outfile);
  EXPECT_EQ(cl.output_name, "/images/scene.dat");
  EXPECT_EQ(cl.include_name, "/images/scene.inc");
}

// With --pov the main output is a .pov wherever the rules above supply
// .dat, and the declarations NAME-pov.inc, where the DKB output's are
// NAME.inc: an outfile's own extension stays, and the other two names follow.
TEST(Names, ThePovRayOutputTakesPovInPlaceOfDat) {
  const struct {
    std::vector<std::string_view> args;
    const char *output, *include, *text;
  } cases[] = {
      {{"maps/my.scene.asc"}, "my.pov", "my-pov.inc", "my.txt"},
      {{"scene", "-i"}, "scene.pov", "", "scene.txt"},
      {{"scene", "../out/res"}, "../out/res.pov", "../out/res-pov.inc", "../out/res.txt"},
      {{"scene", "out.dkb", "-x"}, "out.dkb", "out-pov.inc", "out.txt"},
      {{"scene", "out.pov"}, "out.pov", "out-pov.inc", "out.txt"},
      {{"maps/scene", "out/"}, "out/scene.pov", "out/scene-pov.inc", "out/scene.txt"},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args, false, false, ".pov");
    ASSERT_TRUE(cl.valid) << c.args[0];
    EXPECT_EQ(cl.output_name, c.output) << c.args.back();
    EXPECT_EQ(cl.include_name, c.include) << c.args.back();
    EXPECT_EQ(cl.text_name, c.text) << c.args.back();
  }
  CommandLine cl = ParseCommandLine({"maps/scene", "/images"}, false, true, ".pov");
  PutInFolder(cl, cl.outfile, ".pov");
  EXPECT_EQ(cl.output_name, "/images/scene.pov");
  EXPECT_EQ(cl.include_name, "/images/scene-pov.inc");
  const Batch batch = ParseBatch({"a", "maps/b.ASC"}, "out", false, ".pov");
  ASSERT_EQ(batch.runs.size(), 2u);
  EXPECT_EQ(batch.runs[0].output_name, "out/a.pov");
  EXPECT_EQ(batch.runs[1].output_name, "out/b.pov");
  EXPECT_EQ(batch.runs[1].include_name, "out/b-pov.inc");
  EXPECT_EQ(batch.runs[1].text_name, "out/b.txt");
}

TEST(Names, TheInputsExtensionSuppliedOrTyped) {
  EXPECT_TRUE(ParseCommandLine({"scene"}).supplied_extension);
  EXPECT_TRUE(ParseCommandLine({"a.b/scene", "out"}).supplied_extension);
  EXPECT_FALSE(ParseCommandLine({"scene.asc"}).supplied_extension);
  EXPECT_FALSE(ParseCommandLine({"scene."}).supplied_extension);
}

TEST(Names, AnInvalidCommandLineSaysWhatIsWrong) {
  EXPECT_EQ(ParseCommandLine({}).error, "no input file given");
  EXPECT_EQ(
      ParseCommandLine({"a", "b", "c"}).error.rfind("the third argument \"c\" is no option", 0),
      0u);
  EXPECT_EQ(ParseCommandLine({"a", "b", "-i", "c"}).error.rfind("4 arguments", 0), 0u);
  EXPECT_EQ(ParseCommandLine({"a", "b", "-i"}).error, "");
}

TEST(Names, LongOptionsAndTheOutputFolder) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;   // "" if none
    const char* folder;  // nullptr: no output folder
    std::vector<std::string_view> rest;
  };
  const Case cases[] = {
      {{"scene", "--output-dir", "out"}, "", "out", {"scene"}},
      {{"--output-dir=out", "a", "b", "c"}, "", "out", {"a", "b", "c"}},
      {{"--output-dir=", "a"}, "--output-dir needs a folder", nullptr, {}},
      {{"--output-dir", "", "a"}, "--output-dir needs a folder", nullptr, {}},
      {{"-o", "", "a", "b"}, "-o needs a folder", nullptr, {}},
      {{"scene", "--output-dir"}, "--output-dir needs a folder", nullptr, {}},
      {{"--output-dir", "x", "--output-dir=y"}, "the output folder is given twice", nullptr, {}},
      {{"--quiet", "-o", "out", "a", "b"}, "", "out", {"a", "b"}},
      {{"a", "b", "-o", "out"}, "", "out", {"a", "b"}},
      {{"scene", "-o", "out"}, "", "out", {"scene"}},
      {{"-o", "out", "scene", "-i"}, "", "out", {"scene", "-i"}},
      // Where the arguments form one of the four forms, -o is what it is there.
      {{"scene", "out", "-o"}, "", nullptr, {"scene", "out", "-o"}},
      {{"-i", "-o", "-i"}, "", nullptr, {"-i", "-o", "-i"}},
      {{"-o", "out"}, "", nullptr, {"-o", "out"}},
      {{"scene", "-o"}, "", nullptr, {"scene", "-o"}},
      {{"a", "b", "c", "-o"}, "-o needs a folder", nullptr, {}},
      {{"-o", "x", "-o", "y", "a"}, "the output folder is given twice", nullptr, {}},
      {{"--output-dir", "x", "-o", "y", "a"},
       "the output folder is given twice (--output-dir and -o)",
       nullptr,
       {}},
      {{"--output-dir", "x", "scene", "-o"},
       "the output folder is given twice (--output-dir and -o)",
       nullptr,
       {}},
      {{"--frob", "-o", "x", "a", "b"}, "unknown option --frob", nullptr, {}},
  };
  for (const Case& c : cases) {
    const Arguments a = TakeOptions(c.args);
    const std::string what = std::string(c.args[0]) + " ... " + std::string(c.args.back());
    EXPECT_EQ(a.error, c.error) << what;
    if (!a.error.empty()) continue;
    EXPECT_EQ(a.options.output_dir_given, c.folder != nullptr) << what;
    if (c.folder != nullptr) {
      EXPECT_EQ(a.options.output_dir, c.folder) << what;
    }
    EXPECT_EQ(a.rest, c.rest) << what;
  }
}

// -q is --quiet wherever no file of a command line of the four forms
// changes: the arguments left are what the forms read.
TEST(Names, ShortQuietWhereNoFileChanges) {
  struct Case {
    std::vector<std::string_view> args;
    bool quiet;
    std::vector<std::string_view> rest;
  };
  const Case cases[] = {
      {{"scene", "-q"}, true, {"scene", "-q"}},                // form 2: the option selects nothing
      {{"scene", "out", "-q"}, true, {"scene", "out", "-q"}},  // form 4: the outfile stays
      {{"scene", "-o", "-q"}, true, {"scene", "-o", "-q"}},    // the outfile -o
      {{"-q", "scene", "out", "-i"}, true, {"scene", "out", "-i"}},
      {{"scene", "out", "-i", "-q"}, true, {"scene", "out", "-i"}},
      {{"scene", "-q", "out"}, true, {"scene", "out"}},
      {{"-q", "-o", "out", "a", "b"}, true, {"a", "b"}},
      {{"a", "-q", "b", "-o", "out", "-q"}, true, {"a", "b"}},
      // A name where the four forms read one: kept, and not quiet.
      {{"scene", "-q", "-i"}, false, {"scene", "-q", "-i"}},
      {{"-q", "scene"}, false, {"-q", "scene"}},
      {{"-q"}, false, {"-q"}},
      {{"a", "-q", "b", "c"}, false, {"a", "-q", "b", "c"}},  // a usage error either way
      {{"scene", "-Q"}, false, {"scene", "-Q"}},
  };
  for (const Case& c : cases) {
    const Arguments a = TakeOptions(c.args);
    const std::string what = std::string(c.args[0]) + " ... " + std::string(c.args.back());
    EXPECT_EQ(a.error, "") << what;
    EXPECT_EQ(a.options.quiet, c.quiet) << what;
    EXPECT_EQ(a.rest, c.rest) << what;
  }
}

TEST(Names, SeveralInputsIntoAFolder) {
  Batch b = ParseBatch({"maps/a", "b.asc", "c.ASC", "/tmp/d.scene.asc"}, "out");
  ASSERT_EQ(b.error, "");
  ASSERT_EQ(b.runs.size(), 4u);
  const char* inputs[] = {"maps/a.asc", "b.asc", "c.ASC", "/tmp/d.scene.asc"};
  const char* stems[] = {"out/a", "out/b", "out/c", "out/d"};
  for (std::size_t i = 0; i < 4; ++i) {
    const CommandLine& cl = b.runs[i];
    EXPECT_TRUE(cl.valid);
    EXPECT_FALSE(cl.internal);
    EXPECT_EQ(cl.input_name, inputs[i]);
    EXPECT_EQ(cl.output_name, std::string(stems[i]) + ".dat");
    EXPECT_EQ(cl.include_name, std::string(stems[i]) + ".inc");
    EXPECT_EQ(cl.text_name, std::string(stems[i]) + ".txt");
  }
  EXPECT_TRUE(b.runs[0].supplied_extension);
  EXPECT_FALSE(b.runs[1].supplied_extension);

  // An option selects internal mode for every input, wherever it stands.
  for (const Batch& internal :
       {ParseBatch({"a", "b", "/I"}, "out/"), ParseBatch({"a", "b"}, "out/", true)}) {
    ASSERT_EQ(internal.runs.size(), 2u);
    for (const CommandLine& cl : internal.runs) {
      EXPECT_TRUE(cl.internal);
      EXPECT_EQ(cl.include_name, "");
    }
    EXPECT_EQ(internal.runs[0].output_name, "out/a.dat");
  }

  // Outputs that two inputs would share, in any case: refused before a run.
  const std::vector<std::string_view> clashes[] = {
      {"scene", "maps/scene.asc"}, {"a.asc", "A.ASC"}, {"a", "a"}, {"my.a.asc", "b", "my.b.asc"}};
  for (const auto& args : clashes) {
    Batch clash = ParseBatch(args, "out");
    EXPECT_TRUE(clash.names_clash) << args.back();
    EXPECT_NE(clash.error.find("would both be converted into out/"), std::string::npos)
        << clash.error;
  }
  Batch none = ParseBatch({"-i", "/I"}, "out");
  EXPECT_EQ(none.error, "no input file given");
  EXPECT_FALSE(none.names_clash);

  // An argument that is no option the batch knows and no input is an error
  // that names it, wherever it stands; it never vanishes.
  const struct {
    std::vector<std::string_view> args;
    const char* error;
  } unknown[] = {
      {{"a.asc", "-b.asc"},
       "unknown option -b.asc (with an output folder every argument is an input but -i); to "
       "convert a file of this name, write it with its folder: ./-b.asc"},
      {{"-x", "a.asc"}, "unknown option -x "},
      {{"a.asc", "-"}, "unknown option - "},
      {{"a.asc", "/data.asc", "-i"}, "write it with its folder: //data.asc"},
  };
  for (const auto& k : unknown) {
    const Batch batch = ParseBatch(k.args, "out");
    EXPECT_NE(batch.error.find(k.error), std::string::npos) << batch.error;
    EXPECT_FALSE(batch.names_clash);
  }
  EXPECT_EQ(ParseBatch({"./-b.asc", "//data.asc"}, "out").runs.size(), 2u);
}
}  // namespace

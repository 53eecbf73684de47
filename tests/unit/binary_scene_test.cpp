// Whole binary scenes against what is known of them: the fork, whose ASCII
// export the corpus holds too, gives that export's triangles; and the kind
// of an input is decided by its first bytes, not by its name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "binary_3ds.h"
#include "chunks_3ds.h"
#include "conversion.h"

namespace t3ds {
namespace {

// brender-fork.3ds and its ASCII export, converted render-ready: the same
// objects in the .txt dump, with the same triangles corner by corner to the
// export's printed precision (the vertices agree to 1.6e-5).
TEST(BinaryScene, TheForkGivesItsAsciiExportsTriangles) {
  const Converted binary = ConvertBytes(CorpusFile("brender-fork.3ds"));
  const Converted ascii =
      ConvertText(CorpusFile("tests/corpus/brender-fork.asc"), {.render_ready = true});
  ASSERT_EQ(binary.status, 0) << binary.diag;
  ASSERT_EQ(ascii.status, 0) << ascii.diag;
  const std::vector<Dumped> b = DumpedObjects(binary.txt), a = DumpedObjects(ascii.txt);
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    EXPECT_EQ(b[i].name, a[i].name);
    const std::vector<double> bn = Numbers(b[i].corners), an = Numbers(a[i].corners);
    ASSERT_EQ(bn.size(), an.size()) << b[i].name;
    ASSERT_EQ(bn.size(), 72u * 9) << "the fork's 72 faces";
    for (std::size_t n = 0; n < bn.size(); ++n) {
      // 1.6e-5 as the dumps' six decimals give it, read back as doubles.
      EXPECT_NEAR(bn[n], an[n], 1.6e-5 + 1e-9) << b[i].name << " number " << n;
    }
  }
}

// A binary file named .asc is read as binary, with the very outputs of the
// same bytes named .3ds; its messages name byte offsets.
TEST(BinaryScene, ABinaryFileNamedAscIsReadAsBinary) {
  const std::string bytes = CorpusFile("sr-PXLSHIP.3ds");
  const Converted as3ds = ConvertBytes(bytes);
  const Converted asAsc = ConvertBytes(bytes, {}, "scene.asc");
  EXPECT_EQ(asAsc.status, 0);
  EXPECT_EQ(asAsc.dat, as3ds.dat);
  EXPECT_EQ(asAsc.inc, as3ds.inc);
  EXPECT_EQ(asAsc.txt, as3ds.txt);
  EXPECT_NE(asAsc.diag.find("scenecvt: scene.asc: byte "), std::string::npos) << asAsc.diag;
  // Cut short, it is still binary: the top chunk's damage is named.
  const Converted cut = ConvertBytes(CutAt(bytes, 4), {}, "scene.asc");
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.diag.find("scene.asc: byte 0: error: the file ends with 4 bytes"),
            std::string::npos)
      << cut.diag;
}

// An ASCII scene named .3ds is read as ASCII, as ConvertText reads it: also
// one whose first two letters are those of a scene's top chunk id ("MM"),
// whose length would be letters.
TEST(BinaryScene, AnAsciiFileNamed3dsIsReadAsAscii) {
  const std::string fork = CorpusFile("tests/corpus/brender-fork.asc");
  for (const std::string& text : {fork, "MM\n" + fork}) {
    const Converted ascii = ConvertText(text, {.render_ready = true});
    const Converted named = ConvertBytes(text, {.render_ready = true}, "scene.3ds");
    EXPECT_EQ(named.status, ascii.status);
    EXPECT_EQ(named.dat, ascii.dat);
    EXPECT_EQ(named.txt, ascii.txt);
    EXPECT_EQ(named.diag.find("byte "), std::string::npos) << named.diag;
    ASSERT_FALSE(DumpedNames(named.txt).empty());
  }
}

}  // namespace
}  // namespace t3ds

// Damaged binary files: the real files cut short at many offsets, with
// chunk lengths set too large, too small and to zero, and with bytes
// flipped. Each run ends without a crash; every message names the file and
// a byte offset, and an error names the chunk; a run that passed anything
// over ends with status 1; and what was read before the damage is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "binary_3ds.h"
#include "chunks_3ds.h"
#include "conversion.h"

namespace t3ds {
namespace {

// The reader walks the children of these chunks (with the file itself); a
// damaged length of any of their children is found. Chunks3ds walks more
// (a gradient's colours, a camera's ranges), which the reader passes over
// whole.
constexpr std::uint16_t kWalked[] = {
    0x4D4D, 0xC23D, 0x3D3D, 0x4000, 0x4100, 0x4120, 0x4600, 0x4610, 0x2100, 0x1200,
    0xAFFF, 0xA010, 0xA020, 0xA030, 0xA040, 0xA041, 0xA050, 0xA084, 0xA200, 0xA210,
    0xA220, 0xA230, 0xB000, 0xB001, 0xB002, 0xB003, 0xB004, 0xB005, 0xB006, 0xB007,
};

bool Walked(std::uint16_t id) {
  return std::find(std::begin(kWalked), std::end(kWalked), id) != std::end(kWalked);
}

// A chunk of a file with what the tests need of its place in the tree.
struct Placed {
  ChunkAt chunk;
  std::size_t end = 0;         // the offset after its last byte
  std::size_t parent_end = 0;  // its parent's end (the file's for the top chunk)
  bool walked = false;         // the reader walks its parent's children
};

std::vector<Placed> PlacedChunks(const std::string& bytes) {
  std::vector<Placed> out;
  std::vector<std::size_t> stack;  // the open chunks, by index into out
  for (const ChunkAt& c : Chunks3ds(bytes)) {
    stack.resize(static_cast<std::size_t>(c.depth));
    Placed p;
    p.chunk = c;
    p.end = c.offset + c.length;
    p.parent_end = stack.empty() ? bytes.size() : out[stack.back()].end;
    p.walked = stack.empty() || Walked(out[stack.back()].chunk.id);
    stack.push_back(out.size());
    out.push_back(p);
  }
  return out;
}

// The editor's meshes: each named object's name (as the dump writes it)
// and its end, for the named objects holding a mesh.
struct MeshAt {
  std::string name;
  std::size_t end = 0;
};

std::vector<MeshAt> MeshesOf(const std::string& bytes) {
  std::vector<MeshAt> out;
  const std::vector<ChunkAt> chunks = Chunks3ds(bytes);
  for (std::size_t i = 0; i + 1 < chunks.size(); ++i) {
    if (chunks[i].id != 0x4000 || chunks[i + 1].id != 0x4100) continue;
    std::string name = "\"";
    name += bytes.c_str() + chunks[i].offset + 6;
    name += '"';
    out.push_back({name, chunks[i].offset + chunks[i].length});
  }
  return out;
}

// Where a table of runs records its first few faults, so that a fault that
// shows at a thousand offsets is read once.
struct Faults {
  std::string file;
  int count = 0;
  void Add(const std::string& what) {
    if (++count <= 8) ADD_FAILURE() << file << ": " << what;
  }
  ~Faults() {
    if (count > 8) ADD_FAILURE() << file << ": " << count - 8 << " more faults";
  }
};

// What every run of a damaged file must show, whatever the damage: each
// line a message about scene.3ds at a byte offset inside it (or about the
// file as a whole), no error twice, status 1 with an error and 0 without.
void CheckMessages(const Converted& c, std::size_t size, const std::string& what, Faults& faults) {
  bool error = false;
  std::set<std::string> seen;
  for (const Message& m : Messages(c.diag)) {
    if (m.kind.empty()) faults.Add(what + ": a message of no known form: " + m.line);
    if (m.offset >= static_cast<long>(size))
      faults.Add(what + ": an offset past the end: " + m.line);
    if (m.kind == "error") {
      if (!seen.insert(m.line).second) faults.Add(what + ": said twice: " + m.line);
      error = true;
      if (m.text.rfind("chunk 0x", 0) != 0 && m.text.find("the file ends with") != 0) {
        faults.Add(what + ": an error that names no chunk: " + m.line);
      }
    }
  }
  if (c.status != (error ? 1 : 0)) {
    faults.Add(what + ": status " + std::to_string(c.status) + (error ? " after" : " without") +
               " an error:\n" + c.diag);
  }
}

// Whether the dump holds the mesh `name` ("NAME", quoted), as itself or as
// an instance ("NAME.INSTANCE"): a mesh whose own node is lost is still
// written where a node of an instance of it places it.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
  const std::string instance = name.substr(0, name.size() - 1) + ".";
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return n == name || n.rfind(instance, 0) == 0; });
}

// Every mesh that ends at or before `before` in the file and that the whole
// file's run writes is written.
void CheckKept(const Converted& c, const std::vector<MeshAt>& meshes,
               const std::vector<std::string>& written, std::size_t before, const std::string& what,
               Faults& faults) {
  const std::vector<std::string> names = DumpedNames(c.txt);
  for (const MeshAt& m : meshes) {
    if (m.end > before) continue;
    if (std::find(written.begin(), written.end(), m.name) == written.end()) continue;
    if (!Holds(names, m.name)) {
      faults.Add(what + ": mesh " + m.name + ", read before the damage, is not written");
    }
  }
}

class CorpusDamage : public testing::TestWithParam<std::string> {};

// The offsets to cut at: every byte of a small file; of a larger one the
// first eight bytes and the last two of every chunk, and every seventh.
std::vector<std::size_t> CutOffsets(const std::string& bytes) {
  std::set<std::size_t> at;
  const bool every = bytes.size() < 10000;
  for (std::size_t i = 2; i < bytes.size(); i += every ? 1 : 7) at.insert(i);
  for (const ChunkAt& c : Chunks3ds(bytes)) {
    for (std::size_t i = 0; i < 8; ++i) at.insert(c.offset + i);
    at.insert(c.offset + c.length - 1);
    at.insert(c.offset + c.length - 2);
  }
  std::vector<std::size_t> out;
  for (std::size_t i : at) {
    if (i >= 2 && i < bytes.size()) out.push_back(i);
  }
  return out;
}

// A file cut short at `cut` (2 bytes or more: it still starts as a binary
// file): status 1, the top chunk named as running past the end, and every
// mesh that ends before the cut written; before the keyframer, with the
// very triangles of the whole file (its frame-0 placement is the editor's).
TEST_P(CorpusDamage, CutShortAnywhere) {
  const std::string bytes = CorpusFile(GetParam());
  const Converted whole = ConvertBytes(bytes);
  ASSERT_EQ(whole.status, 0) << whole.diag;
  std::map<std::string, std::string> corners;
  std::vector<std::string> written;
  for (const Dumped& d : DumpedObjects(whole.txt)) {
    corners[d.name] = d.corners;
    written.push_back(d.name);
  }
  const std::vector<MeshAt> meshes = MeshesOf(bytes);
  ASSERT_FALSE(meshes.empty());
  const std::size_t keyframer = FindOffset(bytes, 0xB000);
  const auto top = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                              static_cast<unsigned char>(bytes[1]) << 8);
  Faults faults{GetParam()};
  for (std::size_t cut : CutOffsets(bytes)) {
    const std::string what = "cut at " + std::to_string(cut);
    const Converted c = ConvertBytes(CutAt(bytes, cut));
    CheckMessages(c, cut, what, faults);
    if (c.status != 1) faults.Add(what + ": status " + std::to_string(c.status));
    const bool top_named =
        cut < 6 ? c.diag.find("byte 0: error: the file ends with " + std::to_string(cut) +
                              " bytes that are no whole chunk header") != std::string::npos
                : NamesChunk(c.diag, 0, top);
    if (!top_named) faults.Add(what + ": the top chunk's damage is not named:\n" + c.diag);
    CheckKept(c, meshes, written, cut, what, faults);
    if (cut > keyframer) continue;
    for (const Dumped& d : DumpedObjects(c.txt)) {
      const auto it = std::find_if(meshes.begin(), meshes.end(),
                                   [&](const MeshAt& m) { return m.name == d.name; });
      if (it != meshes.end() && it->end <= cut && d.corners != corners[d.name]) {
        faults.Add(what + ": mesh " + d.name + " is not written as the whole file has it");
      }
    }
  }
}

// Each chunk the reader walks, with its length set to 0, 5 (less than its
// header), one past its parent's end and the largest: the error names that
// chunk at its offset, status 1, and the meshes before it are written. A
// length one byte short or long leaves the next chunk's header misread:
// whatever follows, the messages keep their form.
TEST_P(CorpusDamage, WrongChunkLengths) {
  const std::string bytes = CorpusFile(GetParam());
  const std::vector<MeshAt> meshes = MeshesOf(bytes);
  const std::vector<std::string> written = DumpedNames(ConvertBytes(bytes).txt);
  Faults faults{GetParam()};
  for (const Placed& p : PlacedChunks(bytes)) {
    const std::size_t at = p.chunk.offset;
    const std::uint32_t past = static_cast<std::uint32_t>(p.parent_end - at + 1);
    for (std::uint32_t length :
         {0u, 5u, past, 0xFFFFFFFFu, p.chunk.length - 1, p.chunk.length + 1}) {
      const std::string what = "chunk 0x" + IdText(p.chunk.id) + " at " + std::to_string(at) +
                               " of length " + std::to_string(length);
      const Converted c = ConvertBytes(SetChunkLength(bytes, at, length));
      CheckMessages(c, bytes.size(), what, faults);
      const bool found = length < 6 || length >= past;
      if (!found || !p.walked) continue;
      if (c.status != 1) faults.Add(what + ": status " + std::to_string(c.status));
      if (!NamesChunk(c.diag, at, p.chunk.id)) faults.Add(what + ": not named:\n" + c.diag);
      CheckKept(c, meshes, written, at, what, faults);
    }
  }
}

// A byte flipped anywhere past the top chunk's id (a flipped id makes the
// file text, read as ASCII): no crash, and the messages keep their form.
// Every byte of a small file, every eleventh of a larger one.
TEST_P(CorpusDamage, FlippedBytes) {
  const std::string bytes = CorpusFile(GetParam());
  Faults faults{GetParam()};
  const std::size_t step = bytes.size() < 10000 ? 1 : 11;
  for (std::size_t at = 2; at < bytes.size(); at += step) {
    CheckMessages(ConvertBytes(FlipByte(bytes, at)), bytes.size(),
                  "byte " + std::to_string(at) + " flipped", faults);
  }
}

// A file cut inside its third mesh: the two before it stand in the scene
// output of either format (and the .txt), the third as far as it was read,
// none after it; status 1; the cut is told by the top chunk and the object.
TEST(CutShort, WritesTheMeshesBeforeTheCut) {
  const std::string bytes = CorpusFile("sr-PXLSHIP.3ds");
  const std::vector<MeshAt> meshes = MeshesOf(bytes);
  ASSERT_GE(meshes.size(), 4u);
  const std::size_t third = FindOffset(bytes, 0x4000, 2);
  ASSERT_EQ(meshes[2].name, "\"Object01\"");
  const std::string cut = CutAt(bytes, (third + meshes[2].end) / 2);
  for (Format format : {kDkb, kPov}) {
    SCOPED_TRACE(format == kDkb ? "DKB" : "POV-Ray");
    const Converted c = ConvertBytes(cut, {.format = format});
    EXPECT_EQ(c.status, 1);
    for (std::size_t m = 0; m < meshes.size(); ++m) {
      if (m == 2) continue;
      const std::string comment = (format == kDkb ? "{ " : "// ") + meshes[m].name;
      EXPECT_EQ(c.dat.find(comment) != std::string::npos, m < 2) << comment << " in\n" << c.dat;
    }
    const std::vector<std::string> names = DumpedNames(c.txt);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], meshes[0].name);
    EXPECT_EQ(names[1], meshes[1].name);
    EXPECT_TRUE(NamesChunk(c.diag, third, 0x4000)) << c.diag;
    // One cut, told once: by the top chunk and the object it cuts, not by
    // the editor and the mesh between them.
    std::size_t told = 0;
    for (std::size_t at = c.diag.find("it is read up to there"); at != std::string::npos;
         at = c.diag.find("it is read up to there", at + 1)) {
      ++told;
    }
    EXPECT_EQ(told, 2u) << c.diag;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusDamage, testing::ValuesIn(kCorpus3ds),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace t3ds

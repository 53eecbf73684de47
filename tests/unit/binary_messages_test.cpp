// Every message of the binary reader, each drawn by a small made file with
// one fault: the message names the file and the byte offset it is about
// (an error also the chunk), the run ends with the status it must, and
// what the fault leaves readable is written. A guard counts the messages of
// src/binary/ against the rows, so that a new one must join them.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "binary_3ds.h"
#include "chunks_3ds.h"
#include "conversion.h"
#include "read_back.h"

namespace t3ds {
namespace {

// The made file every row damages: a material RED on a square mesh "box"
// (two faces, a smoothing group), a triangle "ball", a light, a camera, and
// a keyframer node that leaves the box where the editor has it.
Scene3ds Base() {
  // The order here is a contract with the rows, which reach objects by index and chunks by count:
  // box is 0, ball 1, lamp 2 and cam 3, both in editor.objects and as the nth 0x4000 chunk. An
  // object put in front would shift those numbers and move the damage to the wrong place.
  Scene3ds s;
  Material red;
  red.name = "RED";
  red.diffuse = ByteColour(200, 20, 10);
  s.editor.materials = {red};
  // The box has 4 vertices and 2 faces, the ball 1 face, so an undamaged mesh pair dumps 3
  // triangles. Rows that count triangles start from that 3, and several messages quote the 4
  // vertices and 2 faces.
  Object box =
      MeshObject("box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
  box.mesh->groups = {{"RED", {0, 1}}};
  box.mesh->smoothing = std::vector<std::uint32_t>{1, 1};
  Object lamp;
  lamp.name = "lamp";
  lamp.light.emplace();
  lamp.light->position = {0, 0, 10};
  Object cam;
  cam.name = "cam";
  cam.camera.emplace();
  cam.camera->position = {0, -10, 5};
  s.editor.objects = {box, TriangleObject("ball", {5, 0, 0}), lamp, cam};
  // Only the box has a node, so nodes[0] is the box in each row that changes the keyframer. A row
  // that needs another node appends it, which keeps that index valid.
  Node node;
  node.name = "box";
  node.position = TrackOf({PlainKey(0, {0, 0, 0})});
  // A rotation key holds the angle first and then the axis, so this is a turn of 0 about Z. The
  // axis must have a length even for no turn, since an axis of 0, 0, 0 draws a warning of its own.
  node.rotation = TrackOf({PlainKey(0, {0, 0, 0, 1})});
  node.scale = TrackOf({PlainKey(0, {1, 1, 1})});
  s.keyframer.emplace();
  s.keyframer->nodes = {node};
  return s;
}

// The nth chunk of `id` in the tree, depth first, or null.
RawChunk* Nth(RawChunk& root, std::uint16_t id, int& nth) {
  // The count is taken by reference because the whole recursion shares it: it goes down only at a
  // chunk whose id matches. For nth 1 of 0x4000, the box lowers it from 1 to 0, and the ball then
  // meets 0 and is returned.
  if (root.id == id && nth-- == 0) return &root;
  for (RawChunk& c : root.children) {
    if (RawChunk* found = Nth(c, id, nth)) return found;
  }
  return nullptr;
}

// Takes nth by value, so that callers can pass a literal while Nth counts its own copy down. A
// chunk that is not there throws instead of leaving the file undamaged, so a row that no longer
// fits the base scene fails with the id it looked for. The reference points into the tree and
// lasts only while the children vectors above it keep their size.
RawChunk& In(RawChunk& root, std::uint16_t id, int nth = 0) {
  RawChunk* c = Nth(root, id, nth);
  if (c == nullptr) throw std::logic_error("no chunk " + IdText(id));
  return *c;
}

// Reads the 32-bit length that follows the 16-bit id of the chunk at `at`, lowest byte first.
// Going from byte 3 down to byte 0 shifts the highest in first: the bytes 10 01 00 00 (hex) give
// 0x110, or 272. The cast to unsigned char keeps bytes from 0x80 up from spreading their sign over
// the whole value. The length counts the chunk's own 6-byte header.
std::uint32_t LengthAt(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + 2 + i]);
  return v;
}

// A damaged file and the offset its message must name.
struct Damaged {
  std::string bytes;
  // Counted from the start of the file. It is not compared for a row marked `file`, whose message
  // must carry no offset.
  std::size_t offset = 0;
};

using SceneChange = std::function<void(Scene3ds&)>;
using TreeChange = std::function<void(RawChunk&)>;

// The base scene changed, written as a tree, the tree changed; the message
// names the offset of the `nth` chunk of `id` in the bytes.
Damaged Made(const SceneChange& scene, const TreeChange& tree, std::uint16_t id, int nth = 0) {
  // Each call starts from a fresh base scene, so no row sees the damage of another. The offset is
  // looked up last, in the finished bytes, because both changes can move chunks. An empty function
  // means no change on that level.
  Scene3ds s = Base();
  if (scene) scene(s);
  RawChunk t = Tree3ds(s);
  if (tree) tree(t);
  const std::string bytes = Bytes3ds(t);
  return {bytes, FindOffset(bytes, id, nth)};
}

// For faults that the scene types can express, such as a wrong index or too few smoothing groups:
// the writer then lays them out as it would good data.
Damaged InScene(const SceneChange& scene, std::uint16_t id, int nth = 0) {
  return Made(scene, nullptr, id, nth);
}

// For faults inside a chunk's payload, such as a cut value or a missing NUL, which have to be made
// after the scene has become a tree. Wrong lengths and counts are patched later still, in the
// bytes.
Damaged InTree(const TreeChange& tree, std::uint16_t id, int nth = 0) {
  return Made(nullptr, tree, id, nth);
}

// One expected message and the state the run must end in. The rows fill the fields by designated
// initializers, which C++ wants in the order of declaration, so a new field must go where every
// row that names it still keeps that order.
struct Row {
  const char* name = "";
  std::function<Damaged()> make;
  const char* kind = "error";  // or "warning"
  bool file = false;           // the message is about the file as a whole: no offset
  std::uint16_t id = 0;        // the chunk an error names after "chunk 0x", or 0
  // Must differ from the phrase of each other row and stand word for word in the sources, once
  // split literals are joined. A phrase therefore cannot span a value that is put in at run time;
  // such text goes into `detail`.
  const char* phrase = "";     // a fixed part of the message, as the source has it
  // Left empty, it matches any message, since an empty string is found in every text.
  const char* detail = "";     // what else the message must hold: the values it names
  // The rows for errors all expect 1. Rows for warnings expect 0, except the one whose top chunk
  // has no length.
  int status = 0;
  // Compared as a whole, names and order, so an object too many fails the row just as a missing
  // one does.
  std::vector<std::string> written;  // the objects of the .txt dump
  int triangles = -1;                // the dump's triangles, where the row counts them
  Settings settings = {};
};

// The names carry their quotes, as the dump writes them. The lamp and the camera of the base scene
// are not expected here, as the list holds the two meshes alone.
const std::vector<std::string> kBoth = {"\"box\"", "\"ball\""};

// `make` is a function, so a damaged file is built only when a test calls it. The first use does
// so under the row's own trace, while the guard reads the phrases without making any file.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  // chunks.cpp: the walk.
  rows.push_back({.name = "a file of 3 bytes",
                  .make =
                      [] {
                        // A chunk header takes 6 bytes, 2 of id and 4 of length; these 3 are an id
                        // and the first byte of a length. No chunk can be named, so the row gives
                        // no id.
                        return Damaged{"MM\x10", 0};
                      },
                  .phrase = "the file ends with",
                  .detail = "3 bytes that are no whole chunk header; they are passed over",
                  .status = 1,
                  .written = {}});
  rows.push_back({.name = "stray bytes at an object's end",
                  .make =
                      [] {
                        std::string b = Write3ds(Base());
                        const std::size_t object = FindOffset(b, 0x4000);
                        // Taken before the insertion, this is the first byte after the object. The
                        // stray bytes will start exactly there, which is the offset the message
                        // must give.
                        const std::size_t end = object + LengthAt(b, object);
                        b.insert(end, "abc");
                        // The file, the editor and the object all enclose the new bytes, so each
                        // of the three lengths must grow by 3. Otherwise the object would still
                        // end before the stray bytes and the fault would fall to a chunk further
                        // out. The offsets stay right, as all three chunks start before the place
                        // of the insertion.
                        for (std::size_t at : {std::size_t{0}, FindOffset(b, 0x3D3D), object}) {
                          b = PutU32At(b, at + 2, LengthAt(b, at) + 3);
                        }
                        return Damaged{b, end};
                      },
                  .id = 0x4000,
                  .phrase = "bytes that are no whole chunk header; they are passed over",
                  .detail = "ends with 3 bytes",
                  .status = 1,
                  .written = kBoth});
  rows.push_back({.name = "a chunk shorter than its header",
                  .make =
                      [] {
                        Damaged d = InScene(nullptr, 0x4000, 1);
                        // The second object claims 5 bytes, less than its 6-byte header, so
                        // nothing tells where the next chunk starts. The rest of the editor is
                        // lost with it, and only the box, read before it, is written.
                        d.bytes = SetChunkLength(d.bytes, d.offset, 5);
                        return d;
                      },
                  .id = 0x4000,
                  .phrase = "fewer than its own header; the rest of",
                  .detail = "chunk 0x3D3D (editor) is passed over",
                  .status = 1,
                  .written = {"\"box\""}});
  rows.push_back({.name = "the file cut inside its second object",
                  .make =
                      [] {
                        Damaged d = InScene(nullptr, 0x4000, 1);
                        // After the cut the ball keeps 20 bytes, of which its header takes 6 and
                        // its name with the NUL 5, so its mesh cannot be whole. The message is
                        // expected at byte 0 and names 0x4D4D, because it is the top chunk whose
                        // length now runs past the end of the file.
                        return Damaged{CutAt(d.bytes, d.offset + 20), 0};
                      },
                  .id = 0x4D4D,
                  .phrase = "it is read up to there",
                  .status = 1,
                  .written = {"\"box\""}});
  // editor.cpp
  rows.push_back(
      {.name = "a colour of two bytes",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0x0011).data.resize(2); }, 0x0011); },
       .id = 0x0011,
       .phrase = "ends before its values do; they are left out",
       .status = 1,
       .written = kBoth});
  rows.push_back(
      {.name = "a map's file name without its NUL",
       .make =
           [] {
             return InTree(
                 [](RawChunk& t) {
                   // The base material has no map, so one is added: a 0xA200 chunk holding a
                   // 0xA300 chunk with the file name. The string made from the literal does not
                   // hold the literal's closing NUL, and that is the fault.
                   In(t, 0xAFFF).children.push_back({0xA200, {}, {{0xA300, "WOOD.GIF", {}}}});
                 },
                 0xA300);
           },
       .id = 0xA300,
       .phrase = "holds a file name without its NUL; the map is left out",
       .status = 1,
       .written = kBoth});
  rows.push_back({.name = "an object's name without its NUL",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              // The extra chunk is written after the four objects, which makes it
                              // number 4 counted from 0. Its data is the bare name without a NUL,
                              // so the reader cannot tell where the name ends.
                              s.editor.extra = {{0x4000, "cone", {}}};
                            },
                            0x4000, 4);
                      },
                  .id = 0x4000,
                  .phrase = "holds a name without its NUL; the object is left out",
                  .status = 1,
                  .written = kBoth});
  // Putting the bare text in place of the data drops the NUL that ended it. Both meshes must still
  // be written, although the box has a face group that names the lost material.
  rows.push_back(
      {.name = "a material's name without its NUL",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0xA000).data = "RED"; }, 0xA000); },
       .id = 0xA000,
       .phrase = "holds a name without its NUL; the material is left out",
       .status = 1,
       .written = kBoth});
  // keyframer.cpp
  rows.push_back(
      {.name = "a track without its key count",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0xB020).data.resize(6); }, 0xB020); },
       .id = 0xB020,
       .phrase = "ends before its key count; the track is left out",
       .status = 1,
       .written = kBoth});
  rows.push_back({.name = "a track of more keys than bytes",
                  .make =
                      [] {
                        Damaged d = InScene(nullptr, 0xB020);
                        // The key count lies 10 bytes into the track's data, after the 6-byte
                        // chunk header, and 14 bytes in the first key begins. The track holds one
                        // real key, key 0, so the reader runs out in key 1 and keeps the one
                        // before it.
                        d.bytes = PutU32At(d.bytes, d.offset + 6 + 10, 1000);
                        return d;
                      },
                  .id = 0xB020,
                  .phrase = "keys before it are kept",
                  .detail = "counts 1000 keys but ends in key 1; the 1 keys",
                  .status = 1,
                  .written = kBoth});
  rows.push_back({.name = "keys out of order",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              // Both keys are good in themselves and only their order is wrong, so
                              // nothing is lost by sorting: this is a warning and the status stays
                              // 0.
                              s.keyframer->nodes[0].position =
                                  TrackOf({PlainKey(10, {5, 0, 0}), PlainKey(0, {0, 0, 0})});
                            },
                            0xB020);
                      },
                  .kind = "warning",
                  .phrase = "are not in the order of their frames; they are sorted",
                  .detail = "the keys of track 0xB020 (position track)",
                  .written = kBoth});
  rows.push_back(
      {.name = "a node's name without its NUL",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0xB010).data = "box"; }, 0xB010); },
       .id = 0xB010,
       .phrase = "holds a name without its NUL; the node names nothing",
       .status = 1,
       .written = kBoth});
  // The name "box" with its NUL takes 4 of the 8 bytes kept, and the other 4 stand before the
  // parent. The name can thus still be read, and the parent alone is missing.
  rows.push_back(
      {.name = "a node header without its parent",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0xB010).data.resize(8); }, 0xB010); },
       .id = 0xB010,
       .phrase = "ends before its parent; the node has none",
       .status = 1,
       .written = kBoth});
  rows.push_back({.name = "an instance name without its NUL",
                  .make =
                      [] {
                        // The base node has no instance name. The scene change makes the writer
                        // give the node a 0xB011 chunk, and the tree change then takes the NUL
                        // from it; without the first step In would throw.
                        return Made([](Scene3ds& s) { s.keyframer->nodes[0].instance = "copy"; },
                                    [](RawChunk& t) { In(t, 0xB011).data = "copy"; }, 0xB011);
                      },
                  .id = 0xB011,
                  .phrase = "holds a name without its NUL; it is passed over",
                  .status = 1,
                  .written = kBoth});
  rows.push_back({.name = "a pivot of two numbers",
                  .make =
                      [] {
                        // As with the instance name, the pivot is first added so that its chunk
                        // exists. It is then cut from 12 bytes to 8, two of its three floats.
                        return Made([](Scene3ds& s) { s.keyframer->nodes[0].pivot = Vec3{}; },
                                    [](RawChunk& t) { In(t, 0xB013).data.resize(8); }, 0xB013);
                      },
                  .id = 0xB013,
                  .phrase = "ends before its three numbers; the pivot is 0",
                  .status = 1,
                  .written = kBoth});
  rows.push_back(
      {.name = "a parent that is no node",
       .make =
           [] { return InScene([](Scene3ds& s) { s.keyframer->nodes[0].parent = 5; }, 0xB002); },
       .kind = "warning",
       .phrase = "which is no node before it; it has no parent",
       .detail = "node \"box\" names parent 5",
       .written = kBoth});
  rows.push_back(
      {.name = "a frame range of one number",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0xB008).data.resize(4); }, 0xB008); },
       .id = 0xB008,
       .phrase = "ends before its two frames; they are passed over",
       .status = 1,
       .written = kBoth});
  // mesh3ds.cpp
  rows.push_back(
      {.name = "a vertex list without its count",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0x4110).data.resize(1); }, 0x4110); },
       .id = 0x4110,
       .phrase = "; it holds none",
       .detail = "ends before its count of vertices",
       .status = 1,
       .written = {"\"ball\""}});
  rows.push_back({.name = "a vertex count of 65535 in a list of 4",
                  .make =
                      [] {
                        Damaged d = InScene(nullptr, 0x4110);
                        // The count is the 16-bit number right after the 6-byte header. The 4
                        // vertices behind it are whole and are kept, so no face loses a corner and
                        // all 3 triangles are expected.
                        d.bytes = PutU16At(d.bytes, d.offset + 6, 65535);
                        return d;
                      },
                  .id = 0x4110,
                  .phrase = " it holds are kept",
                  .detail = "counts 65535 vertices but holds room for 4; the 4 it holds",
                  .status = 1,
                  .written = kBoth,
                  .triangles = 3});
  rows.push_back({.name = "a face naming a vertex outside the mesh",
                  .make =
                      [] {
                        Damaged d = InScene(
                            [](Scene3ds& s) { s.editor.objects[0].mesh->faces[1].b = 7; }, 0x4120);
                        // The offset is that of the bad face, not of the chunk: 6 bytes of header,
                        // 2 of the face count and 8 for face 0, which is three vertex numbers and
                        // a word of flags. Face 1 starts 16 bytes in. It is left out, so 2
                        // triangles remain: one of the box and one of the ball.
                        d.offset += 6 + 2 + 8;
                        return d;
                      },
                  .id = 0x4120,
                  .phrase = "more such faces are left out",
                  .detail = "face 1 names a vertex outside the mesh's 4 vertices; it and 0 more",
                  .status = 1,
                  .written = kBoth,
                  .triangles = 2});
  rows.push_back(
      {.name = "a face material's name without its NUL",
       .make = [] { return InTree([](RawChunk& t) { In(t, 0x4130).data = "RED"; }, 0x4130); },
       .id = 0x4130,
       .phrase = "holds a material name without its NUL; it is left out",
       .status = 1,
       .written = kBoth,
       .triangles = 3});
  rows.push_back({.name = "a face material naming a face outside the mesh",
                  .make =
                      [] {
                        Damaged d = InScene(
                            [](Scene3ds& s) {
                              s.editor.objects[0].mesh->groups[0].faces = {0, 9, 1};
                            },
                            0x4130);
                        // The message points at the bad entry: 6 bytes of header, 4 for "RED" with
                        // its NUL, 2 for the count and 2 for the first face number, 0. The 9
                        // stands 14 bytes in. Passing over it costs no face, as 0 and 1 are named
                        // beside it and the dump keeps 3 triangles.
                        d.offset += 6 + 4 + 2 + 2;
                        return d;
                      },
                  .id = 0x4130,
                  .phrase = "faces; such face numbers are passed over",
                  .detail = "names face 9 of a mesh of 2 faces",
                  .status = 1,
                  .written = kBoth,
                  .triangles = 3});
  rows.push_back({.name = "smoothing groups of one face of two",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              // One entry for two faces. The face without a group is still
                              // written, flat, so the triangle count does not change.
                              s.editor.objects[0].mesh->smoothing = std::vector<std::uint32_t>{1};
                            },
                            0x4150);
                      },
                  .id = 0x4150,
                  .phrase = "faces; the others are flat",
                  .detail = "holds the groups of 1 of the mesh's 2 faces",
                  .status = 1,
                  .written = kBoth,
                  .triangles = 3});
  rows.push_back({.name = "texture coordinates of two vertices of four",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              s.editor.objects[0].mesh->uvs = std::vector<Uv>{{0, 0}, {1, 0}};
                            },
                            0x4140);
                      },
                  .kind = "warning",
                  .phrase = "vertices; the vertices without them get (0, 0)",
                  .detail = "2 texture coordinates for 4 vertices",
                  .written = kBoth,
                  .triangles = 3});
  // The scene is undamaged and only the limit makes it fail: 64 is too little for the box's
  // arrays. The run stops at this first mesh, so the ball must be missing too, unlike in rows
  // where just one object is lost.
  rows.push_back({.name = "a mesh whose arrays exceed the memory there is",
                  .make = [] { return InScene(nullptr, 0x4000); },
                  .phrase = "cannot be allocated; the conversion stops here",
                  .detail = "the arrays of this mesh (4 vertices, 2 faces)",
                  .status = 1,
                  .written = {},
                  .settings = {.memory_limit = 64}});
  // place3ds.cpp
  rows.push_back({.name = "a node naming no mesh",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              // The ghost is appended, so its 0xB002 chunk is the second one,
                              // number 1. No editor object bears its name, and passing over it
                              // leaves both meshes as they were.
                              Node ghost;
                              ghost.name = "ghost";
                              s.keyframer->nodes.push_back(ghost);
                            },
                            0xB002, 1);
                      },
                  .kind = "warning",
                  .phrase = "names no mesh of the editor; it is passed over",
                  .detail = "keyframer node \"ghost\"",
                  .written = kBoth});
  // scene3ds.cpp
  rows.push_back({.name = "bytes after the top chunk",
                  .make =
                      [] {
                        const std::string b = Write3ds(Base());
                        // No length is changed here, so the top chunk ends before the new bytes
                        // and they belong to no chunk. The offset is the old size of the file,
                        // where the first of them stands.
                        return Damaged{b + "abc", b.size()};
                      },
                  .kind = "warning",
                  .phrase = "bytes follow the file's top chunk; they are passed over",
                  .detail = "3 bytes follow",
                  .written = kBoth});
  // The settings are left at their defaults, which choose DKB output; rows that need POV-Ray set
  // the format themselves.
  rows.push_back({.name = "a spotlight in DKB",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) { s.editor.objects[2].light->spot.emplace(); }, 0x4000,
                            2);
                      },
                  .kind = "warning",
                  .phrase = "a spotlight: DKB 2.12 has none",
                  .written = kBoth});
  rows.push_back({.name = "a spotlight of no cone",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              s.editor.objects[2].light->spot.emplace();
                              // The spotlight must exist before its falloff can be set, so it is
                              // made first. With 0 degrees it would light nothing, and the light
                              // is expected to shine every way instead.
                              s.editor.objects[2].light->spot->falloff = 0;
                            },
                            0x4000, 2);
                      },
                  .kind = "warning",
                  .phrase = "degrees cannot be; it lights every way",
                  .detail = "a spotlight's cone of 0 degrees",
                  .written = kBoth});
  rows.push_back({.name = "a lens of 0 mm",
                  .make =
                      [] {
                        return InScene([](Scene3ds& s) { s.editor.objects[3].camera->lens = 0; },
                                       0x4000, 3);
                      },
                  .kind = "warning",
                  .phrase = "mm is taken",
                  .detail = "a lens of 0 mm cannot be",
                  .written = kBoth});
  rows.push_back({.name = "a top chunk of no length",
                  .make =
                      [] {
                        // Both arguments are 0: the chunk at byte 0 gets a length of 0. The reader
                        // finds no scene at all, so the run must end with 1 although the message
                        // sought is a warning.
                        return Damaged{SetChunkLength(Write3ds(Base()), 0, 0), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "no 3D Studio scene was found; the outputs hold no object",
                  .status = 1,
                  .written = {}});
  rows.push_back({.name = "a material library",
                  .make =
                      [] {
                        Scene3ds s = Base();
                        s.top = Top::kLibrary;
                        return Damaged{Write3ds(s), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "this is a material library (.mli), which holds no scene",
                  .written = {}});
  rows.push_back({.name = "a scene without an editor",
                  .make =
                      [] {
                        RawChunk t = Tree3ds(Base());
                        // The editor is a direct child of the top chunk, so filtering that one
                        // level is enough. The keyframer stays, but its node then has no mesh to
                        // place, and an empty dump with status 0 is expected.
                        std::erase_if(t.children, [](const RawChunk& c) { return c.id == 0x3D3D; });
                        return Damaged{Bytes3ds(t), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "the file has no editor section (chunk 0x3D3D)",
                  .written = {}});
  // keyframer.cpp: odd tracks, mended.
  rows.push_back({.name = "a key that is no number",
                  .make =
                      [] {
                        Damaged d = InScene(
                            [](Scene3ds& s) {
                              s.keyframer->nodes[0].position = TrackOf(
                                  {PlainKey(0, {std::numeric_limits<float>::quiet_NaN(), 0, 0})});
                            },
                            0xB020);
                        d.offset += 6 + 14;  // the key, after the track's header and count
                        return d;
                      },
                  .id = 0xB020,
                  .phrase = "holds a number that is no finite number; it and",
                  .detail = "the key of frame 0",
                  .status = 1,
                  .written = kBoth});
  rows.push_back({.name = "a tension beyond its range",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              // Only the tension is out of range and there is one key, hence the
                              // "1 key holds" in the message.
                              Key k = PlainKey(0, {0, 0, 0});
                              k.tension = 5;
                              s.keyframer->nodes[0].position = TrackOf({k});
                            },
                            0xB020);
                      },
                  .kind = "warning",
                  .phrase = "spline values beyond their ranges (tension, continuity and bias",
                  .detail = "1 key holds",
                  .written = kBoth});
  rows.push_back({.name = "a turn about no axis",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              // An angle of 1 about the axis 0, 0, 0: there is a turn to make but
                              // no direction to make it about.
                              s.keyframer->nodes[0].rotation = TrackOf({PlainKey(0, {1, 0, 0, 0})});
                            },
                            0xB021);
                      },
                  .kind = "warning",
                  .phrase = "about an axis of no length, so",
                  .detail = "1 key turns",
                  .written = kBoth});
  rows.push_back({.name = "a track of no key",
                  .make =
                      [] {
                        // The track itself stays and only its keys go. A track chunk that counts 0
                        // keys is written, so there is a 0xB022 chunk for the message to point at.
                        return InScene(
                            [](Scene3ds& s) { s.keyframer->nodes[0].scale->keys.clear(); }, 0xB022);
                      },
                  .kind = "warning",
                  .phrase = "holds no key; the node keeps what the editor gives it",
                  .written = kBoth});
  rows.push_back(
      {.name = "a frame range that ends before it starts",
       .make =
           [] {
             return InScene([](Scene3ds& s) { s.keyframer->frames = FrameRange{40, 10}; }, 0xB008);
           },
       .kind = "warning",
       .phrase = "which cannot be; frames",
       .detail = "frames run from 40 to 10",
       .written = kBoth});
  rows.push_back(
      {.name = "no frame range",
       .make = [] { return InScene([](Scene3ds& s) { s.keyframer->frames.reset(); }, 0xB000); },
       .kind = "warning",
       .phrase = "the keyframer gives no frame range (chunk 0xB008)",
       .written = kBoth});
  // scene3ds.cpp and animation3ds.cpp: --frame and --animation.
  rows.push_back({.name = "--frame of a file without a keyframer",
                  .make =
                      [] {
                        Scene3ds s = Base();
                        s.keyframer.reset();
                        return Damaged{Write3ds(s), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "so it has no frames: --frame",
                  .detail = "--frame 5 writes the editor's scene",
                  .written = kBoth,
                  .settings = {.frame_given = true, .frame = 5}});
  // The base scene leaves the range at its default, which the message must show as 0 to 100. A
  // change of that default would break this row and the one for too many animation frames.
  rows.push_back({.name = "--frame outside the range",
                  .make =
                      [] {
                        return Damaged{Write3ds(Base()), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "lies outside the keyframer's frames",
                  .detail = "frame 500 lies outside the keyframer's frames 0 to 100",
                  .written = kBoth,
                  .settings = {.frame_given = true, .frame = 500}});
  rows.push_back({.name = "--animation of a file without a keyframer",
                  .make =
                      [] {
                        Scene3ds s = Base();
                        s.keyframer.reset();
                        return Damaged{Write3ds(s), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "so it has no frames: --animation writes the editor's scene as its",
                  .written = kBoth,
                  .settings = {.format = kPov, .animation = true}});
  rows.push_back({.name = "--animation of more frames than it writes",
                  .make =
                      [] {
                        return Damaged{Write3ds(Base()), 0};
                      },
                  .kind = "warning",
                  .file = true,
                  .phrase = "that --animation writes; frames",
                  .detail = "frames 0 to 100 are 101 frames, more than the 3",
                  .written = kBoth,
                  .settings = {.format = kPov, .animation = true, .animation_frames = 3}});
  // Both ends of a range count: frames 0 to 100 are 101 frames. The next two rows instead put a
  // bad frame between good ones, and the limit of 5 reaches frames 0 to 4, where their keys lie.
  rows.push_back({.name = "--animation of a mesh too far out at some frames",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              Node& n = s.keyframer->nodes[0];
                              n.pivot = Vec3{10, 0, 0};
                              // At frames 0 and 4 the scale is 1 and the box is in order. At frame
                              // 2 its X is scaled by 3e38 about a pivot 10 away, and 10 times 3e38
                              // is 3e39, more than a float can hold. The box is left out at such
                              // frames only, so it still stands in the dump.
                              n.scale = TrackOf({PlainKey(0, {1, 1, 1}), PlainKey(2, {3e38f, 1, 1}),
                                                 PlainKey(4, {1, 1, 1})});
                            },
                            0xB002);
                      },
                  .kind = "warning",
                  .phrase = "too far out for POV-Ray's numbers; it is left out there",
                  .detail = "puts \"box\"",
                  .written = kBoth,
                  .settings = {.format = kPov, .animation = true, .animation_frames = 5}});
  rows.push_back({.name = "--animation of a camera on its target at some frames",
                  .make =
                      [] {
                        return InScene(
                            [](Scene3ds& s) {
                              Node cam;
                              cam.kind = kCameraNode;
                              cam.name = "cam";
                              cam.position =
                                  TrackOf({PlainKey(0, {0, -10, 5}), PlainKey(2, {0, 0, 0}),
                                           PlainKey(4, {0, -10, 5})});
                              Node target;
                              target.kind = kCameraTargetNode;
                              target.name = "cam";
                              // The target stays at the origin and the camera reaches it at frame
                              // 2, where no direction of view is left; at frames 0 and 4 it stands
                              // clear. Both nodes bear the camera's name and are told apart by
                              // their kind. The message names the offset of the camera object in
                              // the editor, the fourth 0x4000 chunk, not that of a node.
                              target.position = TrackOf({PlainKey(0, {0, 0, 0})});
                              s.keyframer->nodes.push_back(cam);
                              s.keyframer->nodes.push_back(target);
                            },
                            0x4000, 3);
                      },
                  .kind = "warning",
                  .phrase = "stands on its target or too far out; each keeps the camera of the",
                  .detail = "camera \"cam\"",
                  .written = kBoth,
                  .settings = {.format = kPov, .animation = true, .animation_frames = 5}});
  return rows;
}

// Keys out of order are sorted, and of keys on one frame the last stands:
// the box's position keys at frames 10, 0 and 0 again put it at frame 0
// where the last key of frame 0 says, 2 along X.
TEST(BinaryMessages, KeysOutOfOrderAreSorted) {
  Scene3ds s = Base();
  s.keyframer->nodes[0].position =
      TrackOf({PlainKey(10, {5, 0, 0}), PlainKey(0, {0, 0, 0}), PlainKey(0, {2, 0, 0})});
  const Converted c = ConvertBytes(Write3ds(s));
  EXPECT_EQ(c.status, 0) << c.diag;
  // The asserts below end the test before an empty list or a short row of numbers is indexed.
  const std::vector<Dumped> dumped = DumpedObjects(c.txt);
  ASSERT_FALSE(dumped.empty());
  ASSERT_EQ(dumped[0].name, "\"box\"");
  const std::vector<double> corners = Numbers(dumped[0].corners);
  // The box's 2 triangles have 3 corners of 3 coordinates each, which makes 18 numbers.
  ASSERT_EQ(corners.size(), 18u);
  // Numbers 0 and 3 are the X of the first two corners, vertices 0 and 1 of the box, at 0 and 1
  // before the move. Moved by 2 they are 2 and 3. Had the first key of frame 0 won they would be 0
  // and 1, and with the key of frame 10 they would be 5 and 6.
  EXPECT_EQ(corners[0], 2);
  EXPECT_EQ(corners[3], 3);
}

// Whether `m` is the message the row wants.
bool Wanted(const Row& row, const Damaged& d, const Message& m) {
  // Kind, phrase and detail must all be in the same message, so two messages that each hold a part
  // do not pass for one.
  if (m.kind != row.kind || m.text.find(row.phrase) == std::string::npos ||
      m.text.find(row.detail) == std::string::npos) {
    return false;
  }
  // An offset of -1 stands for a message without one. A message about the whole file must not name
  // a byte, not even byte 0.
  if (row.file) return m.offset == -1;
  if (m.offset != static_cast<long>(d.offset)) return false;
  // A search backwards from position 0 can only match at the very start, so this asks whether the
  // text begins with the chunk's id.
  return row.id == 0 || m.text.rfind("chunk 0x" + IdText(row.id), 0) == 0;
}

// Runs each row through the whole conversion and checks the message, the status and the dump.
// Other messages beside the wanted one are allowed, as one fault can lead to another, but the same
// error line must not come twice. Warnings may repeat.
TEST(BinaryMessages, EachNamesTheFileItsOffsetAndChunk) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    const Damaged d = row.make();
    const Converted c = ConvertBytes(d.bytes, row.settings);
    bool found = false;
    std::set<std::string> errors;
    for (const Message& m : Messages(c.diag)) {
      // Each line of the diagnostics must have a kind, whether or not it is the one the row looks
      // for.
      EXPECT_FALSE(m.kind.empty()) << m.line;
      found = found || Wanted(row, d, m);
      if (m.kind == "error") {
        EXPECT_TRUE(errors.insert(m.line).second) << "said twice: " << m.line;
      }
    }
    EXPECT_TRUE(found) << "no " << row.kind << " at byte " << d.offset << " with \"" << row.phrase
                       << "\" in:\n"
                       << c.diag;
    EXPECT_EQ(c.status, row.status) << c.diag;
    EXPECT_EQ(DumpedNames(c.txt), row.written) << c.diag;
    if (row.triangles >= 0) {
      // A triangle is 3 corners of 3 coordinates, 9 numbers: a row that expects 3 triangles wants
      // 27 in the dump.
      EXPECT_EQ(Numbers(c.txt).size(), 9u * static_cast<std::size_t>(row.triangles)) << c.txt;
    }
  }
}

// The calls of `name` in `text` that give a message of the run: "NAME(run,"
// not within a longer name.
int Calls(const std::string& text, const std::string& name) {
  // This counts text, not parsed code: a call must be written with `run` right after the bracket
  // and a comma right after `run`. The bracket in the search also keeps "Warn" from matching
  // inside "WarnAboutInput(run,".
  int n = 0;
  const std::string call = name + "(run,";
  for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
    // At the very start of the text there is no character before, and a blank stands in for it. A
    // letter, digit or underscore there means that the match is the tail of a longer name.
    const char before = at == 0 ? ' ' : text[at - 1];
    if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') ++n;
  }
  return n;
}

// `text` with each string literal that a line break splits joined again:
// every quote, blanks with a line end, and a quote taken out.
std::string Joined(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      std::size_t j = i + 1;
      bool line_end = false;
      // Looks past blanks for the next quote and notes whether a line end was crossed. Two
      // literals on one line are left apart, as only a line break marks a message that was
      // wrapped.
      while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) {
        line_end = line_end || text[j] == '\n';
        ++j;
      }
      if (line_end && j < text.size() && text[j] == '"') {
        // Moves to the opening quote of the next literal, and the loop's own step then passes it.
        // Neither quote is copied, so "it is " and "kept" on the next line become one text: it is
        // kept.
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The guard: each row's phrase stands in src/binary/, and the reader has as
// many calls of its messages there as the table has rows.
TEST(BinaryMessages, TheTableHoldsEveryMessageOfTheReader) {
  std::string sources;
  int calls = 0;
  // The iterator gives the files in no fixed order and does not enter subdirectories. The order
  // does not matter here, since the calls are summed and each phrase is searched for in the joined
  // text.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SCENECVT_SOURCE_DIR) + "/src/binary")) {
    // Headers are passed over, so a message given from a header would be neither counted nor
    // searched for.
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadFile(entry.path());
    sources += text;
    // The names by which the reader gives its messages. A new function of this sort has to be
    // added here, or its calls would escape the count.
    for (const char* name : {"Damage", "Warn", "ErrorAt", "WarnAboutInput"}) {
      calls += Calls(text, name);
    }
  }
  // Damage itself gives its message through ErrorAt.
  --calls;
  // A phrase may run over the source's line break between two literals.
  const std::string joined = Joined(sources);
  // A set, so that its size is the number of different messages checked. Two rows with one phrase
  // would otherwise hide a message that has no row, as the totals could still agree.
  std::set<std::string> phrases;
  for (const Row& row : Rows()) {
    EXPECT_TRUE(phrases.insert(row.phrase).second) << "two rows of \"" << row.phrase << "\"";
    EXPECT_NE(joined.find(row.phrase), std::string::npos)
        << "\"" << row.phrase << "\" is in no message of src/binary/";
  }
  // Compares the count of calls with that of the phrases, so it fails in both directions: for a
  // call without a row and for a row whose call is gone.
  EXPECT_EQ(calls, static_cast<int>(phrases.size()))
      << "src/binary/ gives " << calls << " messages but the table checks " << phrases.size()
      << "; add a row for the new one";
}

}  // namespace
}  // namespace t3ds

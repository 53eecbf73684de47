#include "binary/chunks.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "run/messages.h"

namespace {
// What the chunks a converter meets hold, for messages.
struct Known {
  std::uint16_t id;
  const char* what;
};
constexpr Known kKnown[] = {
    {0x0002, "version"},
    {0x0010, "colour"},
    {0x0011, "24-bit colour"},
    {0x0012, "gamma 24-bit colour"},
    {0x0013, "gamma colour"},
    {0x0030, "percentage"},
    {0x0031, "percentage"},
    {0x1200, "background colour"},
    {0x2100, "ambient light"},
    {0x3D3D, "editor"},
    {0x3DAA, "material library"},
    {0x4000, "named object"},
    {0x4100, "mesh"},
    {0x4110, "vertices"},
    {0x4120, "faces"},
    {0x4130, "face materials"},
    {0x4140, "mapping coordinates"},
    {0x4150, "smoothing groups"},
    {0x4160, "local axes"},
    {0x4600, "light"},
    {0x4610, "spotlight"},
    {0x4700, "camera"},
    {0x4D4D, "scene"},
    {0xA000, "material name"},
    {0xAFFF, "material"},
    {0xB000, "keyframer"},
    {0xB002, "object node"},
    {0xB003, "camera node"},
    {0xB004, "camera target node"},
    {0xB005, "light node"},
    {0xB006, "spotlight target node"},
    {0xB007, "spotlight node"},
    {0xB008, "frame range"},
    {0xB010, "node header"},
    {0xB011, "instance name"},
    {0xB013, "pivot"},
    {0xB020, "position track"},
    {0xB021, "rotation track"},
    {0xB022, "scale track"},
    {0xB023, "field of view track"},
    {0xB024, "roll track"},
    {0xB025, "colour track"},
    {0xB027, "hotspot track"},
    {0xB028, "falloff track"},
    {0xB029, "hide track"},
    {0xB030, "node id"},
    {0xC23D, "project"},
};

std::uint64_t Little(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The next `bytes` bytes as a little-endian number; zero past the end.
std::uint64_t Take(Cursor& c, int bytes) {
  if (c.end - c.at < static_cast<std::size_t>(bytes) || c.at > c.end) {
    c.ok = false;
    c.at = c.end;
    return 0;
  }
  const std::uint64_t v = Little(c.src->bytes.data() + c.at, bytes);
  c.at += static_cast<std::size_t>(bytes);
  return v;
}
}  // namespace

namespace {
// Whether a chunk is a named thing: an object, a material, a keyframer node.
bool Named(std::uint16_t id) {
  return id == 0x4000 || id == 0xAFFF || (id >= 0xB001 && id <= 0xB007);
}

// How messages call the parent of a walk's chunks.
std::string Parent(const Children& walk) {
  return walk.file ? std::string("the file") : "chunk " + ChunkName(walk.parent);
}
}  // namespace

std::string ChunkName(std::uint16_t id) {
  char text[64];
  const char* what = nullptr;
  for (const Known& k : kKnown) {
    if (k.id == id) what = k.what;
  }
  if (what != nullptr) {
    std::snprintf(text, sizeof text, "0x%04X (%s)", id, what);
  } else {
    std::snprintf(text, sizeof text, "0x%04X", id);
  }
  return text;
}

void Damage(Run& run, Source& src, std::size_t at, std::uint16_t id, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  src.cut = true;
  const std::string message = ChunkName(id) + " " + text;
  if (!src.reported.insert(std::to_string(at) + " " + message).second) return;
  ErrorAt(run, static_cast<long>(at), "chunk %s", message.c_str());
}

Children ChildrenOf(const Chunk& parent, std::size_t from) {
  return Children{from, parent.end, parent.id, false};
}

Children ChunksOf(const Source& src) { return Children{0, src.bytes.size(), 0, true}; }

bool NextChild(Run& run, Source& src, Children& walk, Chunk& child) {
  if (walk.next >= walk.end) return false;
  const std::size_t left = walk.end - walk.next;
  if (left < 6) {
    if (walk.file) {
      src.cut = true;
      ErrorAt(run, static_cast<long>(walk.next),
              "the file ends with %zu bytes that are no whole chunk header; they are passed over",
              left);
    } else {
      Damage(run, src, walk.next, walk.parent,
             "ends with %zu bytes that are no whole chunk header; they are passed over", left);
    }
    walk.next = walk.end;
    return false;
  }
  const unsigned char* p = src.bytes.data() + walk.next;
  child.id = static_cast<std::uint16_t>(Little(p, 2));
  const std::uint64_t length = Little(p + 2, 4);
  if (length < 6) {
    Damage(run, src, walk.next, child.id,
           "claims %llu bytes, fewer than its own header; the rest of %s is passed over",
           static_cast<unsigned long long>(length), Parent(walk).c_str());
    walk.next = walk.end;
    return false;
  }
  child.at = walk.next;
  child.body = walk.next + 6;
  child.end = walk.next + static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
  if (length > left) {
    // A file cut short ends every chunk around the cut early: what they
    // hold up to there is read. The outermost says so, and of the chunks
    // inside it that the same cut ends, those that are a named thing (an
    // object, a material, a keyframer node), so that the message says what
    // was cut.
    if (src.short_file && walk.end == src.bytes.size() && !Named(child.id)) {
      src.cut = true;
    } else {
      Damage(run, src, walk.next, child.id,
             "claims %llu bytes, but %s ends %zu bytes after its start; it is read up to there",
             static_cast<unsigned long long>(length), Parent(walk).c_str(), left);
    }
    if (walk.end == src.bytes.size()) src.short_file = true;
  }
  walk.next = child.end;
  return true;
}

Cursor CursorOf(const Source& src, const Chunk& chunk) {
  return Cursor{&src, chunk.body, chunk.end, true};
}

std::uint8_t TakeU8(Cursor& c) { return static_cast<std::uint8_t>(Take(c, 1)); }
std::uint16_t TakeU16(Cursor& c) { return static_cast<std::uint16_t>(Take(c, 2)); }
std::uint32_t TakeU32(Cursor& c) { return static_cast<std::uint32_t>(Take(c, 4)); }
std::int32_t TakeI32(Cursor& c) { return static_cast<std::int32_t>(TakeU32(c)); }

float TakeFloat(Cursor& c) {
  const std::uint32_t bits = TakeU32(c);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

Vec3 TakeVec3(Cursor& c) {
  const float x = TakeFloat(c), y = TakeFloat(c), z = TakeFloat(c);
  return Vec3{x, y, z};
}

bool TakeName(Cursor& c, std::string& name) {
  name.clear();
  if (c.at >= c.end) {
    c.ok = false;
    return false;
  }
  const unsigned char* begin = c.src->bytes.data() + c.at;
  const void* nul = std::memchr(begin, 0, c.end - c.at);
  if (nul == nullptr) {
    c.ok = false;
    c.at = c.end;
    return false;
  }
  const std::size_t length = static_cast<const unsigned char*>(nul) - begin;
  name.assign(reinterpret_cast<const char*>(begin), length);
  c.at += length + 1;
  return true;
}

bool Holds(const Cursor& c, std::uint64_t count, std::size_t size) {
  return c.at <= c.end && count <= (c.end - c.at) / size;
}

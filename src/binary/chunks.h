// 3D Studio's binary files are trees of chunks: a 2-byte id, a 4-byte length
// that counts the 6-byte header, then the chunk's own data and its children,
// all little-endian. This reads them from the whole file in memory, checking
// every length against the chunk around it and every value against the
// chunk's end, so that nothing is ever read outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"
#include "run/vec3.h"

// The input's bytes, and whether any of them had to be passed over as
// damaged (the run then ends with status 1, with what was read written).
struct Source {
  std::vector<unsigned char> bytes;
  bool cut = false;
  bool short_file = false;  // a chunk reached past the file's end: it was cut short
  // The damage reported so far: the chunks that are walked twice (a named
  // object's, for its flags and then its contents) report theirs once.
  std::set<std::string> reported;
};

struct Chunk {
  std::uint16_t id = 0;
  std::size_t at = 0;    // the offset of its header in the file
  std::size_t body = 0;  // the offset of its data, after the header
  std::size_t end = 0;   // the offset just after its last byte
};

// The children of a chunk (or of the file), one after the other.
struct Children {
  std::size_t next = 0;  // where the next child's header stands
  std::size_t end = 0;   // the end of the parent
  std::uint16_t parent = 0;
  bool file = false;  // the parent is the file itself
};

// The children from `from` to the end of `parent`.
Children ChildrenOf(const Chunk& parent, std::size_t from);

// The chunks of the file itself: its top chunk, and whatever follows it.
Children ChunksOf(const Source& src);

// The next child: false at the end of the parent, and where no whole header
// or one of a length below its own size stands (damage: the rest of the
// parent is passed over). A child that claims more bytes than its parent
// holds (a file cut short) is damage too, and ends where its parent ends.
bool NextChild(Run& run, Source& src, Children& walk, Chunk& child);

// Reads values from a chunk's data in order. Reading past `end` gives zeros
// and clears `ok`: the caller reports the damage once.
struct Cursor {
  const Source* src = nullptr;
  std::size_t at = 0;
  std::size_t end = 0;
  bool ok = true;
};

Cursor CursorOf(const Source& src, const Chunk& chunk);

std::uint8_t TakeU8(Cursor& c);
std::uint16_t TakeU16(Cursor& c);
std::uint32_t TakeU32(Cursor& c);
std::int32_t TakeI32(Cursor& c);
float TakeFloat(Cursor& c);
Vec3 TakeVec3(Cursor& c);

// A name ended by a NUL: false, leaving `name` empty and clearing c.ok, when
// the chunk ends before the NUL.
bool TakeName(Cursor& c, std::string& name);

// Whether `count` items of `size` bytes each lie before the cursor's end: a
// count the chunk cannot hold is damage, and nothing is sized from it.
bool Holds(const Cursor& c, std::uint64_t count, std::size_t size);

// "scenecvt: FILE: byte N: error: chunk 0xID (what) TEXT": damage in the
// chunk `id` at offset `at`, unless that very message was given before;
// marks the source as cut.
void Damage(Run& run, Source& src, std::size_t at, std::uint16_t id, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// How messages call a chunk: "0x4120 (faces)".
std::string ChunkName(std::uint16_t id);

// The texts of recently written vertices. A vertex's text in an output (its
// point and normal on a triangle corner of the .dat, its point in the .txt)
// is the same at every face that uses it, and the faces of a mesh mostly use
// vertices close to those of the faces before them: so a few thousand
// recent texts let most corners be copied instead of formatted again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "run/streams.h"

// Direct-mapped: vertex v may only sit in slot v mod the number of slots, a
// power of two, and a new text replaces the old one there.
inline constexpr std::size_t kCacheSlots = 4096;    // at most; fewer for a small mesh
inline constexpr std::size_t kCacheSlotSize = 128;  // a longer text is not kept

struct TextCache {
  std::size_t mask = 0;              // the number of slots less one
  std::vector<std::int32_t> vertex;  // per slot: whose text it holds, -1 for none
  std::vector<std::uint8_t> length;  // per slot: the text's length
  std::unique_ptr<char[]> text;      // kCacheSlotSize bytes per slot, not zeroed
};

// An empty cache for one output of a mesh of `vertices` vertices.
void StartCache(TextCache& cache, std::int64_t vertices);

// Writes vertex v's text to `out` if the cache holds it; false if not.
inline bool PutCached(Stream& out, const TextCache& cache, std::int32_t v) {
  const std::size_t slot = static_cast<std::size_t>(v) & cache.mask;
  if (cache.vertex[slot] != v) return false;
  const char* const text = cache.text.get() + slot * kCacheSlotSize;
  if (out.size - out.used >= kCacheSlotSize) {
    // The whole slot, a copy of fixed size that compiles to a few vector
    // moves (one of the text's own length became a slow string move); the
    // bytes behind the text lie past the stream's end and count for nothing.
    std::memcpy(out.buffer.get() + out.used, text, kCacheSlotSize);
    out.used += cache.length[slot];
  } else {
    Put(out, std::string_view(text, cache.length[slot]));
  }
  return true;
}

// Keeps `text` as vertex v's, if it fits a slot.
void Remember(TextCache& cache, std::int32_t v, std::string_view text);

// Writes vertex v's text: a copy from the cache if it holds it, otherwise
// what `write` puts into `out`, which is then kept. `room` is the most that
// `write` may put; a text that cannot lie in the buffer in one piece is not
// kept.
template <class Write>
void PutVertexText(Stream& out, TextCache& cache, std::int32_t v, std::size_t room,
                   const Write& write) {
  if (PutCached(out, cache, v)) return;
  const bool in_one_piece = Reserve(out, room);
  const std::size_t start = out.used;
  write();
  if (in_one_piece)
    Remember(cache, v, std::string_view(out.buffer.get() + start, out.used - start));
}

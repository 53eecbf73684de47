#include "writer/text_cache.h"

#include <bit>
#include <cstring>

void StartCache(TextCache& cache, std::int64_t vertices) {
  const auto wanted = static_cast<std::size_t>(vertices < 1 ? 1 : vertices);
  const std::size_t slots = std::bit_ceil(wanted < kCacheSlots ? wanted : kCacheSlots);
  cache.mask = slots - 1;
  cache.vertex.assign(slots, -1);
  cache.length.assign(slots, 0);
  cache.text = std::make_unique_for_overwrite<char[]>(slots * kCacheSlotSize);
}

void Remember(TextCache& cache, std::int32_t v, std::string_view text) {
  if (text.size() > kCacheSlotSize) return;
  const std::size_t slot = static_cast<std::size_t>(v) & cache.mask;
  cache.vertex[slot] = v;
  cache.length[slot] = static_cast<std::uint8_t>(text.size());
  std::memcpy(cache.text.get() + slot * kCacheSlotSize, text.data(), text.size());
}

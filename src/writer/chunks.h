// A long list of a mesh's text, put on two threads. The list's items are
// cut into chunks; a helper thread puts every second chunk into a stream of
// its own, in memory, while this thread puts the others into the output and
// copies each of the helper's chunks in between: the bytes are those of one
// thread putting the whole list. Each thread has a state of its own where
// the list needs one (the running number of the normal indices), and both
// only read the mesh.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "run/run.h"
#include "run/streams.h"

// A list of fewer chunks is put by this thread alone: the helper would cost
// more than it saves.
inline constexpr std::int64_t kLeastChunks = 4;

// What the two threads hand each other. The helper's chunk number j (the
// list's chunk 2j + 1) goes into text[j % 2], once this thread has copied
// out chunk j - 2 from there.
struct Handoff {
  std::mutex lock;
  std::condition_variable changed;
  std::int64_t done = 0;   // helper chunks put so far
  std::int64_t taken = 0;  // helper chunks copied out so far
  bool failed = false;     // the helper stopped short (no memory): this thread puts the rest
  bool stop = false;       // this thread is leaving (it threw): the helper stops too
  Stream text[2];          // no file: they grow to hold a chunk
};

// The state of a list whose items need none.
struct NoState {};

// The chunks of `items` items, `chunk` a chunk (without overflow, for any
// chunk size a test sets).
inline std::int64_t ChunksOf(std::int64_t items, std::int64_t chunk) {
  return items / chunk + (items % chunk != 0 ? 1 : 0);
}

// The items [begin, end) of chunk k.
struct ChunkRange {
  std::int64_t begin, end;
};

inline ChunkRange RangeOf(std::int64_t k, std::int64_t chunk, std::int64_t items) {
  const std::int64_t begin = k * chunk;
  return {begin, items - begin < chunk ? items : begin + chunk};
}

template <class MakeState, class PutRange>
void HelpWithChunks(Handoff& h, std::int64_t items, std::int64_t chunk, const MakeState& make,
                    const PutRange& put) {
  try {
    auto state = make();
    const std::int64_t chunks = ChunksOf(items, chunk);
    for (std::int64_t j = 0; 2 * j + 1 < chunks; ++j) {
      Stream& text = h.text[j % 2];
      {
        std::unique_lock<std::mutex> hold(h.lock);
        h.changed.wait(hold, [&] { return h.stop || h.taken >= j - 1; });
        if (h.stop) return;
      }
      if (text.buffer == nullptr) Flush(text);  // its first buffer
      text.used = 0;
      const ChunkRange r = RangeOf(2 * j + 1, chunk, items);
      put(text, state, r.begin, r.end);
      std::lock_guard<std::mutex> hold(h.lock);
      h.done = j + 1;
      h.changed.notify_all();
    }
  } catch (...) {
    // Memory ran out here: this thread's chunks are put by the other one.
    std::lock_guard<std::mutex> hold(h.lock);
    h.failed = true;
    h.changed.notify_all();
  }
}

// Puts the list of `items` items into `out` by put(stream, state, begin,
// end), which puts the items [begin, end) with its thread's state, made by
// make(); `chunk` items at a time (run.chunk_items where tests set it).
template <class MakeState, class PutRange>
void PutInChunks(const Run& run, Stream& out, std::int64_t items, std::int64_t chunk,
                 const MakeState& make, const PutRange& put) {
  if (run.chunk_items > 0) chunk = run.chunk_items;
  auto state = make();
  const std::int64_t chunks = items > 0 ? ChunksOf(items, chunk) : 0;
  if (chunks < kLeastChunks) {
    put(out, state, std::int64_t{0}, items);
    return;
  }
  Handoff h;
  std::jthread helper;
  try {
    helper = std::jthread([&] { HelpWithChunks(h, items, chunk, make, put); });
  } catch (const std::system_error&) {
    put(out, state, std::int64_t{0}, items);  // no thread to be had
    return;
  }
  // Leaving by an exception, the helper is told to stop before it is joined.
  struct Leave {
    Handoff& h;
    ~Leave() {
      std::lock_guard<std::mutex> hold(h.lock);
      h.stop = true;
      h.changed.notify_all();
    }
  } leave{h};
  bool helped = true;
  for (std::int64_t k = 0; k < chunks; ++k) {
    if (k % 2 == 1 && helped) {
      const std::int64_t j = k / 2;
      std::unique_lock<std::mutex> hold(h.lock);
      h.changed.wait(hold, [&] { return h.done > j || h.failed; });
      if (h.done > j) {
        hold.unlock();
        const Stream& text = h.text[j % 2];
        if (text.used != 0) Put(out, std::string_view(text.buffer.get(), text.used));
        hold.lock();
        h.taken = j + 1;
        h.changed.notify_all();
        continue;
      }
      helped = false;
    }
    const ChunkRange r = RangeOf(k, chunk, items);
    put(out, state, r.begin, r.end);
  }
}

// A long loop whose steps are independent and throw nothing, in two halves,
// the second on a helper thread (as PutInChunks, from four chunks of
// `chunk` steps on): half(begin, end) does the steps [begin, end) and returns
// what they add up to.
template <class Half>
std::int64_t SumInHalves(const Run& run, std::int64_t steps, std::int64_t chunk, const Half& half) {
  if (run.chunk_items > 0) chunk = run.chunk_items;
  if (steps <= 0 || ChunksOf(steps, chunk) < kLeastChunks) return half(std::int64_t{0}, steps);
  const std::int64_t middle = steps / 2;
  std::int64_t second = 0;
  std::jthread helper;
  try {
    helper = std::jthread([&] { second = half(middle, steps); });
  } catch (const std::system_error&) {
    return half(std::int64_t{0}, steps);  // no thread to be had
  }
  const std::int64_t first = half(std::int64_t{0}, middle);
  helper.join();
  return first + second;
}

// A list put on two threads in chunks: the bytes are those of one thread
// putting it whole, for any number of items and chunk size, also where the
// helper runs out of memory part way; a throw on this thread leaves the
// helper stopped, not waiting.
#include "writer/chunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
// Item i's text: of a length that varies, so that chunks differ in size.
void PutItemText(Stream& s, std::int64_t i) {
  Put(s, "item ");
  Put(s, std::to_string(i));
  Put(s, std::string(static_cast<std::size_t>(i % 7), '.'));
  Put(s, "\n");
}

std::string Text(const Stream& s) {
  return s.used == 0 ? std::string() : std::string(s.buffer.get(), s.used);
}

std::string Serial(std::int64_t items) {
  Stream s;
  for (std::int64_t i = 0; i < items; ++i) PutItemText(s, i);
  return Text(s);
}

// What PutInChunks puts into a stream in memory; the state counts the
// items each thread has put, to show that both took part.
struct Count {
  std::int64_t items = 0;
};

std::string Chunked(std::int64_t items, std::int64_t chunk, std::int64_t fail_at = -1,
                    std::int64_t* main_items = nullptr) {
  ::Run run;
  run.chunk_items = chunk;
  Stream out;
  const std::thread::id me = std::this_thread::get_id();
  PutInChunks(
      run, out, items, 1000, [] { return Count{}; },
      [&](Stream& s, Count& n, std::int64_t begin, std::int64_t end) {
        if (std::this_thread::get_id() != me && begin <= fail_at && fail_at < end)
          throw std::bad_alloc();
        for (std::int64_t i = begin; i < end; ++i) PutItemText(s, i);
        n.items += end - begin;
        if (std::this_thread::get_id() == me && main_items != nullptr) *main_items = n.items;
      });
  return Text(out);
}

TEST(Chunks, TheBytesOfOneThread) {
  const struct {
    std::int64_t items, chunk;
  } cases[] = {
      {0, 1}, {1, 1},  {3, 1},    {4, 1},  // below four chunks: one thread
      {5, 1}, {97, 3}, {100, 25}, {101, 25}, {4096, 7}, {10000, 1000}, {12345, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items in chunks of " + std::to_string(c.chunk));
    EXPECT_EQ(Chunked(c.items, c.chunk), Serial(c.items));
  }
}

// Chunks that put nothing (a list of vertices no face uses) leave nothing.
TEST(Chunks, EmptyChunksPutNothing) {
  ::Run run;
  run.chunk_items = 10;
  Stream out;
  PutInChunks(
      run, out, 1000, 1000, [] { return Count{}; },
      [](Stream& s, Count&, std::int64_t begin, std::int64_t end) {
        if (begin >= 500 && end <= 600) Put(s, "middle ");
      });
  EXPECT_EQ(Text(out), std::string("middle ") + "middle " + "middle " + "middle " + "middle " +
                           "middle " + "middle " + "middle " + "middle " + "middle ");
}

TEST(Chunks, BothThreadsPutALongList) {
  std::int64_t main_items = 0;
  EXPECT_EQ(Chunked(1000, 10, -1, &main_items), Serial(1000));
  EXPECT_EQ(main_items, 500);  // the even chunks
}

// The helper fails on its first chunk, on one in the middle, on its last:
// this thread puts that chunk and every later one itself.
TEST(Chunks, AHelperThatRunsOutOfMemoryLosesNothing) {
  for (std::int64_t fail_at : {10, 510, 990}) {
    SCOPED_TRACE("the helper fails at item " + std::to_string(fail_at));
    EXPECT_EQ(Chunked(1000, 10, fail_at), Serial(1000));
  }
}

TEST(Chunks, AThrowHereStopsTheHelper) {
  ::Run run;
  run.chunk_items = 5;
  Stream out;
  const std::thread::id me = std::this_thread::get_id();
  EXPECT_THROW(PutInChunks(
                   run, out, 1000, 1000, [] { return Count{}; },
                   [&](Stream& s, Count&, std::int64_t begin, std::int64_t end) {
                     if (std::this_thread::get_id() == me && begin >= 100)
                       throw std::runtime_error("stop");
                     for (std::int64_t i = begin; i < end; ++i) PutItemText(s, i);
                   }),
               std::runtime_error);
}
}  // namespace

// Output streams: text put across the ends of a small buffer arrives whole
// and in order, and Reserve keeps what follows it in one piece.
#include "run/streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "read_back.h"
#include "writer/number.h"

namespace {

// A stream into a temporary file, with a buffer of `size` bytes.
struct TempStream {
  explicit TempStream(std::size_t size) {
    s.name = "temporary";
    s.file = std::tmpfile();
    SetBuffer(s, size);
  }
  ~TempStream() {
    if (s.file != nullptr) std::fclose(s.file);
  }
  std::string Written() {
    Flush(s);
    return ReadBack(s.file);
  }
  Stream s;
};

TEST(Streams, TextAcrossFlushesArrivesWhole) {
  TempStream t(16);
  std::string want;
  for (int i = 0; i < 40; ++i) {
    const std::string piece(static_cast<std::size_t>(i % 23), static_cast<char>('a' + i % 26));
    Put(t.s, piece);  // longer than the buffer from 17 characters on
    want += piece;
    PutNumber(t.s, 1.5f * static_cast<float>(i), 8, 4);  // needs more room than the buffer has
    char number[16];
    std::snprintf(number, sizeof number, "%8.4f", 1.5 * i);
    want += number;
  }
  EXPECT_EQ(t.Written(), want);
  EXPECT_EQ(t.s.error, 0);
}

TEST(Streams, ReserveMakesRoomOrSaysItCannot) {
  struct Case {
    std::size_t size, used, wanted;
    bool room;
    std::size_t used_after;  // a flush empties the buffer
  };
  const Case cases[] = {
      {100, 10, 90, true, 10},   // fits as it is
      {100, 11, 90, true, 0},    // fits after a flush
      {100, 0, 100, true, 0},    // the whole buffer
      {100, 50, 101, false, 0},  // more than the buffer holds
  };
  for (const auto& c : cases) {
    TempStream t(c.size);
    Put(t.s, std::string(c.used, 'x'));
    EXPECT_EQ(Reserve(t.s, c.wanted), c.room) << c.size << " " << c.used << " " << c.wanted;
    EXPECT_EQ(t.s.used, c.used_after);
    EXPECT_EQ(t.Written(), std::string(c.used, 'x'));
  }
}

// A stream without a file keeps everything put into it: pieces, numbers
// and a text longer than its buffer, which grows from 16 bytes to hold them.
TEST(Streams, WithoutAFileTheTextStaysInMemory) {
  Stream s;  // no file
  ASSERT_TRUE(SetBuffer(s, 16));
  std::string want;
  for (int i = 0; i < 300; ++i) {
    const std::string piece(static_cast<std::size_t>(i * 37 % 101),
                            static_cast<char>('a' + i % 26));
    Put(s, piece);
    want += piece;
    PutNumber(s, 0.25f * static_cast<float>(i), 8, 4);
    char number[16];
    std::snprintf(number, sizeof number, "%8.4f", 0.25 * i);
    want += number;
  }
  const std::string long_text(20000, 'L');
  Put(s, long_text);
  want += long_text;
  EXPECT_TRUE(Reserve(s, 64));
  EXPECT_EQ(std::string(s.buffer.get(), s.used), want);
  EXPECT_EQ(s.error, 0);
}

}  // namespace

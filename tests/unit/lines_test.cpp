#include "reader/lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Lines(const std::string& input, std::size_t block, int* error = nullptr) {
  std::FILE* f = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), f);
  std::rewind(f);
  LineReader r;
  StartLines(r, f, block);
  std::vector<std::string> lines;
  std::string_view line;
  while (NextLine(r, line)) {
    lines.emplace_back(line);
    EXPECT_EQ(r.line, static_cast<long>(lines.size()));
  }
  if (error != nullptr) *error = r.error;
  std::fclose(f);
  return lines;
}

using Strings = std::vector<std::string>;

struct Case {
  std::string input;
  Strings lines;
};

const Case kCases[] = {
    {"", {}},
    {"\n", {"\n"}},
    {"a\nb\n", {"a\n", "b\n"}},
    {"a\nb", {"a\n", "b"}},          // last line without its line end
    {"a\r\nb\r\n", {"a\n", "b\n"}},  // CRLF
    {"a\r\nb\r", {"a\n", "b"}},      // a "\r" at the very end is a line end too
    {"\r\n\r\n", {"\n", "\n"}},
    {"a\rb\n", {"a\rb\n"}},                            // a "\r" inside a line stays
    {"a\r\r\n", {"a\r\n"}},                            // only the "\r" before "\n" goes
    {std::string("ab\0cd\nef\n", 9), {"ab", "ef\n"}},  // NUL ends the text
    {std::string("\0\n", 2), {""}},
    {std::string("x\0\r\n", 4), {"x"}},
    {std::string("a\0b\0c\nd\0\ne\nf\0g", 15), {"a", "d", "e\n", "f"}},  // NULs on following lines
    {std::string("\0\0\n\n\0", 5), {"", "\n", ""}},
    {"\r", {""}},
    {std::string(300, 'x') + "\n" + std::string(5, 'y'),
     {std::string(300, 'x') + "\n", std::string(5, 'y')}},
};

// Every line must come out the same whatever the block size, so that a line
// cut by a block boundary anywhere (inside "\r\n" too) is read whole.
TEST(Lines, SameLinesAtEveryBlockSize) {
  for (const Case& c : kCases) {
    for (std::size_t block = 1; block <= c.input.size() + 2; ++block) {
      EXPECT_EQ(Lines(c.input, block), c.lines) << "block " << block << " input " << c.input;
    }
  }
}

TEST(Lines, ReadErrorIsReportedNotTakenAsEnd) {
  std::FILE* dir = std::fopen("/", "rb");
  ASSERT_NE(dir, nullptr);
  LineReader r;
  StartLines(r, dir, 64);
  std::string_view line;
  EXPECT_FALSE(NextLine(r, line));
  EXPECT_NE(r.error, 0);
  std::fclose(dir);
}
}  // namespace

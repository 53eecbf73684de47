#include "reader/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// The lines counted as holding a carriage return inside, and the first.
struct Returns {
  long lines = 0, first = 0;
  bool operator==(const Returns&) const = default;
};

// The lines of `input`, read in blocks of `block` bytes, its first `head`
// bytes given as read already.
std::vector<std::string> Lines(const std::string& input, std::size_t block, int* error = nullptr,
                               Returns* returns = nullptr, std::size_t head = 0) {
  head = std::min(head, input.size());
  std::FILE* f = std::tmpfile();
  std::fwrite(input.data() + head, 1, input.size() - head, f);
  std::rewind(f);
  LineReader r;
  StartLines(r, f, block, std::string_view(input).substr(0, head));
  std::vector<std::string> lines;
  std::string_view line;
  while (NextLine(r, line)) {
    lines.emplace_back(line);
    EXPECT_EQ(r.line, static_cast<long>(lines.size()));
  }
  if (error != nullptr) *error = r.error;
  if (returns != nullptr) *returns = {r.cr_lines, r.first_cr_line};
  std::fclose(f);
  return lines;
}

using Strings = std::vector<std::string>;

struct Case {
  std::string input;
  Strings lines;
  Returns returns = {};  // the lines with a "\r" inside
};

const Case kCases[] = {
    {"", {}},
    {"\n", {"\n"}},
    {"a\nb\n", {"a\n", "b\n"}},
    {"a\nb", {"a\n", "b"}},          // last line without its line end
    {"a\r\nb\r\n", {"a\n", "b\n"}},  // CRLF
    {"a\r\nb\r", {"a\n", "b"}},      // a "\r" at the very end is a line end too
    {"\r\n\r\n", {"\n", "\n"}},
    {"a\rb\n", {"a\rb\n"}, {1, 1}},  // a "\r" inside a line stays
    {"a\r\r\n", {"a\r\n"}, {1, 1}},  // only the "\r" before "\n" goes
    {"a\nb\rc\r\nd\re\rf\n", {"a\n", "b\rc\n", "d\re\rf\n"}, {2, 2}},
    {std::string("ab\0cd\nef\n", 9), {"ab", "ef\n"}},  // NUL ends the text
    {std::string("\0\n", 2), {""}},
    {std::string("x\0\r\n", 4), {"x"}},
    {std::string("a\0b\0c\nd\0\ne\nf\0g", 15), {"a", "d", "e\n", "f"}},  // NULs on following lines
    {std::string("\0\0\n\n\0", 5), {"", "\n", ""}},
    // Without any "\n", lines end in "\r" alone (Mac OS before OS X).
    {"\r", {"\n"}},
    {"a\rb\r", {"a\n", "b\n"}},
    {"a\r\rb", {"a\n", "\n", "b"}},
    {std::string("a\0b\rc\r", 6), {"a", "c\n"}},
    {"a\rb\nc\r", {"a\rb\n", "c"}, {1, 1}},  // one "\n": "\r" ends no line but the last
    {std::string(300, 'x') + "\r" + std::string(5, 'y'),
     {std::string(300, 'x') + "\n", std::string(5, 'y')}},
    {std::string(300, 'x') + "\n" + std::string(5, 'y'),
     {std::string(300, 'x') + "\n", std::string(5, 'y')}},
};

// Every line must come out the same whatever the block size, so that a line
// cut by a block boundary anywhere (inside "\r\n" too) is read whole.
TEST(Lines, SameLinesAtEveryBlockSize) {
  for (const Case& c : kCases) {
    for (std::size_t block = 1; block <= c.input.size() + 2; ++block) {
      // The first bytes read already, as the check of the file's kind reads
      // them: none, a few, all.
      for (std::size_t head : {std::size_t{0}, std::size_t{3}, c.input.size()}) {
        Returns returns;
        EXPECT_EQ(Lines(c.input, block, nullptr, &returns, head), c.lines)
            << "block " << block << " head " << head << " input " << c.input;
        EXPECT_EQ(returns, c.returns)
            << "block " << block << " head " << head << " input " << c.input;
      }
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

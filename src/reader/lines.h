// Reading the input one line at a time, in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "run/carray.h"

// LineReader::lone where no carriage return ends no line.
inline constexpr std::size_t kNoLone = SIZE_MAX;

struct LineReader {
  std::FILE* file = nullptr;
  // Grows to hold the longest line. From malloc, not zeroed: only the bytes
  // read ever touch its pages, and realloc can grow it without a copy.
  CArray<char> buffer;
  std::size_t size = 0;    // bytes the buffer holds
  std::size_t begin = 0;   // start of the unread text in buffer
  std::size_t filled = 0;  // end of the text read into buffer
  // [begin, clean) holds no NUL byte, and clean is a NUL or the end of what
  // was searched: one search per read block instead of one per line.
  std::size_t clean = 0;
  // Carriage returns that end no line (no "\n" follows): the bytes before
  // `decided` have been looked at (a "\r" read last waits for what follows
  // it), and `lone` is the first such "\r" in [begin, decided), or kNoLone.
  std::size_t decided = 0;
  std::size_t lone = SIZE_MAX;
  long cr_lines = 0;       // lines that hold a carriage return inside them
  long first_cr_line = 0;  // the first of them, 0 if none
  bool at_end = false;     // the file has no more bytes
  int error = 0;           // errno of a failed read, 0 if none
  long line = 0;           // number of the last line delivered, from 1
};

// `block` is the size of each read; tests make it tiny to cut lines anywhere.
// `head` holds the file's first bytes where they were read already (the
// check of what kind of file it is): they come first.
void StartLines(LineReader& r, std::FILE* file, std::size_t block = 1 << 20,
                std::string_view head = {});

// The next line as the program sees it: its text with its "\n" (none on a
// last line that lacks it), where a "\r" that ends the line (before its
// "\n", or at the very end of the input) is dropped, and a NUL byte ends the
// text as it would a C string. An input without any "\n" ends its lines in
// "\r" alone (as Mac OS wrote them before OS X) and is read so; elsewhere a
// "\r" inside a line stays in its text, and the line is counted in
// r.cr_lines. Lines may be of any length: the memory the
// reader takes follows the longest line. False at the end of the input or on
// a read error (then r.error is set); a line too long for the memory there
// is fails with ENOMEM. The view stays valid until the next call.
bool NextLine(LineReader& r, std::string_view& line);

// Reading the input one line at a time, in large blocks.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

struct LineReader {
  std::FILE* file = nullptr;
  std::vector<char> buffer;  // grows to hold the longest line
  std::size_t begin = 0;     // start of the unread text in buffer
  std::size_t filled = 0;    // end of the text read into buffer
  bool at_end = false;       // the file has no more bytes
  int error = 0;             // errno of a failed read, 0 if none
  long line = 0;             // number of the last line delivered, from 1
};

// `block` is the size of each read; tests make it tiny to cut lines anywhere.
void StartLines(LineReader& r, std::FILE* file, std::size_t block = 1 << 20);

// The next line as the program sees it: its text with its "\n" (none on a
// last line that lacks it), where a "\r" that ends the line (before its
// "\n", or at the very end of the input) is dropped, and a NUL byte ends the
// text as it would a C string. Lines may be of any length. False at the end
// of the input or on a read error (then r.error is set). The view stays
// valid until the next call.
bool NextLine(LineReader& r, std::string_view& line);

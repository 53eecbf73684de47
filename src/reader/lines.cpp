#include "reader/lines.h"

#include <cerrno>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SCENECVT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCENECVT_ASAN 1
#endif
#endif
#ifdef SCENECVT_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
// Under AddressSanitizer the bytes behind the line handed out (the next
// lines of the block, and the room not yet read into) are poisoned until the
// next call: a handler that reads past its line's end is caught, even though
// the memory there belongs to the buffer.
void HideTail(LineReader& r, const char* line_end) {
#ifdef SCENECVT_ASAN
  const char* end = r.buffer.get() + r.size;
  ASAN_POISON_MEMORY_REGION(line_end, static_cast<std::size_t>(end - line_end));
#else
  static_cast<void>(r);
  static_cast<void>(line_end);
#endif
}

void ShowAll(LineReader& r) {
#ifdef SCENECVT_ASAN
  if (r.buffer != nullptr) ASAN_UNPOISON_MEMORY_REGION(r.buffer.get(), r.size);
#else
  static_cast<void>(r);
#endif
}
}  // namespace

namespace {
bool Grow(LineReader& r);
void LookForLoneReturns(LineReader& r);
}  // namespace

void StartLines(LineReader& r, std::FILE* file, std::size_t block, std::string_view head) {
  r.file = file;
  r.buffer.reset(static_cast<char*>(std::malloc(block)));
  r.size = r.buffer != nullptr ? block : 0;
  r.begin = r.filled = r.clean = r.decided = 0;
  r.lone = kNoLone;
  r.cr_lines = r.first_cr_line = 0;
  r.at_end = false;
  r.error = 0;
  r.line = 0;
  while (r.size < head.size()) {
    if (!Grow(r)) {
      r.at_end = true;
      r.error = ENOMEM;
      return;
    }
  }
  if (!head.empty()) std::memcpy(r.buffer.get(), head.data(), head.size());
  r.filled = head.size();
  LookForLoneReturns(r);
}

namespace {
// Doubles the buffer, keeping its text. False when memory cannot give that.
bool Grow(LineReader& r) {
  std::size_t bigger = r.size == 0 ? 1 : r.size * 2;
  if (bigger < r.size) return false;  // no size left to double to
  char* grown = static_cast<char*>(std::realloc(r.buffer.get(), bigger));
  if (grown == nullptr) return false;  // the old block is still whole
  static_cast<void>(r.buffer.release());
  r.buffer.reset(grown);
  r.size = bigger;
  return true;
}

// The first "\r" in [from, end) that no "\n" follows, or kNoLone; the byte
// at `end` has been read.
std::size_t FirstLone(const LineReader& r, std::size_t from, std::size_t end) {
  const char* b = r.buffer.get();
  while (from < end && (b[from] != '\r' || b[from + 1] == '\n')) ++from;
  return from < end ? from : kNoLone;
}

// Looks at the bytes read since the last look for a carriage return that no
// line feed follows. Most inputs have none: a search finds no "\r" in the
// bytes of one that ends its lines in "\n", and for one that ends them in
// "\r\n" the bytes are looked at in one pass the compiler vectorises; only
// where that finds one is the first such "\r" looked for.
void LookForLoneReturns(LineReader& r) {
  const char* b = r.buffer.get();
  std::size_t end = r.filled;
  if (end > r.decided && b[end - 1] == '\r') --end;  // what follows it is not read yet
  const std::size_t from = r.decided;
  if (end <= from) return;
  r.decided = end;
  if (r.lone != kNoLone || std::memchr(b + from, '\r', end - from) == nullptr) return;
  // Bytes, so that a vector holds as many as it can.
  const auto* u = reinterpret_cast<const unsigned char*>(b);
  unsigned char lone = 0;
  for (std::size_t i = from; i < end - 1; ++i) lone |= (u[i] == '\r') & (u[i + 1] != '\n');
  // The last byte looked at is no "\r" unless the one behind it was read.
  if (b[end - 1] == '\r' && b[end] != '\n') lone = 1;
  if (lone != 0) r.lone = FirstLone(r, from, end);
}

// Reads more bytes behind the unread text, first moving that text to the
// front and growing the buffer if the text fills it. False when nothing more
// could be read, or the buffer could not grow (then r.error is ENOMEM).
bool Refill(LineReader& r) {
  if (r.at_end) return false;
  if (r.begin > 0) {
    std::memmove(r.buffer.get(), r.buffer.get() + r.begin, r.filled - r.begin);
    r.filled -= r.begin;
    r.clean = r.clean > r.begin ? r.clean - r.begin : 0;
    r.decided = r.decided > r.begin ? r.decided - r.begin : 0;
    if (r.lone != kNoLone) r.lone -= r.begin;
    r.begin = 0;
  }
  if (r.filled == r.size && !Grow(r)) {
    r.at_end = true;
    r.error = ENOMEM;
    return false;
  }
  errno = 0;
  std::size_t got = std::fread(r.buffer.get() + r.filled, 1, r.size - r.filled, r.file);
  r.filled += got;
  if (got == 0) {
    r.at_end = true;
    if (std::ferror(r.file)) r.error = errno != 0 ? errno : EIO;
    return false;
  }
  LookForLoneReturns(r);
  return true;
}

// The whole input, read without finding a "\n": where it holds a "\r", its
// lines end in "\r" alone, and each becomes a "\n". The first line end then.
char* EndLinesInFeeds(LineReader& r) {
  char* text = r.buffer.get() + r.begin;
  char* const end = r.buffer.get() + r.filled;
  char* cr = static_cast<char*>(std::memchr(text, '\r', static_cast<std::size_t>(end - text)));
  if (cr == nullptr) return nullptr;
  for (char* p = cr; p != end; ++p) {
    if (*p == '\r') *p = '\n';
  }
  r.decided = r.filled;
  r.lone = kNoLone;
  return cr;
}
}  // namespace

bool NextLine(LineReader& r, std::string_view& line) {
  ShowAll(r);
  std::size_t scanned = r.begin;  // no "\n" in [begin, scanned)
  char* newline = nullptr;
  for (;;) {
    if (r.filled > scanned) {
      newline = static_cast<char*>(std::memchr(r.buffer.get() + scanned, '\n', r.filled - scanned));
      if (newline != nullptr) break;
    }
    std::size_t offset = r.filled - r.begin;
    if (!Refill(r)) break;
    scanned = r.begin + offset;
  }
  if (r.error != 0) return false;
  if (newline == nullptr && r.line == 0) newline = EndLinesInFeeds(r);
  char* text = r.buffer.get() + r.begin;
  std::size_t size;
  if (newline != nullptr) {
    size = static_cast<std::size_t>(newline - text) + 1;
    r.begin += size;
    if (size >= 2 && newline[-1] == '\r') {  // CRLF: keep the "\n" alone
      newline[-1] = '\n';
      --size;
    }
  } else {
    size = r.filled - r.begin;  // a last line without its line end
    if (size == 0) return false;
    r.begin = r.filled;
    if (text[size - 1] == '\r') --size;
  }
  ++r.line;
  const std::size_t start = static_cast<std::size_t>(text - r.buffer.get());
  if (r.lone < r.begin) {  // in this line: then the next one after it
    ++r.cr_lines;
    if (r.first_cr_line == 0) r.first_cr_line = r.line;
    r.lone = FirstLone(r, r.begin, r.decided);
  }
  if (r.clean < start + size) {
    // Search on from the line's start (an earlier NUL lies behind it) to the
    // end of what was read.
    const std::size_t from = r.clean > start ? r.clean : start;
    const void* nul = std::memchr(r.buffer.get() + from, '\0', r.filled - from);
    r.clean = nul != nullptr
                  ? static_cast<std::size_t>(static_cast<const char*>(nul) - r.buffer.get())
                  : r.filled;
    if (r.clean < start + size) size = r.clean - start;
  }
  line = std::string_view(text, size);
  HideTail(r, text + size);
  return true;
}

#include "reader/lines.h"

#include <cerrno>
#include <cstring>

void StartLines(LineReader& r, std::FILE* file, std::size_t block) {
  r.file = file;
  r.buffer.assign(block, '\0');
  r.begin = r.filled = 0;
  r.at_end = false;
  r.error = 0;
  r.line = 0;
}

namespace {
// Reads more bytes behind the unread text, first moving that text to the
// front and growing the buffer if the text fills it. False when nothing more
// could be read.
bool Refill(LineReader& r) {
  if (r.at_end) return false;
  if (r.begin > 0) {
    std::memmove(r.buffer.data(), r.buffer.data() + r.begin, r.filled - r.begin);
    r.filled -= r.begin;
    r.begin = 0;
  }
  if (r.filled == r.buffer.size()) r.buffer.resize(r.buffer.size() * 2);
  errno = 0;
  std::size_t got = std::fread(r.buffer.data() + r.filled, 1, r.buffer.size() - r.filled, r.file);
  r.filled += got;
  if (got == 0) {
    r.at_end = true;
    if (std::ferror(r.file)) r.error = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}
}  // namespace

bool NextLine(LineReader& r, std::string_view& line) {
  std::size_t scanned = r.begin;  // no "\n" in [begin, scanned)
  char* newline = nullptr;
  for (;;) {
    newline = static_cast<char*>(std::memchr(r.buffer.data() + scanned, '\n', r.filled - scanned));
    if (newline != nullptr) break;
    std::size_t offset = r.filled - r.begin;
    if (!Refill(r)) break;
    scanned = r.begin + offset;
  }
  if (r.error != 0) return false;
  char* text = r.buffer.data() + r.begin;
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
  if (const void* nul = std::memchr(text, '\0', size))
    size = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  line = std::string_view(text, size);
  return true;
}

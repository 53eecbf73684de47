/*
 * Collects output in a buffer and passes it on in blocks, or, for a stream with no file, keeps it
 * all in a buffer that grows. Create sets up buffer and file, Flush and PutLong move the bytes,
 * and Close ends the stream. Failures along the way don't stop the caller: the first one stays in
 * the stream's error until Close returns it.
 */
#include "run/streams.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr std::size_t kBufferSize = 1 << 20;

void Remember(Stream& s) {
  // The callers zero errno before each call, so a failure that sets none counts as EIO, not as a
  // stale code.
  if (s.error == 0) s.error = errno != 0 ? errno : EIO;
}
}  // namespace

bool SetBuffer(Stream& s, std::size_t size) {
  s.buffer.reset(new (std::nothrow) char[size]);
  s.size = s.buffer != nullptr ? size : 0;
  s.used = 0;
  return s.buffer != nullptr;
}

bool Create(Stream& s, const std::string& name) {
  s.name = name;
  s.error = 0;
  s.flushed = 0;
  // The buffer first: a file is created only when it can be written.
  if (!SetBuffer(s, kBufferSize)) {
    errno = ENOMEM;
    return false;
  }
  s.file = std::fopen(name.c_str(), "wb");
  if (s.file != nullptr) return true;
  // Saved because freeing the buffer may change errno, which the caller reads.
  const int error = errno;
  s.buffer.reset();
  s.size = 0;
  errno = error;
  return false;
}

namespace {
// A stream without a file keeps what is put in memory: its buffer doubles
// when full (or starts at 4 KB), keeping the text. Throws bad_alloc.
void Grow(Stream& s) {
  // From empty: 4096, 8192, 16384 bytes and so on.
  const std::size_t size = s.size == 0 ? 4096 : 2 * s.size;
  std::unique_ptr<char[]> bigger(new char[size]);
  if (s.used != 0) std::memcpy(bigger.get(), s.buffer.get(), s.used);
  s.buffer = std::move(bigger);
  s.size = size;
}
}  // namespace

void Flush(Stream& s) {
  if (s.file == nullptr) {
    Grow(s);
    return;
  }
  if (s.used == 0) return;
  errno = 0;
  if (std::fwrite(s.buffer.get(), 1, s.used, s.file) != s.used) Remember(s);
  // Counted even after a failed write, so that Offset stays the number of bytes put.
  s.flushed += s.used;
  s.used = 0;
}

void PutLong(Stream& s, std::string_view text) {
  Flush(s);
  if (s.file == nullptr) {
    while (s.size - s.used < text.size()) Grow(s);
    std::memcpy(s.buffer.get() + s.used, text.data(), text.size());
    s.used += text.size();
    return;
  }
  if (text.size() > s.size) {  // a huge name: write it directly
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size()) Remember(s);
    s.flushed += text.size();
    return;
  }
  std::memcpy(s.buffer.get() + s.used, text.data(), text.size());
  s.used += text.size();
}

bool Overwrite(Stream& s, std::uint64_t at, std::string_view text) {
  // A stream without a file always ends here, since its flushed stays 0.
  if (at >= s.flushed) {
    std::memcpy(s.buffer.get() + (at - s.flushed), text.data(), text.size());
    return true;
  }
  // Text that straddles file and buffer then lies wholly in the file.
  Flush(s);
  errno = 0;
  if (std::fflush(s.file) != 0) Remember(s);
  if (std::fseek(s.file, static_cast<long>(at), SEEK_SET) != 0) return false;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size()) Remember(s);
  // Back to the end, or the next flush would overwrite later text.
  if (std::fseek(s.file, 0, SEEK_END) != 0) Remember(s);
  return true;
}

bool Close(Stream& s) {
  if (s.file == nullptr) return s.error == 0;
  Flush(s);
  errno = 0;
  if (std::fflush(s.file) != 0) Remember(s);
  errno = 0;
  if (std::fclose(s.file) != 0) Remember(s);
  // A second Close then only repeats the result.
  s.file = nullptr;
  s.buffer.reset();
  s.size = 0;
  return s.error == 0;
}

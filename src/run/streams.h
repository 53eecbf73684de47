// Output streams: each buffers its bytes and writes them out in large blocks.
// A failed write is remembered, not lost: Close reports it. Streams move
// bytes only; what the bytes say is the writer's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

struct Stream {
  std::string name;  // the name the file was created under
  std::FILE* file = nullptr;
  // Not zeroed: a page of it costs nothing until text is put there, which
  // keeps the start of a run cheap.
  std::unique_ptr<char[]> buffer;
  std::size_t size = 0;  // bytes the buffer holds
  std::size_t used = 0;
  std::uint64_t flushed = 0;  // bytes written to the file before the buffer's
  int error = 0;              // errno of the first failed write or close, 0 if none
};

// Where the next byte put goes: the bytes put so far.
inline std::uint64_t Offset(const Stream& s) { return s.flushed + s.used; }

// Writes `text` over the bytes put from offset `at` on, which must all have
// been put: in the buffer where they still are, in the file otherwise. False,
// changing nothing, where the file cannot go back to them (a pipe); a failed
// write is remembered as any is.
bool Overwrite(Stream& s, std::uint64_t at, std::string_view text);

// Gives the stream a buffer of `size` bytes, empty. False, leaving the stream
// without a buffer, when memory cannot give it.
bool SetBuffer(Stream& s, std::size_t size);

// Creates (or empties) the file for writing, with a buffer. False if it
// cannot be created, or no memory is left for its buffer; errno says why.
bool Create(Stream& s, const std::string& name);

// Writes out what is buffered. A stream without a file holds its text in
// memory (a piece of a file's text put together apart): there Flush makes
// room instead, doubling the buffer, and throws bad_alloc if it cannot.
void Flush(Stream& s);

// Makes room for `n` bytes, so that what is put next, up to that size, lies
// in the buffer in one piece. False if the buffer is smaller than that.
inline bool Reserve(Stream& s, std::size_t n) {
  if (s.size - s.used < n) Flush(s);
  return s.size - s.used >= n;
}

// Put for text that does not fit in what is left of the buffer.
void PutLong(Stream& s, std::string_view text);

// Always inline: it runs for every piece of every line written, mostly on
// short literals whose length the compiler knows, so that the copy becomes a
// few stores; left to itself the optimiser made it a call, and a call of
// memcpy.
[[gnu::always_inline]] inline void Put(Stream& s, std::string_view text) {
  if (s.size - s.used < text.size()) {
    PutLong(s, text);
    return;
  }
  std::memcpy(s.buffer.get() + s.used, text.data(), text.size());
  s.used += text.size();
}

// Flushes and closes the file. False if any write or the close failed; the
// reason is left in s.error. A stream that was never created closes fine.
bool Close(Stream& s);

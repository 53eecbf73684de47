// Output streams: each buffers its text and writes it out in large blocks.
// A failed write is remembered, not lost: Close reports it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "run/vec3.h"
#include "writer/number.h"

struct Stream {
  std::string name;  // the name the file was created under
  std::FILE* file = nullptr;
  // Not zeroed: a page of it costs nothing until text is put there, which
  // keeps the start of a run cheap.
  std::unique_ptr<char[]> buffer;
  std::size_t size = 0;  // bytes the buffer holds
  std::size_t used = 0;
  int error = 0;  // errno of the first failed write or close, 0 if none
};

// Gives the stream a buffer of `size` bytes, empty.
void SetBuffer(Stream& s, std::size_t size);

// Creates (or empties) the file for writing. False if it cannot be created.
bool Create(Stream& s, const std::string& name);

// Writes out what is buffered.
void Flush(Stream& s);

// Makes room for `n` bytes, so that what is put next, up to that size, lies
// in the buffer in one piece. False if the buffer is smaller than that.
inline bool Reserve(Stream& s, std::size_t n) {
  if (s.size - s.used < n) Flush(s);
  return s.size - s.used >= n;
}

// Put for text that does not fit in what is left of the buffer.
void PutLong(Stream& s, std::string_view text);

// The writers below are inline: they run for every piece of every line
// written, mostly on short literals whose length the compiler knows.
inline void Put(Stream& s, std::string_view text) {
  if (s.size - s.used < text.size()) {
    PutLong(s, text);
    return;
  }
  std::memcpy(s.buffer.get() + s.used, text.data(), text.size());
  s.used += text.size();
}

// One number as printf("%*.*f") writes it, by the rules of PutFixed.
inline void PutNumber(Stream& s, float value, int width, int decimals) {
  if (s.size - s.used < kNumberRoom) Flush(s);
  char* start = s.buffer.get() + s.used;
  s.used += static_cast<std::size_t>(PutFixed(start, value, width, decimals) - start);
}

// "x y z": the three numbers by PutNumber, one blank between them.
inline void PutVector(Stream& s, const Vec3& v, int width, int decimals) {
  PutNumber(s, v.x, width, decimals);
  Put(s, " ");
  PutNumber(s, v.y, width, decimals);
  Put(s, " ");
  PutNumber(s, v.z, width, decimals);
}

// Flushes and closes the file. False if any write or the close failed; the
// reason is left in s.error.
bool Close(Stream& s);

// Output streams: each buffers its text and writes it out in large blocks.
// A failed write is remembered, not lost: Close reports it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "run/vec3.h"

struct Stream {
  std::string name;  // the name the file was created under
  std::FILE* file = nullptr;
  std::vector<char> buffer;
  std::size_t used = 0;
  int error = 0;  // errno of the first failed write or close, 0 if none
};

// Creates (or empties) the file for writing. False if it cannot be created.
bool Create(Stream& s, const std::string& name);

void Put(Stream& s, std::string_view text);

// One number as printf("%*.*f") writes it, by the rules of PutFixed.
void PutNumber(Stream& s, float value, int width, int decimals);

// "x y z": the three numbers by PutNumber, one blank between them.
void PutVector(Stream& s, const Vec3& v, int width, int decimals);

// Writes out what is buffered.
void Flush(Stream& s);

// Flushes and closes the file. False if any write or the close failed; the
// reason is left in s.error.
bool Close(Stream& s);

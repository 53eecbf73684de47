// Number output: every number the program writes goes through here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/streams.h"
#include "run/vec3.h"

// Room one call of PutFixed may need: a sign, the 39 integer digits of the
// largest float, the point and the decimals, or the field width if wider.
inline constexpr std::size_t kNumberRoom = 64;

// Writes `value`, widened to double, as printf("%*.*f", width, decimals)
// would, except for two rules of this program's output:
//   - a value that prints as zero carries no minus sign ("0.0000", never
//     "-0.0000"), whether it is a negative zero or a tiny negative value;
//   - an exact decimal tie in the first digit not written is rounded away
//     from zero (0.125 with 2 decimals is "0.13").
// Infinities are "inf" / "-inf" and any NaN is "nan", right-aligned in the
// field like a number. The digits are exact: the value is correctly rounded.
// Needs 0 <= decimals <= 9 and 0 <= width <= 32; `out` must have kNumberRoom
// bytes free. Writes no terminating null; returns the end of what it wrote.
char* PutFixed(char* out, float value, int width, int decimals);

// One number into a stream, as printf("%*.*f") writes it, by the rules of
// PutFixed. Inline: it runs for every number written.
inline void PutNumber(Stream& s, float value, int width, int decimals) {
  if (s.size - s.used < kNumberRoom) Flush(s);
  char* start = s.buffer.get() + s.used;
  s.used += static_cast<std::size_t>(PutFixed(start, value, width, decimals) - start);
}

// Room one call of PutShortest or PutIndex may need.
inline constexpr std::size_t kShortestRoom = 24;

// Writes `value` with the fewest significant digits (at most nine) that read
// back, rounded to the nearest float, as exactly this float; of several such
// texts the one nearest the value, a tie going to the even last digit. Plain
// decimals unless the value is below 1e-4 or from 1e9 on, which are written
// d.ddde-N and d.ddeN ("0.5", "-2598.3257", "1500000", "1e-5", "3.4028235e38").
// A negative zero is "-0". Infinities are written as the largest float of
// their sign and NaN as "0", so that the text is always a number; callers
// that care warn about such values themselves. `out` must have
// kShortestRoom bytes free; writes no terminating null; returns the end.
char* PutShortest(char* out, float value);

// Writes `value` in decimal digits, as printf("%u") does.
char* PutIndex(char* out, std::uint32_t value);

// The texts of PutShortest and of PutFixed(out, value, 8, 4), for the
// numbers of a mesh's lists and corners, through a memo of the last texts
// this thread wrote: a scene's numbers mostly come again (the few
// directions of a box's faces, the columns of a grid), and a copy costs a
// fraction of the digits. Same room and same texts as the two above.
char* PutListNumber(char* out, float value);
char* PutCornerNumber(char* out, float value);

// "x y z": the three numbers by PutNumber, one blank between them.
inline void PutVector(Stream& s, const Vec3& v, int width, int decimals) {
  PutNumber(s, v.x, width, decimals);
  Put(s, " ");
  PutNumber(s, v.y, width, decimals);
  Put(s, " ");
  PutNumber(s, v.z, width, decimals);
}

// One number into a stream by PutCornerNumber, as PutNumber(s, value, 8, 4).
inline void PutCornerNumber(Stream& s, float value) {
  if (s.size - s.used < kNumberRoom) Flush(s);
  char* start = s.buffer.get() + s.used;
  s.used += static_cast<std::size_t>(PutCornerNumber(start, value) - start);
}

// "x y z" by PutCornerNumber: a corner's point or normal in the DKB text.
inline void PutCornerVector(Stream& s, const Vec3& v) {
  PutCornerNumber(s, v.x);
  Put(s, " ");
  PutCornerNumber(s, v.y);
  Put(s, " ");
  PutCornerNumber(s, v.z);
}

// One number into a stream by PutShortest.
inline void PutShortest(Stream& s, float value) {
  if (s.size - s.used < kShortestRoom) Flush(s);
  char* start = s.buffer.get() + s.used;
  s.used += static_cast<std::size_t>(PutShortest(start, value) - start);
}

// One index into a stream by PutIndex.
inline void PutIndex(Stream& s, std::uint32_t value) {
  if (s.size - s.used < kShortestRoom) Flush(s);
  char* start = s.buffer.get() + s.used;
  s.used += static_cast<std::size_t>(PutIndex(start, value) - start);
}

// "<x,y,z>" by PutShortest.
inline void PutShortestVector(Stream& s, const Vec3& v) {
  Put(s, "<");
  PutShortest(s, v.x);
  Put(s, ",");
  PutShortest(s, v.y);
  Put(s, ",");
  PutShortest(s, v.z);
  Put(s, ">");
}

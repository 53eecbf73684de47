// The white space and the digits of a line as bit masks, one bit a byte,
// found sixteen bytes at a time. The fused scans of vertex and face lines
// find every field's start and end in them with a shift and a count of
// trailing zeros, instead of walking the line a byte at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "reader/scan.h"

// Lines of 16 to 63 bytes: every load of sixteen bytes stays inside the
// line, and every position, the end included, is a bit of one word.
inline constexpr std::size_t kMaskedShortest = 16;
inline constexpr std::size_t kMaskedLongest = 63;

struct LineMasks {
  // Bit i stands for byte i. `white`: white space as C's isspace() takes
  // it, or past the line's end; `other`: anything but a decimal digit, or
  // past the end.
  std::uint64_t white;
  std::uint64_t other;
};

namespace line_masks_detail {
// The bits of the sixteen bytes at p: white space, digits.
inline void Chunk(const char* p, std::uint64_t& white, std::uint64_t& digit) {
#if defined(__SSE2__)
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // 9 to 13 (\t \n \v \f \r) are the bytes at most 4 above 9.
  const __m128i control = _mm_sub_epi8(c, _mm_set1_epi8(9));
  const __m128i in_control = _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(4)), control);
  const __m128i blank = _mm_cmpeq_epi8(c, _mm_set1_epi8(' '));
  const __m128i from_zero = _mm_sub_epi8(c, _mm_set1_epi8('0'));
  const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(from_zero, _mm_set1_epi8(9)), from_zero);
  white = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(in_control, blank)));
  digit = static_cast<std::uint32_t>(_mm_movemask_epi8(is_digit));
#else
  white = digit = 0;
  for (int i = 0; i < 16; ++i) {
    white |= std::uint64_t{IsWhite(p[i])} << i;
    digit |= std::uint64_t{IsDigit(p[i])} << i;
  }
#endif
}
}  // namespace line_masks_detail

// The masks of a line of kMaskedShortest to kMaskedLongest bytes, from four
// loads of sixteen bytes: the last ones are taken where they end with the
// line, overlapping those before them, so no byte past the line is read.
inline LineMasks MaskLine(std::string_view line) {
  const int size = static_cast<int>(line.size());
  std::uint64_t white = 0, digit = 0;
  for (int at = 0; at < 64; at += 16) {
    const int from = std::min(at, size - 16);
    std::uint64_t white_bits, digit_bits;
    line_masks_detail::Chunk(line.data() + from, white_bits, digit_bits);
    white |= white_bits << from;
    digit |= digit_bits << from;
  }
  const std::uint64_t past = ~std::uint64_t{0} << size;
  return LineMasks{white | past, ~digit};
}

// Whether a line of kMaskedShortest to kMaskedLongest bytes holds byte `c`,
// by the same four loads.
inline bool MaskedLineHolds(std::string_view line, char c) {
#if defined(__SSE2__)
  const int size = static_cast<int>(line.size());
  const __m128i wanted = _mm_set1_epi8(c);
  __m128i found = _mm_setzero_si128();
  for (int at = 0; at < 64; at += 16) {
    const auto* p = reinterpret_cast<const __m128i*>(line.data() + std::min(at, size - 16));
    found = _mm_or_si128(found, _mm_cmpeq_epi8(_mm_loadu_si128(p), wanted));
  }
  return _mm_movemask_epi8(found) != 0;
#else
  return line.find(c) != std::string_view::npos;
#endif
}

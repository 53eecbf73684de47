// libFuzzer target: the fuzzer's bytes, cut at the first NUL, are one input
// line; every line format must read it exactly as sscanf does, and the fused
// scans of vertex and face lines as the directives they stand in for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "scan_diff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(text, '\0', size);
  if (nul != nullptr) size = std::size_t(static_cast<const char*>(nul) - text);
  const std::string_view line(text, size);
  std::string diff = scandiff::CompareAll(line) + scandiff::CompareFused(line);
  if (!diff.empty()) {
    std::fputs(diff.c_str(), stderr);
    std::abort();
  }
  return 0;
}

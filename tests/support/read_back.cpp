#include "read_back.h"

std::string ReadBack(std::FILE* f) {
  std::string text;
  std::fflush(f);
  std::rewind(f);
  char block[4096];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  return text;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "";
  std::string text = ReadBack(f);
  std::fclose(f);
  return text;
}

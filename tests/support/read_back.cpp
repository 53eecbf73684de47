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

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, prefix.size(), prefix) == 0 && end - start >= prefix.size()) {
      found.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return found;
}

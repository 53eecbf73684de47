#include "run/streams.h"

#include <cerrno>
#include <cstring>

#include "writer/number.h"

namespace {
constexpr std::size_t kBufferSize = 1 << 20;

void Remember(Stream& s) {
  if (s.error == 0) s.error = errno != 0 ? errno : EIO;
}
}  // namespace

bool Create(Stream& s, const std::string& name) {
  s.name = name;
  s.file = std::fopen(name.c_str(), "wb");
  if (s.file == nullptr) return false;
  s.buffer.resize(kBufferSize);
  s.used = 0;
  s.error = 0;
  return true;
}

void Flush(Stream& s) {
  if (s.used == 0) return;
  errno = 0;
  if (std::fwrite(s.buffer.data(), 1, s.used, s.file) != s.used) Remember(s);
  s.used = 0;
}

void Put(Stream& s, std::string_view text) {
  if (s.buffer.size() - s.used < text.size()) {
    Flush(s);
    if (text.size() > s.buffer.size()) {  // a huge name: write it directly
      errno = 0;
      if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size()) Remember(s);
      return;
    }
  }
  std::memcpy(s.buffer.data() + s.used, text.data(), text.size());
  s.used += text.size();
}

void PutNumber(Stream& s, float value, int width, int decimals) {
  if (s.buffer.size() - s.used < kNumberRoom) Flush(s);
  char* start = s.buffer.data() + s.used;
  s.used += static_cast<std::size_t>(PutFixed(start, value, width, decimals) - start);
}

void PutVector(Stream& s, const Vec3& v, int width, int decimals) {
  PutNumber(s, v.x, width, decimals);
  Put(s, " ");
  PutNumber(s, v.y, width, decimals);
  Put(s, " ");
  PutNumber(s, v.z, width, decimals);
}

bool Close(Stream& s) {
  if (s.file == nullptr) return s.error == 0;
  Flush(s);
  errno = 0;
  if (std::fflush(s.file) != 0) Remember(s);
  errno = 0;
  if (std::fclose(s.file) != 0) Remember(s);
  s.file = nullptr;
  s.buffer = {};
  return s.error == 0;
}

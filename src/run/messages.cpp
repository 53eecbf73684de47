#include "run/messages.h"

#include <cstdarg>
#include <cstdio>

namespace {
void Finish(Run& run, const char* format, va_list args) {
  std::vfprintf(run.diag, format, args);
  std::fputc('\n', run.diag);
}
}  // namespace

void Warn(Run& run, long line, const char* format, ...) {
  std::fprintf(run.diag, "scenecvt: %s:%ld: warning: ", run.input_name.c_str(), line);
  va_list args;
  va_start(args, format);
  Finish(run, format, args);
  va_end(args);
}

void ErrorAt(Run& run, long line, const char* format, ...) {
  std::fprintf(run.diag, "scenecvt: %s:%ld: error: ", run.input_name.c_str(), line);
  va_list args;
  va_start(args, format);
  Finish(run, format, args);
  va_end(args);
}

void Error(Run& run, const char* file, const char* format, ...) {
  if (file != nullptr) {
    std::fprintf(run.diag, "scenecvt: %s: error: ", file);
  } else {
    std::fputs("scenecvt: error: ", run.diag);
  }
  va_list args;
  va_start(args, format);
  Finish(run, format, args);
  va_end(args);
}

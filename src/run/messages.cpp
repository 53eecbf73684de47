#include "run/messages.h"

#include <cstdarg>
#include <cstdio>

void Warn(Run& run, long line, const char* format, ...) {
  std::fprintf(run.diag, "scenecvt: %s:%ld: warning: ", run.input_name.c_str(), line);
  va_list args;
  va_start(args, format);
  std::vfprintf(run.diag, format, args);
  va_end(args);
  std::fputc('\n', run.diag);
}

void Error(Run& run, const char* file, const char* format, ...) {
  if (file != nullptr) {
    std::fprintf(run.diag, "scenecvt: %s: error: ", file);
  } else {
    std::fputs("scenecvt: error: ", run.diag);
  }
  va_list args;
  va_start(args, format);
  std::vfprintf(run.diag, format, args);
  va_end(args);
  std::fputc('\n', run.diag);
}

#include "run/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
// "scenecvt: INPUT:LINE: KIND: TEXT", or for a binary input
// "scenecvt: INPUT: byte OFFSET: KIND: TEXT".
void ReportAt(Run& run, long line, const char* kind, const char* format, va_list args) {
  if (run.offsets) {
    std::fprintf(run.diag, "scenecvt: %s: byte %ld: %s: ", run.input_name.c_str(), line, kind);
  } else {
    std::fprintf(run.diag, "scenecvt: %s:%ld: %s: ", run.input_name.c_str(), line, kind);
  }
  std::vfprintf(run.diag, format, args);
  std::fputc('\n', run.diag);
}

// Appends the text of `format` to `out`.
void Append(std::string& out, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  if (size <= 0) return;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(size) + 1);
  std::vsnprintf(out.data() + at, static_cast<std::size_t>(size) + 1, format, args);
  out.resize(at + static_cast<std::size_t>(size));
}

// The text that waits at most: past it (a long text of lines that each
// draw a warning) the warnings are written as they come, as memory would
// otherwise grow with the input.
constexpr std::size_t kHeldBytes = std::size_t{1} << 20;

// A warning that waits: `head` ("scenecvt: INPUT:LINE: warning: "), then
// the text.
void Hold(Run& run, const std::string& head, const char* format, va_list args) {
  run.held += head;
  Append(run.held, format, args);
  run.held += '\n';
  ++run.held_warnings;
  if (run.held.size() > kHeldBytes) ReleaseWarnings(run);
}
}  // namespace

void Say(Run& run, const char* format, ...) {
  if (run.quiet) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(run.console, format, args);
  va_end(args);
}

void Warn(Run& run, long line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (run.hold_warnings) {
    const std::string at =
        run.offsets ? ": byte " + std::to_string(line) : ":" + std::to_string(line);
    Hold(run, "scenecvt: " + run.input_name + at + ": warning: ", format, args);
  } else {
    ++run.warnings;
    ReportAt(run, line, "warning", format, args);
  }
  va_end(args);
}

void WarnAboutInput(Run& run, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (run.hold_warnings) {
    Hold(run, "scenecvt: " + run.input_name + ": warning: ", format, args);
  } else {
    ++run.warnings;
    std::fprintf(run.diag, "scenecvt: %s: warning: ", run.input_name.c_str());
    std::vfprintf(run.diag, format, args);
    std::fputc('\n', run.diag);
  }
  va_end(args);
}

void ReleaseWarnings(Run& run) {
  std::fputs(run.held.c_str(), run.diag);
  run.warnings += run.held_warnings;
  DropWarnings(run);
}

void DropWarnings(Run& run) {
  run.hold_warnings = false;
  run.held.clear();
  run.held.shrink_to_fit();
  run.held_warnings = 0;
}

void ErrorAt(Run& run, long line, const char* format, ...) {
  ReleaseWarnings(run);
  va_list args;
  va_start(args, format);
  ReportAt(run, line, "error", format, args);
  va_end(args);
}

void WarnFile(Run& run, const char* file, const char* format, ...) {
  ++run.warnings;
  std::fprintf(run.diag, "scenecvt: %s: warning: ", file);
  va_list args;
  va_start(args, format);
  std::vfprintf(run.diag, format, args);
  va_end(args);
  std::fputc('\n', run.diag);
}

void Error(Run& run, const char* file, const char* format, ...) {
  ReleaseWarnings(run);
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

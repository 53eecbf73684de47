// The run: its settings, its file names and its four streams.
#pragma once

#include <cstdio>
#include <string>

#include "run/streams.h"

#ifndef SCENECVT_DEBUG_TRACE
#define SCENECVT_DEBUG_TRACE 0
#endif

// Fixed when the program is built: the text dump is always written, and the
// trace of the normal computation is off unless the build asks for it.
inline constexpr bool kTxt = true;
inline constexpr bool kDebug = SCENECVT_DEBUG_TRACE != 0;

struct Run {
  bool internal = false;  // material declarations go into the main output
  bool txt = kTxt;        // the .txt dump is written
  bool debug = kDebug;    // Process traces its stages on the console

  std::string input_name;  // the .asc as opened
  std::FILE* in = nullptr;
  Stream out;     // .dat
  Stream ext;     // .inc, unless internal
  Stream txtdkb;  // .txt, when txt

  std::FILE* console = stdout;  // the program's own console text
  std::FILE* diag = stderr;     // warnings and errors added to it
};

// Diagnostics that the program adds to its console text. They go to the
// run's diag stream (stderr), so that stdout stays exactly the console text
// users and scripts know.
#pragma once

#include "run/run.h"

// The program's own console text, unless the run is quiet. Console lines
// that report a failure are not console text: they are printed always.
void Say(Run& run, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "scenecvt: INPUT:LINE: warning: TEXT" about input line `line` (counted
// from 1) of the input file; of a binary input, "scenecvt: INPUT: byte
// OFFSET: warning: TEXT", `line` being the offset. Each warning counts in
// run.warnings; while run.hold_warnings is set it waits instead, and so do
// those about the input as a whole.
void Warn(Run& run, long line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// "scenecvt: INPUT: warning: TEXT" about the input as a whole. Counts as
// Warn does, and so does WarnFile.
void WarnAboutInput(Run& run, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "scenecvt: INPUT:LINE: error: TEXT" about input line `line`.
void ErrorAt(Run& run, long line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// "scenecvt: FILE: warning: TEXT" about a file as a whole.
void WarnFile(Run& run, const char* file, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// "scenecvt: FILE: error: TEXT", or "scenecvt: error: TEXT" when file is
// null. An error, with ErrorAt's, first writes the warnings that wait, so
// that the messages keep their order.
void Error(Run& run, const char* file, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The warnings that wait: written and counted, and from now on none waits.
void ReleaseWarnings(Run& run);

// The warnings that wait are forgotten, and from now on none waits.
void DropWarnings(Run& run);

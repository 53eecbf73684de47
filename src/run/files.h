// Opening the run's input and creating its outputs, with the console lines
// that name a file that cannot be opened or created; closing them all.
#pragma once

#include "run/names.h"
#include "run/run.h"

// Opens the input under its name as the command line completed it. False,
// after "Cannot open input file NAME!" and the system's reason, if it cannot.
bool OpenInput(Run& run, const CommandLine& cl);

// Creates the outputs the run needs (.dat; .inc unless internal; .txt when
// txt), in that order. Refuses, creating nothing, names that would destroy
// data: an output that is the input, or two outputs that are one file.
// False after the console line of the first failure and its reason; the
// input is closed then, and the outputs created before stay as they are.
bool CreateOutputs(Run& run, const CommandLine& cl);

// Closes the input and the outputs, in that order, reporting a failed write
// or close of an output. False if any output failed.
bool CloseFiles(Run& run);

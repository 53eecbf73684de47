// Opening the run's input and creating its outputs, with the console lines
// that name a file that cannot be opened or created; closing them all.
#pragma once

#include <vector>

#include "run/names.h"
#include "run/run.h"

// Opens the input under its name as the command line completed it; where
// ".asc" was added and no such file exists, under the name with ".ASC" (or
// the extension in any other case) that the folder holds. run.input_name is
// the name opened. False, after "Cannot open input file NAME!" and the
// system's reason (with a hint where a name differs only in case, or where
// the input looks like an option), if it cannot.
bool OpenInput(Run& run, const CommandLine& cl);

// Creates the outputs the run needs (.dat; .inc unless internal; .txt when
// txt), in that order. Refuses, creating nothing, names that would destroy
// data: an output that is the input, an output that is an existing 3D Studio
// scene (a name ending in .asc), or two outputs that are one file. Warns
// before it creates a .dat, .pov or include output that holds this program's
// text in the other format.
// False after the console line of the first failure and its reason; the
// input is closed then, and the outputs created before stay as they are.
bool CreateOutputs(Run& run, const CommandLine& cl);

// Before a batch creates anything, the outputs of all its runs: refuses,
// with an error, one that is an existing 3D Studio scene (under its own name
// or through a link) or that is the file another run reads (by identity,
// through links of any kind), which the earlier of the two runs would
// overwrite before the later one reads it. A run's own input is its own
// check's (CreateOutputs). False after the error.
bool BatchIsSafe(Run& run, const std::vector<CommandLine>& runs);

// True if `name` is an existing folder (or a link to one).
bool IsFolder(const std::string& name);

// Creates the folder `name` and any folders above it that are missing; true
// if it is a folder then. False after an error naming it.
bool MakeFolder(Run& run, const std::string& name);

// Closes the input and the outputs, in that order, reporting a failed write
// or close of an output. False if any output failed.
bool CloseFiles(Run& run);

// The file `name` (its last component: a DOS path's folders are not kept)
// in the folder of `beside`, in any case: its path, or "" if it is not
// there.
std::string FindBeside(const std::string& beside, const std::string& name);

// `path` as a file in the folder of `from` names it: relative where it can
// be, so that the outputs render from their own folder.
std::string PathFrom(const std::string& from, const std::string& path);

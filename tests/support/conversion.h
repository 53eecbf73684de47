// Runs a whole conversion inside a test, through the program's own driver:
// the input from a string, the three outputs created (with the program's
// name checks) in a temporary directory, the console and the warnings into
// strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "run/run.h"

struct Converted {
  std::string header;         // the lines that begin the main output: INCLUDE lines (DKB), or
                              // #version, global_settings and #include (POV-Ray)
  std::string dat, inc, txt;  // what each output holds at the end; dat after the header
  std::string console;        // the program's console text, after the file report
  std::string diag;           // warnings and errors
  int status = 0;             // the exit status the run would end with
};

struct Settings {
  Format format = kDkb;  // kPov: the main output is scene.pov
  bool internal = false;
  bool render_ready = false;
  bool txt = true;
  bool debug = false;
  std::size_t buffer = 0;                  // the outputs' buffer size; 0 for the program's own
  std::size_t memory_limit = SIZE_MAX;     // the bytes one mesh's arrays may take
  std::int64_t txt_thread_faces = -1;      // the meshes whose .txt has a thread; -1: the program's
  std::size_t txt_batch_bytes = SIZE_MAX;  // the bytes of a batch of queued text dumps; SIZE_MAX:
                                           // the program's
  std::int64_t chunk_items = 0;            // the items of a chunk of a list on two threads; 0: the
                                           // program's
  std::string camera{};                    // --camera: a name, "auto", or empty for the first
  bool frame_given = false;                // --frame N
  double frame = 0.0;
  bool animation = false;             // --animation
  std::int64_t animation_frames = 0;  // the most frames it writes; 0: the program's
};

// Files written beside the input before a run (the images materials name):
// each a name and its bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

// Converts `input` as the program converts an input named scene.asc, from
// the header of the main output to the closing of the files.
Converted ConvertText(const std::string& input, Settings settings = {});

// Converts `bytes` as the program's driver converts an input file named
// `name`: its first bytes say which reader reads it, and a binary 3D Studio
// file is always converted render-ready. The run takes the input by its
// path in a temporary directory, so that it finds the files beside it;
// every text returned names the files without that directory, as a run in
// their own folder would.
Converted ConvertBytes(const std::string& bytes, Settings settings = {},
                       const std::string& name = "scene.3ds", const Files& beside = {});

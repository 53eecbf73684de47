// The run: its settings, its streams, and how it has ended so far.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The language of the scene output.
enum Format { kDkb, kPov };

struct Run {
  bool internal = false;      // material declarations go into the main output
  bool render_ready = false;  // --render-ready: real exports made to render as they were meant
  Format format = kDkb;
  bool quiet = false;        // no console text but errors
  bool frame_given = false;  // --frame N, below
  bool animation = false;    // --animation, below
  // Render-ready: the camera to look through (--camera): a name of the
  // input's, "auto" for the one the program frames the scene with, or empty
  // for the input's first.
  std::string camera;
  // --frame N: the keyframer's frame a binary scene is written at (frame 0
  // without it). --animation: the POV-Ray output renders every frame of the
  // keyframer's range, at most animation_frames of them (tests set fewer).
  double frame = 0.0;
  std::int64_t animation_frames = 100000;
  bool txt = kTxt;      // the .txt dump is written
  bool debug = kDebug;  // Process traces its stages on the console

  std::string input_name;  // the input as opened
  // The input is a binary 3D Studio file: messages name byte offsets where
  // they name lines of an ASCII scene.
  bool offsets = false;
  std::FILE* in = nullptr;
  std::string head;  // the first bytes of `in`, read to tell what kind of file it is
  Stream out;        // .dat, the DKB scene
  Stream ext;        // .inc, the "external" material declarations, unless internal
  Stream txtdkb;     // .txt, the text dump of the DKB triangles, when txt

  std::FILE* console = stdout;  // the program's own console text
  std::FILE* diag = stderr;     // warnings and errors added to it

  // The bytes one mesh's arrays may take together; a mesh header that needs
  // more fails as exhausted memory would. Tests set it to run those failures.
  std::size_t memory_limit = SIZE_MAX;
  // A mesh of at least this many faces has its text dump written on a thread
  // of its own, beside the scene text. Tests set it to 1 to run that way on
  // every mesh.
  std::int64_t txt_thread_faces = 100000;
  // The text dumps of the smaller meshes go to a thread of their own in
  // batches of this many bytes (see writer/txt_queue.h); 0 writes each in
  // place. Tests set 1, so that each dump is a batch.
  std::size_t txt_batch_bytes = std::size_t{1} << 18;
  // The items of each chunk of a long list of a mesh's text, which two
  // threads put (see writer/chunks.h); 0 for the writer's own sizes. Tests
  // set a few, so that every mesh runs that way.
  std::int64_t chunk_items = 0;
  // Not 0 once the run has failed for good (Abort): the exit status. The line
  // loop stops, and the closing steps that still make sense run.
  int status = 0;

  // While set, warnings about the input wait in `held` (the lines before the
  // first line of a scene: an input without one, such as a README given by
  // mistake, gets only the warning that says so; see run/messages.h), up to
  // 1 MiB of their text.
  bool hold_warnings = false;
  std::string held;        // the waiting warnings' text
  long held_warnings = 0;  // how many are waiting

  // What the run has done, for the summary of a conversion of several scenes.
  long objects = 0;            // named objects read
  std::int64_t triangles = 0;  // faces of the meshes written
  long warnings = 0;           // warnings given
};

#include "reader/convert.h"

#include <cstring>
#include <new>

#include "reader/loop.h"
#include "run/files.h"
#include "run/messages.h"
#include "writer/output.h"
#include "writer/txt_queue.h"

int Convert(Run& run, const MaterialLibrary* library) {
  Scene scene;  // its bounding box starts empty
  if (run.render_ready) scene.materials.library = library;
  TxtQueue dumps;
  StartQueue(dumps, run);
  scene.txt_queue = &dumps;
  ReadEnd end;
  if (run.frame_given || run.animation) {
    WarnAboutInput(run, "an ASCII scene has no keyframer, so it has no frames: %s writes the scene",
                   run.animation ? "--animation" : "--frame");
  }
  WriteStart(run);
  try {
    end = ReadScene(run, scene);
    // A read error ends the input as its end does: the outputs are finished.
    if (run.status == 0) WriteEnd(run, scene.materials);
  } catch (const std::bad_alloc&) {
    // A name or a table too large for the memory there. The unwinding has
    // freed it, so the outputs can still be closed with what they hold.
    ErrorAt(run, scene.line, "out of memory");
    run.status = 1;
  }
  // The dumps still queued are written before the files close, also after
  // an abort or a failure.
  try {
    DrainDumps(dumps);
  } catch (const std::bad_alloc&) {
    if (run.status == 0) ErrorAt(run, scene.line, "out of memory");
    run.status = 1;
  }
  if (!CloseFiles(run) && run.status == 0) run.status = 1;
  if (end.error != 0) {
    ErrorAt(run, end.line, "read failed: %s", std::strerror(end.error));
    if (run.status == 0) run.status = 1;
  }
  return run.status;
}

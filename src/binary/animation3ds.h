// --animation: the whole animation of a binary 3D Studio file, for POV-Ray.
#pragma once

#include "binary/chunks.h"
#include "binary/editor.h"
#include "binary/keyframer.h"
#include "run/run.h"
#include "scene/scene.h"

// Writes the scene as one animation of the keyframer's frames (at most
// run.animation_frames of them; a file without a keyframer has only frame
// 0, the editor's scene): each mesh that a placement uses, declared once in
// its own axes; then at each frame where each placement stands (none where
// a hide track hides it), the lights and the camera --camera chooses, as
// the still of that frame has them. The program's own camera frames the
// scene as it stands at the first frame and stands still; lights the
// program adds follow the camera. The console gives POV-Ray's command line.
void WriteAnimatedScene(Run& run, Source& src, Scene& scene, const Editor& editor,
                        const Keyframer& kf);

// --animation: the POV-Ray text that places the declared meshes, the lights
// and the camera at each frame, chosen by POV-Ray's frame_number.
#pragma once

#include <string_view>

#include "run/run.h"
#include "scene/animation.h"
#include "scene/scene.h"

// "#declare ID =", before the mesh2 of a mesh in its own axes.
void WritePovDeclaration(Run& run, std::string_view identifier);

// At the end of the scene: how to render it; what stands still in every
// frame, once; then for each placement, light or camera that moves a
// #switch on frame_number (held to the range, so that a frame outside it
// shows the nearest end) with its text at each frame, runs of frames alike
// sharing one #range.
void WritePovAnimation(Run& run, const Scene& scene, const Animation& a);

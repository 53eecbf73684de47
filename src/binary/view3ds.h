// The lights and cameras of a binary 3D Studio file as the scene keeps them
// (scene.h), from where the keyframer puts them at a frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "binary/editor.h"
#include "binary/place3ds.h"
#include "run/run.h"
#include "scene/scene.h"

// An object's name as the ASCII export writes it, in quotes: so the two
// readers give the comment lines, the messages and the text dump the same
// names.
std::string ObjectName(const std::string& name);

// The light at its placement: its colour times its multiplier, a spotlight
// whose cone cannot be made one that lights every way (`bad_cone` says so),
// a hotspot no wider than its falloff.
LightSource LightOf(const EditorLight& l, const LightPlacement& p, bool& bad_cone);

// The camera at its placement. A field of view track that says what the
// lens says is the lens; one that animates it gives the lens of its angle.
// A lens that cannot be gives 3D Studio's own (`bad_lens` says so).
Viewpoint ViewpointOf(const EditorCamera& c, const CameraPlacement& p, bool& bad_lens);

// The lens of the camera at its placement, as its field of view gives it.
float LensOf(const EditorCamera& c, const CameraPlacement& p);

// Keeps the lights and the cameras of the placements in the scene, with
// the console's lines and the warnings about them; KeepLights returns the
// editor's lights it kept.
std::vector<std::size_t> KeepLights(Run& run, Scene& scene, const Editor& editor,
                                    const Placements& placed);
void KeepCameras(Run& run, Scene& scene, const Editor& editor, const Placements& placed);

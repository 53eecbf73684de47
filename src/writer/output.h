// What a reader calls to have the scene written, whatever the output format:
// each function writes its fragment in the run's format (scene_text.h for
// DKB, pov_text.h and pov_mesh.h for POV-Ray), reading the scene without
// changing it.
#pragma once

#include <string_view>

#include "run/run.h"
#include "scene/animation.h"
#include "scene/scene.h"

// The header of the main output.
void WriteStart(Run& run);

// The comment line of a named object.
void WriteComment(Run& run, std::string_view name);

// A complete mesh (process.h): in render-ready mode under the comment line
// of its object; in internal mode after the declarations of the materials
// from scene.materials.listed on. The caller then counts those as listed
// (EndMesh, scene/mesh.h).
void WriteMesh(Run& run, const Scene& scene, MeshNormals& normals);

// Render-ready, at the end of the scene: its lights, then its camera, where
// it has one.
void WriteView(Run& run, const Scene& scene, bool viewed);

// --animation, POV-Ray only (DKB has no animation; the readers write one
// only for POV-Ray): a complete mesh in its own axes, with a face to write,
// declared as `identifier` under the comment line of its object, for
// WriteAnimation to place at each frame.
void WriteMeshDeclaration(Run& run, const Scene& scene, MeshNormals& normals,
                          std::string_view identifier);

// --animation, in place of WriteView: at each frame, where the declared
// meshes stand, the lights and the camera (pov_anim.h).
void WriteAnimation(Run& run, const Scene& scene, const Animation& a);

// The end of the main output: the final listing of the materials, and their
// declarations in the include output unless internal mode.
void WriteEnd(Run& run, const Materials& m);

// The POV-Ray 3.7 text around the meshes: the header, the cameras, lights and
// named objects, the material declarations and the final listing. Each
// function writes exactly its fragment to the main output (or, for the
// declarations, to the include output).
#pragma once

#include <cstdint>
#include <string_view>

#include "run/run.h"
#include "scene/scene.h"

// "#version 3.7;", the global settings and, unless internal mode, the
// #include of the include output by its file name alone: POV-Ray looks for
// it in the folder it renders from.
void WritePovHeader(Run& run);

// A whole camera block: at its location, looking at its target, with the
// field of view of its lens, or without `lens` (the default mode's ASCII
// camera, where the DKB output writes a VIEW_POINT that ignores the lens)
// that of that VIEW_POINT; +y is up in the picture where it looks (nearly)
// straight down or up, +z otherwise. In render-ready mode under the
// comment line of its name.
void WritePovCamera(Run& run, const Viewpoint& v, bool lens);
// The same into `out`.
void PutPovCamera(const Run& run, Stream& out, const Viewpoint& v, bool lens);

// The default mode: the camera block written at offset `at` of the main
// output, `size` bytes, becomes a comment line and blanks of the same size,
// as a later camera replaces it: POV-Ray looks through one camera, and warns
// of every other. False, changing nothing, where the main output cannot be
// rewritten (it is no regular file).
bool BlankPovCamera(Run& run, std::uint64_t at, std::uint64_t size);

// A whole light source in its colour; with `sphere`, a sphere of radius 1 in
// that colour where it stands, as the DKB output has. In render-ready mode
// under the comment line of its name.
void WritePovLight(Run& run, const LightSource& light, bool sphere);
// The same into `out`.
void PutPovLight(const Run& run, Stream& out, const LightSource& light, bool sphere);

// Render-ready: the colour of what no ray meets.
void WritePovBackground(Run& run, const Vec3& colour);

// A named object line: the comment line "// name".
void WritePovObjectComment(Run& run, std::string_view name);
// The same into `out`.
void PutPovComment(Stream& out, std::string_view name);

// Internal mode, before each written mesh: the "New materials" comment and
// the declarations of the slots from m.listed on.
void WritePovNewMaterials(Run& run, const Materials& m);

// End of the run: the closing comment of the main output and every
// material, declared in the include output or, in internal mode, listed in
// comments.
void WritePovFinalListing(Run& run, const Materials& m);

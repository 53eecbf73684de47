// The text dump: each mesh's name line, then the corner points of all its
// triangles on one line, every number followed by one blank.
#pragma once

#include <string_view>

#include "reader/scene.h"
#include "run/run.h"

// Txt_Out, the text output: one mesh's share of the dump, under the name of
// the current named object.
void Txt_Out(Run& run, const Mesh& mesh, std::string_view object);

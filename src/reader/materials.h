// The material catalogue (its table is Materials, in scene.h): registering
// the name of each face, and the declarations of the new names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/scene.h"
#include "run/run.h"

// A material name holds at most this many characters.
inline constexpr std::size_t kNameSize = 17;

// Makes the name from a face line's material text: at most 17 characters,
// a line end ends it, a blank becomes "_", everything else stays. `name`
// must hold 17 characters; returns the name's length.
std::size_t MaterialName(std::string_view mtl, char* name);

// Finds or adds the name made from `mtl`; returns its slot. A name new to
// the run that the DKB renderer would reject, and the name that takes the
// table past what DKB can declare, get a warning about input line `line`.
std::int32_t RegisterMaterial(Run& run, long line, Materials& m, std::string_view mtl);

// Internal mode, before each written mesh: has the names registered since
// the last written mesh declared in the main output.
void NewMaterials(Run& run, Materials& m);

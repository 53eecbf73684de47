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

// Finds or adds the name made from `mtl`; returns its slot. For the DKB
// output, a name new to the run that the DKB renderer would reject, and the
// name that takes the table past what DKB can declare, get a warning about
// input line `line`; for the POV-Ray output, a new name gets its identifier.
std::int32_t RegisterMaterial(Run& run, long line, Materials& m, std::string_view mtl);

// Internal mode, before each written mesh: has the names registered since
// the last written mesh declared in the main output.
void NewMaterials(Run& run, Materials& m);

// Render-ready: finds or adds the material of a Material: line's `name`;
// returns its slot. An empty name is the default material. A new name gets
// its DKB identifier and its colour, and the name that takes the table past
// what DKB can declare gets a warning about input line `line`.
std::int32_t RegisterNamedMaterial(Run& run, long line, Materials& m, std::string_view name);

// Render-ready: the slot of the default material, which the faces without a
// Material: line share; added the first time a face needs it.
std::int32_t DefaultMaterial(Run& run, long line, Materials& m);

// Render-ready: the identifier of the default material, when it is free.
inline constexpr std::string_view kDefaultMaterial = "Default";

// Render-ready: the colour a material name gives. Names of the form
// rRRRgGGGbBBBaA (each of R, G, B from 0 to 255, as "r137g120b0a1"), which
// some exporters give their materials, name their colour; every other
// material is white.
Vec3 ColourOfName(std::string_view name);

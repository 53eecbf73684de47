// What POV-Ray 3.7 takes as an identifier, and the identifiers that the
// POV-Ray output gives the scene's material names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// POV-Ray's documented limit of an identifier's length.
inline constexpr std::size_t kPovNameMax = 40;

// True for POV-Ray 3.7's keywords (all lower case) and for the identifiers it
// declares itself (image_width, clock_delta, ...): a scene that declares one
// of them fails to parse, or breaks what it stands for.
bool IsPovReservedWord(std::string_view word);

// A POV-Ray identifier for the material name `name`, none of `taken`, which
// it then joins. Readable and one to one: the letters, digits and "_" of the
// name stay, every other byte becomes "_", a leading digit gets a "_" in
// front, an empty name is "Unnamed"; at most kPovNameMax characters. Where
// that gives a reserved word or a taken identifier, "_2", "_3", ... follows
// (the name cut to leave room for it): the first that is free. `next` is
// where the search for a free one goes on, kept with `taken` for the run.
std::string PovIdentifier(std::string_view name, std::unordered_set<std::string>& taken,
                          std::unordered_map<std::string, unsigned long>& next);

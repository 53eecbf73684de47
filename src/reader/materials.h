// The material catalogue: every distinct material name of the run, in the
// order of first appearance, and its texture declarations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Run;

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Materials {
  std::vector<std::string> material;  // the table: a name's slot is its index
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> slots;
  std::size_t listed = 0;  // internal mode: slots declared in the main output
  // The slots of the last names registered, the latest first: faces repeat
  // a few names (a mesh's edge flags make most of them), and comparing with
  // these is cheaper than hashing. -1 where no name is yet.
  std::int32_t recent[4] = {-1, -1, -1, -1};
};

// Makes the name from a face line's material text: at most 17 characters,
// a line end ends it, a blank becomes "_", everything else stays. `name`
// must hold 17 characters; returns the name's length.
std::size_t MaterialName(std::string_view mtl, char* name);

// Finds or adds the name made from `mtl`; returns its slot. A name new to
// the run that the DKB renderer would reject, and the name that takes the
// table past what DKB can declare, get a warning about input line `line`.
std::int32_t RegisterMaterial(Run& run, long line, Materials& m, std::string_view mtl);

// Internal mode, before each completed mesh: declares in the main output the
// names registered since the last completion.
void NewMaterials(Run& run, Materials& m);

// End of the run: the closing comment of the main output and every name,
// declared in the include output or, in internal mode, listed in comments.
void FinalListing(Run& run, const Materials& m);

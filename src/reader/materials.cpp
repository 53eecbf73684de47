#include "reader/materials.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "run/messages.h"
#include "scene/catalogue.h"
#include "scene/dkb_names.h"
#include "scene/pov_names.h"

namespace {

// Real exports name their materials after the edge flags of their face
// lines ("BC:1_CA:0"), which DKB refuses: the way out is the mode that reads
// their Material: lines and makes identifiers of them.
constexpr char kRejects[] =
    "the renderer will reject the scene (--render-ready writes a scene it renders)";

// A name stands twice in the DKB output: after DECLARE (in the include output,
// or in the main output in internal mode) and in the TEXTURE of every triangle
// that uses it. The parser rejects both for the same reasons, so one warning
// per name covers both.
void CheckMaterialName(Run& run, long line, std::string_view name) {
  const DkbCheck check = CheckDkbName(name);
  const std::string q = Quoted(name);
  switch (check.verdict) {
    case kDkbIdentifier:
    case kDkbTooLong:  // cannot be: a material name holds at most 17 characters
      return;
    case kDkbEmpty:
      Warn(run, line, "material name \"\" is empty, but DKB needs an identifier; %s", kRejects);
      return;
    case kDkbBadCharacter:
      Warn(run, line, "material name %s %s %s, but a DKB identifier %s; %s", q.c_str(),
           check.at == 0 ? "starts with" : "holds", Quoted(name.substr(check.at, 1)).c_str(),
           check.at == 0 ? "starts with a letter or \"_\""
                         : "holds nothing but letters, digits and \"_\"",
           kRejects);
      return;
    case kDkbReservedWord:
      Warn(run, line, "material name %s is a reserved word of DKB; %s", q.c_str(), kRejects);
      return;
    case kDkbStandardName:
      Warn(run, line,
           "material name %s is a standard name of colors.dat/shapes.dat/textures.dat: the "
           "renderer rejects it or replaces the standard one (--render-ready writes a scene it "
           "renders)",
           q.c_str());
      return;
  }
}
}  // namespace

std::size_t MaterialName(std::string_view mtl, char* name) {
  std::size_t n = 0;
  for (; n < mtl.size() && n < kNameSize; ++n) {
    char c = mtl[n];
    if (c == '\n') break;
    name[n] = c == ' ' ? '_' : c;
  }
  return n;
}

namespace {
// The first 17 characters of a face's material text, all a name is made
// from; zeros after them, which the text cannot hold (a NUL ends a line).
Materials::RecentText TextOf(std::string_view mtl) {
  Materials::RecentText t;
  if (!mtl.empty()) std::memcpy(t.text, mtl.data(), std::min(mtl.size(), kNameSize));
  return t;
}

// The slot of a known name, or of a name added now, for `mtl`.
std::int32_t NameSlot(Run& run, long line, Materials& m, std::string_view mtl) {
  char buffer[kNameSize];
  std::string_view name(buffer, MaterialName(mtl, buffer));
  std::int32_t slot = FindMaterial(m, name);
  if (slot >= 0) return slot;
  slot = AddMaterial(m, name, true);
  // Only here, once per new name: a face with a known name costs nothing.
  switch (run.format) {
    case kDkb:
      CheckMaterialName(run, line, name);
      if (m.material.size() == kDkbOwnDeclarations + 1) {
        Warn(run, line,
             "material name %s is the scene's %zuth: DKB declares at most %zu beside the names of "
             "its standard include files; %s",
             Quoted(name).c_str(), m.material.size(), kDkbOwnDeclarations, kRejects);
      }
      break;
    case kPov:  // any name: the identifier is made for it
      m.pov_identifier.push_back(PovIdentifier(name, m.pov_taken, m.pov_next_suffix));
      m.pov_map_identifier.emplace_back();
      break;
  }
  return slot;
}

}  // namespace

std::int32_t RegisterMaterial(Run& run, long line, Materials& m, std::string_view mtl) {
  Materials::RecentText t = TextOf(mtl);
  for (const Materials::RecentText& r : m.recent_text) {
    if (std::memcmp(r.text, t.text, sizeof t.text) == 0 && r.slot >= 0) return r.slot;
  }
  t.slot = NameSlot(run, line, m, mtl);
  for (std::size_t i = std::size(m.recent_text) - 1; i > 0; --i) {
    m.recent_text[i] = m.recent_text[i - 1];
  }
  m.recent_text[0] = t;
  return t.slot;
}

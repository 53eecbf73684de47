#include "reader/materials.h"

#include "reader/dkb_names.h"
#include "run/messages.h"
#include "writer/scene_text.h"

namespace {

constexpr char kRejects[] = "the renderer will reject the scene";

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
           "renderer rejects it or replaces the standard one",
           q.c_str());
      return;
  }
}

// Puts `slot` at the front of the recent slots, the others moving back.
void MakeRecent(Materials& m, std::int32_t slot) {
  std::size_t i = 0;
  while (i + 1 < std::size(m.recent) && m.recent[i] != slot) ++i;
  for (; i > 0; --i) m.recent[i] = m.recent[i - 1];
  m.recent[0] = slot;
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

std::int32_t RegisterMaterial(Run& run, long line, Materials& m, std::string_view mtl) {
  char buffer[kNameSize];
  std::string_view name(buffer, MaterialName(mtl, buffer));
  for (std::int32_t slot : m.recent) {
    if (slot >= 0 && m.material[static_cast<std::size_t>(slot)] == name) {
      if (slot != m.recent[0]) MakeRecent(m, slot);
      return slot;
    }
  }
  std::int32_t slot;
  auto found = m.slots.find(name);
  if (found != m.slots.end()) {
    slot = found->second;
  } else {
    slot = static_cast<std::int32_t>(m.material.size());
    m.material.emplace_back(name);
    m.slots.emplace(m.material.back(), slot);
    // Only here, once per new name: a face with a known name costs nothing.
    CheckMaterialName(run, line, name);
    if (m.material.size() == kDkbOwnDeclarations + 1) {
      Warn(run, line,
           "material name %s is the scene's %zuth: DKB declares at most %zu beside the names of "
           "its standard include files; %s",
           Quoted(name).c_str(), m.material.size(), kDkbOwnDeclarations, kRejects);
    }
  }
  MakeRecent(m, slot);
  return slot;
}

void NewMaterials(Run& run, Materials& m) {
  WriteNewMaterials(run, m);
  m.listed = m.material.size();
}

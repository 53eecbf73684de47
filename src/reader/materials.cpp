#include "reader/materials.h"

#include <algorithm>
#include <cstring>

#include "reader/dkb_names.h"
#include "reader/pov_names.h"
#include "run/messages.h"
#include "writer/pov_text.h"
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

namespace {
// The slot of a known name, made the most recent; -1 for a new one.
std::int32_t Find(Materials& m, std::string_view name) {
  for (std::int32_t slot : m.recent) {
    if (slot >= 0 && m.material[static_cast<std::size_t>(slot)] == name) {
      if (slot != m.recent[0]) MakeRecent(m, slot);
      return slot;
    }
  }
  auto found = m.slots.find(name);
  if (found == m.slots.end()) return -1;
  MakeRecent(m, found->second);
  return found->second;
}

// A new slot for `name`, the most recent; in the name lookup unless it is
// the default material's.
std::int32_t Add(Materials& m, std::string_view name, bool named) {
  const auto slot = static_cast<std::int32_t>(m.material.size());
  m.material.emplace_back(name);
  if (named) m.slots.emplace(m.material.back(), slot);
  MakeRecent(m, slot);
  return slot;
}

// Render-ready: the identifier and the colour of the newest slot, and the
// warning when it is the first that DKB cannot declare.
void Describe(Run& run, long line, Materials& m, std::string_view identifier_stem) {
  m.colour.push_back(ColourOfName(m.material.back()));
  if (run.format == kPov) {  // any number of declarations
    m.pov_identifier.push_back(PovIdentifier(identifier_stem, m.pov_taken));
    return;
  }
  m.identifier.push_back(MakeIdentifier(identifier_stem, m.taken, m.next_suffix));
  m.taken.insert(m.identifier.back());
  if (m.material.size() == kDkbOwnDeclarations + 1) {
    const std::string& name = m.material.back();
    Warn(run, line,
         "%s%s is the scene's %zuth material: DKB declares at most %zu beside the names of its "
         "standard include files, so this material and every later one are written out in full "
         "at each triangle that uses it",
         name.empty() ? "the default material" : "material ",
         name.empty() ? "" : Quoted(name).c_str(), m.material.size(), kDkbOwnDeclarations);
  }
}

// "rRRRgGGGbBBB": three components, each 0 to 255, one after the other.
bool TakeComponent(std::string_view& text, char letter, float& value) {
  if (text.empty() || text[0] != letter) return false;
  std::size_t n = 1;
  int v = 0;
  while (n < text.size() && n <= 3 && text[n] >= '0' && text[n] <= '9') {
    v = v * 10 + (text[n] - '0');
    ++n;
  }
  if (n == 1 || v > 255) return false;
  value = static_cast<float>(v) / 255.0f;
  text.remove_prefix(n);
  return true;
}
}  // namespace

Vec3 ColourOfName(std::string_view name) {
  Vec3 c{1, 1, 1};
  std::string_view rest = name;
  Vec3 read{0, 0, 0};
  if (!TakeComponent(rest, 'r', read.x) || !TakeComponent(rest, 'g', read.y) ||
      !TakeComponent(rest, 'b', read.z) || rest.size() < 2 || rest[0] != 'a') {
    return c;
  }
  for (char d : rest.substr(1)) {
    if (d < '0' || d > '9') return c;
  }
  return read;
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
  std::int32_t slot = Find(m, name);
  if (slot >= 0) return slot;
  slot = Add(m, name, true);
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
      m.pov_identifier.push_back(PovIdentifier(name, m.pov_taken));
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

std::int32_t RegisterNamedMaterial(Run& run, long line, Materials& m, std::string_view name) {
  if (name.empty()) return DefaultMaterial(run, line, m);
  std::int32_t slot = Find(m, name);
  if (slot >= 0) return slot;
  slot = Add(m, name, true);
  Describe(run, line, m, name);
  return slot;
}

std::int32_t DefaultMaterial(Run& run, long line, Materials& m) {
  if (m.default_slot < 0) {
    m.default_slot = Add(m, "", false);
    Describe(run, line, m, kDefaultMaterial);
  }
  return m.default_slot;
}

void NewMaterials(Run& run, Materials& m) {
  switch (run.format) {
    case kDkb:
      WriteNewMaterials(run, m);
      break;
    case kPov:
      WritePovNewMaterials(run, m);
      break;
  }
  m.listed = m.material.size();
}

#include "scene/catalogue.h"

#include <iterator>

#include "run/messages.h"
#include "scene/colour_words.h"
#include "scene/dkb_names.h"
#include "scene/images.h"
#include "scene/pov_names.h"

namespace {
// Puts `slot` at the front of the recent slots, the others moving back.
void MakeRecent(Materials& m, std::int32_t slot) {
  std::size_t i = 0;
  while (i + 1 < std::size(m.recent) && m.recent[i] != slot) ++i;
  for (; i > 0; --i) m.recent[i] = m.recent[i - 1];
  m.recent[0] = slot;
}

std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The look of a new material: its library definition, or its name's colour,
// or the look of its colour words.
Look LookOf(Run& run, long line, Materials& m, const std::string& name) {
  if (m.library != nullptr && !name.empty()) {
    auto found = m.library->index.find(Lower(name));
    if (found != m.library->index.end()) return m.library->defs[found->second].look;
    Warn(run, line, "material %s is not defined in %s; it takes the colour of its name",
         Quoted(name).c_str(), m.library->file.c_str());
  }
  Look look;
  look.diffuse = ColourOfName(name);
  const bool named_colour =
      look.diffuse.x != 1.0f || look.diffuse.y != 1.0f || look.diffuse.z != 1.0f;
  if (!named_colour && LookOfWords(name, look)) look.defined = true;
  if (!named_colour && !look.defined && !name.empty()) m.uncoloured.push_back(name);
  return look;
}

// Render-ready: the identifier and the look of the newest slot, and the
// warning when it is the first that DKB cannot declare.
void Describe(Run& run, long line, Materials& m, std::string_view identifier_stem) {
  m.look.push_back(LookOf(run, line, m, m.material.back()));
  FindImages(run, line, m.material.back(), m.look.back());
  if (run.format == kPov) {  // any number of declarations
    m.pov_identifier.push_back(PovIdentifier(identifier_stem, m.pov_taken, m.pov_next_suffix));
    const bool mapped = !m.look.back().texture.found.empty();
    m.pov_map_identifier.push_back(
        mapped ? PovIdentifier(m.pov_identifier.back() + "_map", m.pov_taken, m.pov_next_suffix)
               : std::string());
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

std::int32_t FindMaterial(Materials& m, std::string_view name) {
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

std::int32_t AddMaterial(Materials& m, std::string_view name, bool named) {
  const auto slot = static_cast<std::int32_t>(m.material.size());
  m.material.emplace_back(name);
  if (named) m.slots.emplace(m.material.back(), slot);
  MakeRecent(m, slot);
  return slot;
}

void IndexLibrary(MaterialLibrary& library) {
  library.index.clear();
  for (std::size_t i = 0; i < library.defs.size(); ++i) {
    library.index.emplace(Lower(library.defs[i].name), i);  // the first definition stands
  }
}

void ReportUncoloured(Run& run, const Materials& m) {
  if (m.uncoloured.empty()) return;
  Say(run, "No colour in the name%s of %s", m.uncoloured.size() == 1 ? "" : "s",
      m.uncoloured.size() == 1 ? "this material, so it is white:"
                               : "these materials, so they are white:");
  // A scene of a thousand such names needs no line of a thousand names.
  constexpr std::size_t kNamed = 10;
  for (std::size_t i = 0; i < m.uncoloured.size() && i < kNamed; ++i) {
    Say(run, "%s %s", i == 0 ? "" : ",", Quoted(m.uncoloured[i]).c_str());
  }
  if (m.uncoloured.size() > kNamed) Say(run, " and %zu more", m.uncoloured.size() - kNamed);
  Say(run, "\n");
}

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

std::int32_t RegisterNamedMaterial(Run& run, long line, Materials& m, std::string_view name) {
  if (name.empty()) return DefaultMaterial(run, line, m);
  std::int32_t slot = FindMaterial(m, name);
  if (slot >= 0) return slot;
  slot = AddMaterial(m, name, true);
  Describe(run, line, m, name);
  return slot;
}

std::int32_t DefaultMaterial(Run& run, long line, Materials& m) {
  if (m.default_slot < 0) {
    m.default_slot = AddMaterial(m, "", false);
    Describe(run, line, m, kDefaultMaterial);
  }
  return m.default_slot;
}

#include "reader/materials.h"

#include "run/run.h"

namespace {
constexpr std::size_t kNameSize = 17;

void PutDeclaration(Stream& s, const std::string& name) {
  Put(s, "   DECLARE ");
  Put(s, name);
  Put(s, " = TEXTURE\n      COLOUR White\n      PHONG 1.0\n   END_TEXTURE\n\n");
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

std::int32_t RegisterMaterial(Materials& m, std::string_view mtl) {
  char buffer[kNameSize];
  std::string_view name(buffer, MaterialName(mtl, buffer));
  if (m.last >= 0 && m.material[m.last] == name) return m.last;
  auto found = m.slots.find(name);
  if (found != m.slots.end()) {
    m.last = found->second;
  } else {
    m.last = static_cast<std::int32_t>(m.material.size());
    m.material.emplace_back(name);
    m.slots.emplace(m.material.back(), m.last);
  }
  return m.last;
}

void NewMaterials(Run& run, Materials& m) {
  Put(run.out, "\n{New materials: }\n");
  for (std::size_t i = m.listed; i < m.material.size(); ++i) PutDeclaration(run.out, m.material[i]);
  m.listed = m.material.size();
}

void FinalListing(Run& run, const Materials& m) {
  Put(run.out, "\n{Deal with the following materials: }\n");
  for (const std::string& name : m.material) {
    if (!run.internal) {
      PutDeclaration(run.ext, name);
    } else {
      Put(run.out, " { ");
      Put(run.out, name);
      Put(run.out, " }\n");
    }
  }
}

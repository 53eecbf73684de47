#include "binary_3ds.h"

#include <cstdio>
#include <cstdlib>

#include "read_back.h"

namespace t3ds {

std::string CorpusFile(const std::string& name) {
  const std::string dir = std::string(SCENECVT_SOURCE_DIR) + "/";
  return ReadFile(dir + (name.find('/') == std::string::npos ? "tests/corpus/3ds/" : "") + name);
}

std::vector<Dumped> DumpedObjects(const std::string& txt) {
  std::vector<Dumped> out;
  std::size_t at = txt.find('"');
  while (at != std::string::npos) {
    const std::size_t close = txt.find('"', at + 1);
    if (close == std::string::npos) break;
    Dumped d;
    d.name = txt.substr(at, close + 1 - at);
    const std::size_t begin = txt.find('\n', close);
    const std::size_t next = begin == std::string::npos ? begin : txt.find('"', begin);
    if (begin != std::string::npos) {
      d.corners = txt.substr(begin + 1, next == std::string::npos ? next : next - begin - 1);
    }
    out.push_back(d);
    at = next;
  }
  return out;
}

std::vector<std::string> DumpedNames(const std::string& txt) {
  std::vector<std::string> names;
  for (const Dumped& d : DumpedObjects(txt)) names.push_back(d.name);
  return names;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  while (*p != '\0') {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      ++p;
      continue;
    }
    out.push_back(v);
    p = end;
  }
  return out;
}

std::vector<Message> Messages(const std::string& diag, const std::string& file) {
  std::vector<Message> out;
  const std::string start = "scenecvt: " + file + ": ";
  std::size_t at = 0;
  while (at < diag.size()) {
    std::size_t end = diag.find('\n', at);
    if (end == std::string::npos) end = diag.size();
    Message m;
    m.line = diag.substr(at, end - at);
    at = end + 1;
    out.push_back(m);
    Message& back = out.back();
    if (back.line.rfind(start, 0) != 0) continue;
    std::string rest = back.line.substr(start.size());
    long offset = -1;
    if (rest.rfind("byte ", 0) == 0) {
      char* after = nullptr;
      offset = std::strtol(rest.c_str() + 5, &after, 10);
      if (after == rest.c_str() + 5 || after[0] != ':' || after[1] != ' ') continue;
      rest = rest.substr(static_cast<std::size_t>(after + 2 - rest.c_str()));
    }
    for (const char* kind : {"error", "warning"}) {
      const std::string head = std::string(kind) + ": ";
      if (rest.rfind(head, 0) == 0) {
        back.offset = offset;
        back.kind = kind;
        back.text = rest.substr(head.size());
      }
    }
  }
  return out;
}

std::string IdText(std::uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", id);
  return text;
}

bool NamesChunk(const std::string& diag, std::size_t offset, std::uint16_t id) {
  char head[64];
  std::snprintf(head, sizeof head, "byte %zu: error: chunk 0x%04X", offset, id);
  return diag.find(head) != std::string::npos;
}

Object MeshObject(const std::string& name, std::vector<Vec3> vertices,
                  std::vector<std::vector<std::uint16_t>> faces) {
  Object o;
  o.name = name;
  o.mesh.emplace();
  o.mesh->vertices = std::move(vertices);
  for (const std::vector<std::uint16_t>& f : faces) o.mesh->faces.push_back({f[0], f[1], f[2], 7});
  return o;
}

Object TriangleObject(const std::string& name, Vec3 at) {
  return MeshObject(name, {at, {at.x + 1, at.y, at.z}, {at.x, at.y + 1, at.z}}, {{0, 1, 2}});
}

Key PlainKey(std::int32_t frame, std::vector<float> value) {
  Key k;
  k.frame = frame;
  k.value = std::move(value);
  return k;
}

Track TrackOf(std::vector<Key> keys, std::uint16_t flags) {
  Track t;
  t.flags = flags;
  t.keys = std::move(keys);
  return t;
}

}  // namespace t3ds

#include "binary/editor.h"

#include <cstring>

#include "run/messages.h"
#include "scene/dkb_names.h"

namespace {
// Chunk ids of the editor section.
enum : std::uint16_t {
  kColourFloat = 0x0010,
  kColour24 = 0x0011,
  kGammaColour24 = 0x0012,
  kGammaColourFloat = 0x0013,
  kPercentInt = 0x0030,
  kPercentFloat = 0x0031,
  kBackground = 0x1200,
  kUseBackground = 0x1201,
  kAmbient = 0x2100,
  kNamedObject = 0x4000,
  kHidden = 0x4010,  // 0x4011, often taken for it, is "visible in the lofter"
  kMesh = 0x4100,
  kVertices = 0x4110,
  kFaces = 0x4120,
  kMapping = 0x4140,
  kLocalAxes = 0x4160,
  kLight = 0x4600,
  kSpotlight = 0x4610,
  kLightOff = 0x4620,
  kShadowed = 0x4630,
  kMultiplier = 0x465B,
  kCamera = 0x4700,
  kMaterialName = 0xA000,
  kAmbientColour = 0xA010,
  kDiffuseColour = 0xA020,
  kSpecularColour = 0xA030,
  kShininess = 0xA040,
  kShineStrength = 0xA041,
  kTransparency = 0xA050,
  kTwoSided = 0xA081,
  kShading = 0xA100,
  kSelfIllum = 0xA084,
  kTextureMap = 0xA200,
  kOpacityMap = 0xA210,
  kReflectionMap = 0xA220,
  kBumpMap = 0xA230,
  kMapFile = 0xA300,
  kMapUScale = 0xA354,
  kMapVScale = 0xA356,
  kMapUOffset = 0xA358,
  kMapVOffset = 0xA35A,
  kMapRotation = 0xA35C,
  kMaterial = 0xAFFF,
};

// A value read past its chunk's end: the chunk is damaged, and what it
// should have held is left out.
bool Whole(Run& run, Source& src, const Chunk& chunk, const Cursor& c) {
  if (c.ok) return true;
  Damage(run, src, chunk.at, chunk.id, "ends before its values do; they are left out");
  return false;
}

Vec3 Colour24(Cursor& c) {
  const float r = TakeU8(c), g = TakeU8(c), b = TakeU8(c);
  return Vec3{r / 255.0f, g / 255.0f, b / 255.0f};
}

// A percentage chunk's value, 0 to 1 for 0 to 100 percent.
bool ReadPercent(Run& run, Source& src, const Chunk& parent, float& value) {
  Children walk = ChildrenOf(parent, parent.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    Cursor cur = CursorOf(src, c);
    float v;
    if (c.id == kPercentInt) {
      v = static_cast<float>(static_cast<std::int16_t>(TakeU16(cur)));
    } else if (c.id == kPercentFloat) {
      v = TakeFloat(cur);
    } else {
      continue;
    }
    if (!Whole(run, src, c, cur)) return false;
    value = v / 100.0f;
    return true;
  }
  return false;
}

void ReadMap(Run& run, Source& src, const Chunk& map, MapImage& image) {
  ReadPercent(run, src, map, image.amount);
  Children walk = ChildrenOf(map, map.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    Cursor cur = CursorOf(src, c);
    switch (c.id) {
      case kMapFile:
        if (!TakeName(cur, image.file)) {
          Damage(run, src, c.at, c.id, "holds a file name without its NUL; the map is left out");
          image.file.clear();
          return;
        }
        break;
      case kMapUScale:
        image.u_scale = TakeFloat(cur);
        break;
      case kMapVScale:
        image.v_scale = TakeFloat(cur);
        break;
      case kMapUOffset:
        image.u_offset = TakeFloat(cur);
        break;
      case kMapVOffset:
        image.v_offset = TakeFloat(cur);
        break;
      case kMapRotation:
        image.rotation = TakeFloat(cur);
        break;
      default:
        break;
    }
    Whole(run, src, c, cur);
  }
}

void ReadMesh(Run& run, Source& src, const Chunk& mesh, EditorMesh& m) {
  Children walk = ChildrenOf(mesh, mesh.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    switch (c.id) {
      case kVertices:
        m.vertices = c;
        break;
      case kFaces:
        m.faces = c;
        break;
      case kMapping:
        m.uv = c;
        break;
      case kLocalAxes: {
        Cursor cur = CursorOf(src, c);
        Axes a;
        a.x = TakeVec3(cur);
        a.y = TakeVec3(cur);
        a.z = TakeVec3(cur);
        a.origin = TakeVec3(cur);
        if (Whole(run, src, c, cur)) {
          m.axes = a;
          m.axes_given = true;
        }
        break;
      }
      default:
        break;
    }
  }
}

void ReadLight(Run& run, Source& src, const Chunk& light, EditorLight& l) {
  Cursor cur = CursorOf(src, light);
  l.position = TakeVec3(cur);
  if (!Whole(run, src, light, cur)) return;
  ReadColour(run, src, light, cur.at, l.colour);
  Children walk = ChildrenOf(light, cur.at);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    Cursor v = CursorOf(src, c);
    switch (c.id) {
      case kLightOff:
        l.off = true;
        break;
      case kMultiplier:
        l.multiplier = TakeFloat(v);
        break;
      case kSpotlight: {
        l.target = TakeVec3(v);
        l.hotspot = TakeFloat(v);
        l.falloff = TakeFloat(v);
        if (!Whole(run, src, c, v)) break;
        l.spot = true;
        Children inside = ChildrenOf(c, v.at);
        Chunk s;
        while (NextChild(run, src, inside, s)) {
          if (s.id == kShadowed) l.shadowed = true;
        }
        break;
      }
      default:
        break;
    }
    Whole(run, src, c, v);
  }
}

void ReadCamera(Run& run, Source& src, const Chunk& camera, EditorCamera& cam) {
  Cursor cur = CursorOf(src, camera);
  cam.position = TakeVec3(cur);
  cam.target = TakeVec3(cur);
  cam.bank = TakeFloat(cur);
  cam.lens = TakeFloat(cur);
  Whole(run, src, camera, cur);
}

// A named object: its name, then the one chunk that says what it is, and
// its flags.
void ReadObject(Run& run, Source& src, const Chunk& object, Editor& editor) {
  Cursor cur = CursorOf(src, object);
  std::string name;
  if (!TakeName(cur, name)) {
    Damage(run, src, object.at, object.id, "holds a name without its NUL; the object is left out");
    return;
  }
  bool hidden = false;
  Children walk = ChildrenOf(object, cur.at);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    if (c.id == kHidden) hidden = true;
  }
  walk = ChildrenOf(object, cur.at);
  while (NextChild(run, src, walk, c)) {
    switch (c.id) {
      case kMesh: {
        EditorMesh m;
        m.name = name;
        m.at = object.at;
        m.hidden = hidden;
        ReadMesh(run, src, c, m);
        editor.meshes.push_back(m);
        break;
      }
      case kLight: {
        EditorLight l;
        l.name = name;
        l.at = object.at;
        l.hidden = hidden;
        ReadLight(run, src, c, l);
        editor.lights.push_back(l);
        break;
      }
      case kCamera: {
        EditorCamera cam;
        cam.name = name;
        cam.at = object.at;
        cam.hidden = hidden;
        ReadCamera(run, src, c, cam);
        editor.cameras.push_back(cam);
        break;
      }
      default:
        break;
    }
  }
}
}  // namespace

bool ReadColour(Run& run, Source& src, const Chunk& parent, std::size_t from, Vec3& colour) {
  Children walk = ChildrenOf(parent, from);
  Chunk c;
  bool found = false, gamma_only = true;
  while (NextChild(run, src, walk, c)) {
    if (c.id != kColourFloat && c.id != kColour24 && c.id != kGammaColour24 &&
        c.id != kGammaColourFloat)
      continue;
    const bool gamma = c.id == kGammaColour24 || c.id == kGammaColourFloat;
    if (found && (gamma || !gamma_only)) continue;  // the plain value wins
    Cursor cur = CursorOf(src, c);
    const Vec3 v = c.id == kColour24 || c.id == kGammaColour24 ? Colour24(cur) : TakeVec3(cur);
    if (!Whole(run, src, c, cur)) continue;
    colour = v;
    found = true;
    gamma_only = gamma;
  }
  return found;
}

void ReadMaterial(Run& run, Source& src, const Chunk& material, MaterialLibrary& library) {
  MaterialDef def;
  def.look.defined = true;
  bool named = false, strength_given = false;
  Children walk = ChildrenOf(material, material.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    Look& l = def.look;
    switch (c.id) {
      case kMaterialName: {
        Cursor cur = CursorOf(src, c);
        named = TakeName(cur, def.name);
        if (!named) {
          Damage(run, src, c.at, c.id, "holds a name without its NUL; the material is left out");
        }
        break;
      }
      case kAmbientColour:
        ReadColour(run, src, c, c.body, l.ambient);
        break;
      case kDiffuseColour:
        ReadColour(run, src, c, c.body, l.diffuse);
        break;
      case kSpecularColour:
        ReadColour(run, src, c, c.body, l.specular);
        break;
      case kShininess:
        ReadPercent(run, src, c, l.shininess);
        break;
      case kShineStrength:
        strength_given = ReadPercent(run, src, c, l.shine_strength);
        break;
      case kTransparency:
        ReadPercent(run, src, c, l.transparency);
        break;
      case kSelfIllum:
        ReadPercent(run, src, c, l.self_illum);
        break;
      case kTwoSided:
        l.two_sided = true;
        break;
      case kShading: {
        Cursor cur = CursorOf(src, c);
        const std::uint16_t shading = TakeU16(cur);
        if (Whole(run, src, c, cur)) l.metal = shading == 4;
        break;
      }
      case kTextureMap:
        ReadMap(run, src, c, l.texture);
        break;
      case kOpacityMap:
        ReadMap(run, src, c, l.opacity);
        break;
      case kReflectionMap:
        ReadMap(run, src, c, l.reflection);
        break;
      case kBumpMap:
        ReadMap(run, src, c, l.bump);
        break;
      default:
        break;
    }
  }
  // Files of 3D Studio's early releases give the shininess alone, which
  // then sets the highlight's brightness too.
  if (!strength_given) def.look.shine_strength = def.look.shininess;
  if (named) library.defs.push_back(def);
}

namespace {
std::uint32_t LittleAt(const Source& src, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | src.bytes[at + static_cast<std::size_t>(i)];
  return v;
}

// The named objects among the editor's children whose first chunk after
// the name is a mesh: the meshes the editor will hold, counted from the
// chunk headers alone (damage is for the reading to report), so that their
// list takes the room it needs once instead of growing to twice that.
std::size_t CountMeshes(const Source& src, const Chunk& editor_chunk) {
  std::size_t count = 0;
  for (std::size_t at = editor_chunk.body; editor_chunk.end - at >= 6;) {
    const std::uint32_t length = LittleAt(src, at + 2, 4);
    if (length < 6 || length > editor_chunk.end - at) break;
    if (LittleAt(src, at, 2) == kNamedObject) {
      const auto* body = src.bytes.data() + at + 6;
      const auto* nul = static_cast<const unsigned char*>(std::memchr(body, 0, length - 6));
      const std::size_t child = nul == nullptr ? length : static_cast<std::size_t>(nul - body) + 7;
      if (length - child >= 6 && LittleAt(src, at + child, 2) == kMesh) ++count;
    }
    at += length;
  }
  return count;
}
}  // namespace

void ReadEditor(Run& run, Source& src, const Chunk& editor_chunk, Editor& editor) {
  editor.meshes.reserve(editor.meshes.size() + CountMeshes(src, editor_chunk));
  Children walk = ChildrenOf(editor_chunk, editor_chunk.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    switch (c.id) {
      case kMaterial:
        ReadMaterial(run, src, c, editor.materials);
        break;
      case kNamedObject:
        ReadObject(run, src, c, editor);
        break;
      case kAmbient:
        editor.ambient_given =
            ReadColour(run, src, c, c.body, editor.ambient) || editor.ambient_given;
        break;
      case kBackground:
        editor.background_given =
            ReadColour(run, src, c, c.body, editor.background) || editor.background_given;
        break;
      case kUseBackground:
        editor.background_used = true;
        break;
      default:
        break;
    }
  }
}

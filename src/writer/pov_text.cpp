#include "writer/pov_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "run/messages.h"
#include "run/names.h"
#include "scene/view.h"
#include "writer/finish.h"
#include "writer/number.h"

namespace {
// Text in a "//" comment, which a carriage return or a line feed would end:
// those become blanks.
void PutCommentText(Stream& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    Put(out, text.substr(start, i - start));
    Put(out, " ");
    start = i + 1;
  }
  Put(out, text.substr(start));
}

// Text in a POV-Ray string, where a '"' would end it: it is escaped, as
// POV-Ray reads it.
void PutStringText(Stream& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = text.find('"'); i != std::string_view::npos; i = text.find('"', i + 1)) {
    Put(out, text.substr(start, i - start));
    Put(out, "\\\"");
    start = i + 1;
  }
  Put(out, text.substr(start));
}

// Render-ready: the comment line of a camera or light, which comes at the
// end of the scene; the program's own say what they are for.
void PutBlockComment(const Run& run, Stream& out, std::string_view name, const char* own) {
  if (!run.render_ready) return;  // the named object's comment stands before it
  Put(out, "// ");
  if (name.empty()) {
    Put(out, own);
  } else {
    PutCommentText(out, name);
  }
  Put(out, "\n");
}

// A material as the DKB output declares it: white with a Phong highlight;
// in render-ready mode in the colour its name gives (3D Studio's colours are
// what the screen shows: srgb) and lit by the scene's ambient light, where
// an ambient line gives it.
void PutFinish(Stream& s, const Finish& f);

// The texture map of a material as a pigment laid on by the mesh's texture
// coordinates, tiled, turned and moved as the map says; a map of less than
// full strength lets the material's colour show through.
void PutImagePigment(Stream& s, const Look& look) {
  const MapImage& map = look.texture;
  Put(s, "pigment { uv_mapping ");
  const bool full = map.amount >= 0.999f;
  if (!full) Put(s, "average pigment_map { [1 ");
  Put(s, "image_map { ");
  Put(s, map.kind);
  Put(s, " \"");
  Put(s, map.found);
  Put(s, "\" interpolate 2 }");
  if (!full) {
    Put(s, "] [");
    PutShortest(s, 1.0f - map.amount > 0.0f ? (1.0f - map.amount) / map.amount : 0.0f);
    Put(s, " color srgb ");
    PutShortestVector(s, look.diffuse);
    Put(s, "] }");
  }
  if (map.u_scale != 1.0f || map.v_scale != 1.0f) {
    Put(s, " scale <");
    PutShortest(s, map.u_scale != 0.0f ? 1.0f / map.u_scale : 1.0f);
    Put(s, ",");
    PutShortest(s, map.v_scale != 0.0f ? 1.0f / map.v_scale : 1.0f);
    Put(s, ",1>");
  }
  if (map.rotation != 0.0f) {
    Put(s, " rotate z*");
    PutShortest(s, map.rotation);
  }
  if (map.u_offset != 0.0f || map.v_offset != 0.0f) {
    Put(s, " translate <");
    PutShortest(s, map.u_offset);
    Put(s, ",");
    PutShortest(s, map.v_offset);
    Put(s, ",0>");
  }
  Put(s, " }");
}

// Render-ready: the pigment and finish of a material that its definition
// describes, as 3D Studio shades it (writer/finish.h); with `image`, its
// texture map in place of its colour.
void PutDefinedTexture(Stream& s, const Materials& m, std::size_t slot, bool image) {
  const Look& look = m.look[slot];
  const Finish f = FinishOf(m, slot);
  Put(s, " = texture { ");
  if (image) {
    PutImagePigment(s, look);
    PutFinish(s, f);
    return;
  }
  Put(s, "pigment { color ");
  if (f.transparency > 0.0f) {
    Put(s, "srgbt <");
    PutShortest(s, look.diffuse.x);
    Put(s, ",");
    PutShortest(s, look.diffuse.y);
    Put(s, ",");
    PutShortest(s, look.diffuse.z);
    Put(s, ",");
    PutShortest(s, f.transparency);
    Put(s, ">");
  } else {
    Put(s, "srgb ");
    PutShortestVector(s, look.diffuse);
  }
  Put(s, " }");
  PutFinish(s, f);
}

void PutFinish(Stream& s, const Finish& f) {
  Put(s, " finish { ");
  auto put = [&](const char* what, float value) {
    Put(s, what);
    PutShortest(s, value);
    Put(s, " ");
  };
  if (f.ambient >= 0.0f) put("ambient srgb ", f.ambient);
  put("diffuse ", f.diffuse);
  if (f.phong > 0.0f) {
    put("phong ", f.phong);
    put("phong_size ", f.phong_size);
  }
  if (f.metallic) Put(s, "metallic ");
  if (f.reflection > 0.0f) {
    Put(s, "reflection { ");
    PutShortest(s, f.reflection);
    Put(s, " } ");
  }
  if (f.emission > 0.0f) put("emission ", f.emission);
  Put(s, "} }");
}

void PutDeclaration(Run& run, Stream& s, const Materials& m, std::size_t slot) {
  Put(s, "#declare ");
  Put(s, m.pov_identifier[slot]);
  if (run.render_ready && m.look[slot].defined) {
    PutDefinedTexture(s, m, slot, false);
    Put(s, "  // \"");
    PutCommentText(s, m.material[slot]);
    Put(s, "\"\n");
    if (!m.pov_map_identifier[slot].empty()) {
      Put(s, "#declare ");
      Put(s, m.pov_map_identifier[slot]);
      PutDefinedTexture(s, m, slot, true);
      Put(s, "  // \"");
      PutCommentText(s, m.material[slot]);
      Put(s, "\" on meshes with texture coordinates\n");
    }
    return;
  }
  if (!run.render_ready) {
    Put(s, " = texture { pigment { color rgb 1 } finish { phong 1 } }  // \"");
    PutCommentText(s, m.material[slot]);
    Put(s, "\"\n");
    return;
  }
  Put(s, " = texture { pigment { color srgb ");
  PutShortestVector(s, m.look[slot].diffuse);
  Put(s, " } finish { ");
  if (m.ambient >= 0.0f) {
    Put(s, "ambient srgb ");
    PutShortest(s, m.ambient);
    Put(s, " ");
  }
  Put(s, "phong 1 } }  // ");
  if (static_cast<std::int32_t>(slot) == m.default_slot) {
    Put(s, "the faces without a Material: line\n");
    return;
  }
  Put(s, "\"");
  PutCommentText(s, m.material[slot]);
  Put(s, "\"\n");
}
// The POV-Ray output: the sky of a camera. POV-Ray replaces a sky along the
// line of sight, with a warning, even one a hair's breadth from it; +y is up
// where the camera looks so nearly straight down or up, as in 3D Studio's
// top view.
Viewpoint PovViewpoint(Viewpoint v) {
  const double dx = static_cast<double>(v.target.x) - v.location.x;
  const double dy = static_cast<double>(v.target.y) - v.location.y;
  const double dz = static_cast<double>(v.target.z) - v.location.z;
  const double level = dx * dx + dy * dy;
  v.sky = level <= 1e-12 * (level + dz * dz) ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
  v.sky = BankedSky(v);
  return v;
}
}  // namespace

void WritePovHeader(Run& run) {
  Put(run.out, "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n");
  if (!run.internal) {
    const std::string name = BaseName(run.ext.name);
    Put(run.out, "#include \"");
    PutStringText(run.out, name);
    Put(run.out, "\"\n");
    // POV-Ray replaces each byte of a string beyond ASCII with a blank.
    if (std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; })) {
      WarnFile(run, run.ext.name.c_str(),
               "POV-Ray reads the characters of a file name beyond ASCII as blanks, so it cannot "
               "open this one: use an output name of ASCII characters, or -i");
    }
  }
}

void WritePovCamera(Run& run, const Viewpoint& camera, bool lens) {
  PutPovCamera(run, run.out, camera, lens);
}

void PutPovCamera(const Run& run, Stream& out, const Viewpoint& camera, bool lens) {
  const Viewpoint v = PovViewpoint(camera);
  PutBlockComment(run, out, v.name, "a camera that frames every mesh, as the input has none");
  Put(out, "camera {\n  perspective\n  location ");
  PutShortestVector(out, v.location);
  Put(out, "\n  sky ");
  PutShortestVector(out, v.sky);
  // With POV-Ray's own up and direction vectors, a right vector along -x
  // keeps the picture of the right-handed scene unmirrored whatever look_at
  // makes of them; its length follows the picture's shape. The angle is the
  // horizontal field of view: that of the lens on the 36 mm wide film, or
  // that of the DKB output's VIEW_POINT, whatever the lens (a RIGHT of 1.33
  // across a DIRECTION of length 1, 67 degrees), so that both formats frame
  // the scene alike.
  Put(out, "\n  right -x*image_width/image_height\n  angle 2*degrees(atan(");
  if (lens) {
    Put(out, "18/");
    PutShortest(out, v.lens);
  } else {
    Put(out, "1.33/2");
  }
  Put(out, "))\n  look_at ");
  PutShortestVector(out, v.target);
  Put(out, "\n}\n\n");
}

bool BlankPovCamera(Run& run, std::uint64_t at, std::uint64_t size) {
  // A block is far longer than the comment; it ends in a blank line, as
  // this text does.
  std::string text = "// a later camera of the input replaces this one";
  text.resize(static_cast<std::size_t>(size) - 2, ' ');
  text += "\n\n";
  return Overwrite(run.out, at, text);
}

void WritePovLight(Run& run, const LightSource& light, bool sphere) {
  PutPovLight(run, run.out, light, sphere);
}

void PutPovLight(const Run& run, Stream& out, const LightSource& light, bool sphere) {
  PutBlockComment(run, out, light.name, "a light near the camera, as the input has none");
  Put(out, "light_source {\n  ");
  PutShortestVector(out, light.position);
  Put(out, "\n  color srgb ");
  PutShortestVector(out, light.colour);
  if (sphere) {
    Put(out, "\n  looks_like { sphere { <0,0,0>, 1 pigment { color srgb ");
    PutShortestVector(out, light.colour);
    Put(out, " } finish { ambient 1 diffuse 0 } } }");
  } else {
    // Render-ready: a spotlight's cones are full angles, POV-Ray's half
    // ones. Its lights cast shadows, as DKB's do (POV-Ray's shadowless
    // lights would give no highlight).
    if (light.spot) {
      Put(out, "\n  spotlight point_at ");
      PutShortestVector(out, light.target);
      Put(out, " radius ");
      PutShortest(out, light.hotspot / 2.0f);
      Put(out, " falloff ");
      PutShortest(out, light.falloff / 2.0f);
    }
  }
  Put(out, "\n}\n\n");
}

void WritePovBackground(Run& run, const Vec3& colour) {
  Put(run.out, "background { color srgb ");
  PutShortestVector(run.out, colour);
  Put(run.out, " }\n\n");
}

void WritePovObjectComment(Run& run, std::string_view name) { PutPovComment(run.out, name); }

void PutPovComment(Stream& out, std::string_view name) {
  Put(out, "// ");
  PutCommentText(out, name);
  Put(out, "\n");
}

void WritePovNewMaterials(Run& run, const Materials& m) {
  Put(run.out, "\n// New materials:\n");
  for (std::size_t i = m.listed; i < m.material.size(); ++i) PutDeclaration(run, run.out, m, i);
  Put(run.out, "\n");
}

void WritePovFinalListing(Run& run, const Materials& m) {
  Put(run.out, "\n// Deal with the following materials:\n");
  for (std::size_t i = 0; i < m.material.size(); ++i) {
    if (!run.internal) {
      PutDeclaration(run, run.ext, m, i);
    } else {
      Put(run.out, "//   ");
      Put(run.out, m.pov_identifier[i]);
      Put(run.out, "\n");
    }
  }
}

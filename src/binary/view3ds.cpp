#include "binary/view3ds.h"

#include <cmath>

#include "run/messages.h"
#include "scene/view.h"

namespace {
// 3D Studio's field of view in degrees for a lens of `lens` mm, and back.
constexpr double kFovTimesLens = 2400.0;
}  // namespace

std::string ObjectName(const std::string& name) { return "\"" + name + "\""; }

LightSource LightOf(const EditorLight& l, const LightPlacement& p, bool& bad_cone) {
  LightSource light;
  light.name = ObjectName(l.name);
  light.position = p.position;
  light.colour =
      Vec3{p.colour.x * l.multiplier, p.colour.y * l.multiplier, p.colour.z * l.multiplier};
  light.spot = l.spot;
  light.target = p.target;
  light.hotspot = p.hotspot;
  light.falloff = p.falloff;
  light.shadows = l.spot && l.shadowed;
  bad_cone =
      light.spot && !(light.falloff > 0.0f && light.falloff < 180.0f && light.hotspot >= 0.0f);
  if (bad_cone) light.spot = false;
  if (light.hotspot > light.falloff) light.hotspot = light.falloff;
  return light;
}

float LensOf(const EditorCamera& c, const CameraPlacement& p) {
  if (p.fov > 0.0f && std::fabs(kFovTimesLens / p.fov - c.lens) > 1e-4 * c.lens) {
    return static_cast<float>(kFovTimesLens / p.fov);
  }
  return c.lens;
}

Viewpoint ViewpointOf(const EditorCamera& c, const CameraPlacement& p, bool& bad_lens) {
  Viewpoint v;
  v.name = ObjectName(c.name);
  v.line = static_cast<long>(c.at);
  v.location = p.position;
  v.target = p.target;
  v.lens = LensOf(c, p);
  bad_lens = !(v.lens >= 0.01f && v.lens <= 100000.0f);
  if (bad_lens) v.lens = kDefaultLens;
  v.roll = p.roll;
  return v;
}

std::vector<std::size_t> KeepLights(Run& run, Scene& scene, const Editor& editor,
                                    const Placements& placed) {
  std::vector<std::size_t> kept;
  for (const LightPlacement& p : placed.lights) {
    const EditorLight& l = editor.lights[p.light];
    const std::string object = ObjectName(l.name);
    ++run.objects;
    if (l.off) {
      Say(run, "Switched off, left out: %s\n", object.c_str());
      continue;
    }
    Say(run, "Working on: %s\n", object.c_str());
    bool bad_cone = false;
    const LightSource light = LightOf(l, p, bad_cone);
    if (l.spot && run.format == kDkb) {
      Warn(run, static_cast<long>(l.at),
           "a spotlight: DKB 2.12 has none, so this one lights every way from where it stands");
    }
    if (bad_cone) {
      Warn(run, static_cast<long>(l.at),
           "a spotlight's cone of %g degrees cannot be; it lights every way",
           static_cast<double>(p.falloff));
    }
    if (KeepLight(run, scene, light, static_cast<long>(l.at))) kept.push_back(p.light);
  }
  return kept;
}

void KeepCameras(Run& run, Scene& scene, const Editor& editor, const Placements& placed) {
  for (const CameraPlacement& p : placed.cameras) {
    const EditorCamera& c = editor.cameras[p.camera];
    ++run.objects;
    Say(run, "Working on: %s\n", ObjectName(c.name).c_str());
    bool bad_lens = false;
    const Viewpoint v = ViewpointOf(c, p, bad_lens);
    if (bad_lens) {
      Warn(run, v.line, "a lens of %g mm cannot be; 3D Studio's %g mm is taken",
           static_cast<double>(LensOf(c, p)), static_cast<double>(kDefaultLens));
    }
    KeepCamera(run, scene, v, v.line);
  }
}

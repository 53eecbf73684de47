#include "reader/camera_light.h"

#include <cstdio>

#include "reader/dkb_names.h"
#include "reader/line_formats.h"
#include "run/messages.h"
#include "writer/scene_text.h"

namespace {
// A name holding "{" or "}" breaks the comment line "{ name }" written for
// it, since DKB comments nest: one warning per distinct name.
void CheckObjectName(Run& run, Scene& scene) {
  const std::string& name = scene.object;
  if (name.find_first_of("{}") == std::string::npos) return;
  if (!scene.braced_objects.insert(name).second) return;
  Warn(run, scene.line,
       "object name %s holds a brace, which breaks the comment line \"{ ... }\" written for it "
       "(DKB comments nest); the renderer will misread the scene",
       Quoted(name).c_str());
}
}  // namespace

void AmbientLine(Scene& scene, std::string_view line) { ScanAmbient(line, scene.colour); }

void CameraLine(Run& run) { WriteCameraStart(run); }

void DirectLightLine(Run& run) { WriteLightStart(run); }

void LightColourLine(Run& run, Scene& scene, std::string_view line) {
  ScanLightColour(line, scene.colour);
  WriteLightEnd(run, scene.colour);
}

void NamedObjectLine(Run& run, Scene& scene, std::string_view line) {
  ScanName(line, scene.object);
  CheckObjectName(run, scene);
  WriteObjectComment(run, scene.object);
  ++run.objects;
  Say(run, "Working on: %s\n", scene.object.c_str());
}

void PositionLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.position);
  WriteTranslate(run, scene.position);
}

void TargetLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.target);
  // The direction points from the target to the camera, and replaces the
  // position.
  Vec3& d = scene.position;
  d.x = d.x - scene.target.x;
  d.y = d.y - scene.target.y;
  d.z = d.z - scene.target.z;
  if (!Normalise(d)) {
    Warn(run, scene.line,
         "the direction from this target to the position has no length; it is "
         "written unscaled");
  }
  WriteCameraEnd(run, d, scene.target);
}

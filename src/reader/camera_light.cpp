#include "reader/camera_light.h"

#include <cmath>
#include <cstdio>

#include "reader/dkb_names.h"
#include "reader/line_formats.h"
#include "reader/scene.h"
#include "run/messages.h"
#include "run/run.h"

namespace {
// "<%11.6f %11.6f %11.6f>\n"
void PutPoint(Stream& out, const Vec3& v) {
  Put(out, "<");
  PutVector(out, v, 11, 6);
  Put(out, ">\n");
}

// "RED %4.2f GREEN %4.2f BLUE %4.2f\n"
void PutColour(Stream& out, const Vec3& c) {
  Put(out, "RED ");
  PutNumber(out, c.x, 4, 2);
  Put(out, " GREEN ");
  PutNumber(out, c.y, 4, 2);
  Put(out, " BLUE ");
  PutNumber(out, c.z, 4, 2);
  Put(out, "\n");
}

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

void CameraLine(Run& run) { Put(run.out, "VIEW_POINT\n   LOCATION <0.0 0.0 0.0>\n"); }

void DirectLightLine(Run& run) {
  Put(run.out, "OBJECT  \n   SPHERE <0.0  0.0  0.0>  1.0 END_SPHERE\n");
}

void LightColourLine(Run& run, Scene& scene, std::string_view line) {
  ScanLightColour(line, scene.colour);
  Put(run.out, "   COLOUR ");
  PutColour(run.out, scene.colour);
  Put(run.out, "   TEXTURE\n       AMBIENT 1.0\n       DIFFUSE 0.0\n       COLOUR ");
  PutColour(run.out, scene.colour);
  Put(run.out, "   END_TEXTURE\n   LIGHT_SOURCE\nEND_OBJECT\n\n");
}

void NamedObjectLine(Run& run, Scene& scene, std::string_view line) {
  ScanName(line, scene.object);
  CheckObjectName(run, scene);
  Put(run.out, "{ ");
  Put(run.out, scene.object);
  Put(run.out, " }\n");
  std::fprintf(run.console, "Working on: %s\n", scene.object.c_str());
}

void PositionLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.position);
  Put(run.out, "   TRANSLATE ");
  PutPoint(run.out, scene.position);
}

void TargetLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.target);
  // The direction points from the target to the camera, and replaces the
  // position. Each square and partial sum rounds to single precision.
  Vec3& d = scene.position;
  d.x = d.x - scene.target.x;
  d.y = d.y - scene.target.y;
  d.z = d.z - scene.target.z;
  float sum = d.x * d.x + d.y * d.y + d.z * d.z;
  float length = static_cast<float>(std::sqrt(static_cast<double>(sum)));
  if (length == 0.0f || std::isnan(length)) {
    Warn(run, scene.line,
         "the direction from this target to the position has no length; it is "
         "written unscaled");
    length = 1.0f;
  }
  d.x = d.x / length;
  d.y = d.y / length;
  d.z = d.z / length;
  Put(run.out, "   DIRECTION <");
  PutVector(run.out, d, 4, 2);
  Put(run.out, ">\n   SKY  <0.0  0.0  1.0>\n   RIGHT <-1.33 0.0 0.0>\n   LOOK_AT ");
  PutPoint(run.out, scene.target);
  Put(run.out, "END_VIEW_POINT\n\n");
}

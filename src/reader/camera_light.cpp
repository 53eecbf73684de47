#include "reader/camera_light.h"

#include <cmath>
#include <cstdio>

#include "reader/dkb_names.h"
#include "reader/export_lines.h"
#include "reader/line_formats.h"
#include "reader/mesh.h"
#include "reader/renderable.h"
#include "run/messages.h"
#include "writer/as_written.h"
#include "writer/pov_text.h"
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

// The lens 3D Studio gives a camera when its line names none.
constexpr float kDefaultLens = 50.0f;

// Render-ready and the POV-Ray output, which write a camera or light whole:
// a block whose closing line never came is left out.
void EndBlock(Run& run, Scene& scene) {
  if (scene.block == kCameraBlock) {
    Warn(run, scene.block_line, "this camera has no target line; it is left out");
  } else if (scene.block == kLightBlock) {
    Warn(run, scene.block_line, "this light has no light color line; it is left out");
  }
  scene.block = kNoBlock;
}

void StartBlock(Run& run, Scene& scene, Block block) {
  EndBlock(run, scene);
  scene.block = block;
  scene.block_name = scene.object;
  scene.block_line = scene.line;
}

// A point as the DKB text writes it, with six decimals, read back.
struct Point64 {
  double x, y, z;
};
Point64 AsWritten(const Vec3& p) { return {ReadBack(p.x, 6), ReadBack(p.y, 6), ReadBack(p.z, 6)}; }

// The picture's up direction: z, as in 3D Studio, unless the camera looks
// straight down or up as written, where z gives the renderer no picture at
// all; then y is up, as in 3D Studio's top view.
Vec3 SkyFor(const Point64& from, const Point64& to) {
  if (from.x == to.x && from.y == to.y) return Vec3{0, 1, 0};
  return Vec3{0, 0, 1};
}

// Render-ready: the camera whose target line has just been read.
void TakeCamera(Run& run, Scene& scene) {
  Viewpoint v;
  v.name = scene.block_name;
  v.line = scene.block_line;
  v.location = scene.position;
  v.target = scene.target;
  v.lens = scene.lens;
  if (!Printable(v.location) || !Printable(v.target)) {
    Warn(run, scene.line,
         "the camera's position or target is too far out for the DKB renderer to read; the "
         "camera is left out");
    return;
  }
  const Point64 from = AsWritten(v.location), to = AsWritten(v.target);
  if (from.x == to.x && from.y == to.y && from.z == to.z) {
    Warn(run, scene.line, "the camera stands on its target, so it looks nowhere; it is left out");
    return;
  }
  v.sky = SkyFor(from, to);
  scene.camera = v;
  ++scene.cameras;
}

// Render-ready: the light whose colour line has just been read.
void TakeLight(Run& run, Scene& scene) {
  LightSource l;
  l.name = scene.block_name;
  l.position = scene.position;
  l.colour = scene.colour;
  if (!Printable(l.position)) {
    Warn(run, scene.line,
         "the light's position is too far out for the DKB renderer to read; the light is left "
         "out");
    return;
  }
  if (!Printable(l.colour)) {
    Warn(run, scene.line, "the light's colour cannot be written; the light is white");
    l.colour = Vec3{1, 1, 1};
  }
  scene.lights.push_back(l);
}

// The camera the program adds to a scene without one: 3D Studio's standard
// 50 mm lens, aimed at the centre of the box of every written face from the
// front (-y), 30 degrees to the right and 30 degrees up, as close as it can
// stand with all eight corners of the box in the picture, and a little room.
Viewpoint FramingCamera(const Bounds& b) {
  const double lo[3] = {b.min_x, b.min_y, b.min_z}, hi[3] = {b.max_x, b.max_y, b.max_z};
  double centre[3];
  for (int i = 0; i < 3; ++i) centre[i] = 0.5 * (lo[i] + hi[i]);
  const double pi = std::acos(-1.0);
  const double azimuth = 30.0 * pi / 180.0, elevation = 30.0 * pi / 180.0;
  // From the target to the camera, and the picture's right and up.
  const double back[3] = {std::cos(elevation) * std::sin(azimuth),
                          -std::cos(elevation) * std::cos(azimuth), std::sin(elevation)};
  const double right[3] = {std::cos(azimuth), std::sin(azimuth), 0.0};
  const double up[3] = {-std::sin(elevation) * std::sin(azimuth),
                        std::sin(elevation) * std::cos(azimuth), std::cos(elevation)};
  // Half the picture spans tan(H/2) = 18 / lens across, and that over 1.33
  // up and down, at unit distance.
  const double across = 18.0 / kDefaultLens, high = across / 1.33;
  double distance = 0.0;
  for (int corner = 0; corner < 8; ++corner) {
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = ((corner >> i) & 1 ? hi[i] : lo[i]) - centre[i];
    const double depth = p[0] * back[0] + p[1] * back[1] + p[2] * back[2];
    const double x = p[0] * right[0] + p[1] * right[1] + p[2] * right[2];
    const double y = p[0] * up[0] + p[1] * up[1] + p[2] * up[2];
    // The corner is depth nearer the camera than the centre is.
    distance = std::fmax(distance, depth + std::fabs(x) / across);
    distance = std::fmax(distance, depth + std::fabs(y) / high);
  }
  distance *= 1.1;
  Viewpoint v;
  v.lens = kDefaultLens;
  v.target = Vec3{static_cast<float>(centre[0]), static_cast<float>(centre[1]),
                  static_cast<float>(centre[2])};
  v.location = Vec3{static_cast<float>(centre[0] + distance * back[0]),
                    static_cast<float>(centre[1] + distance * back[1]),
                    static_cast<float>(centre[2] + distance * back[2])};
  v.sky = SkyFor(AsWritten(v.location), AsWritten(v.target));
  return v;
}

// The light the program adds to a scene without one: white, a little behind
// and above the camera, so that what the camera sees is lit.
LightSource LightNear(const Viewpoint& v) {
  const double bx = static_cast<double>(v.location.x) - v.target.x;
  const double by = static_cast<double>(v.location.y) - v.target.y;
  const double bz = static_cast<double>(v.location.z) - v.target.z;
  const double distance = std::sqrt(bx * bx + by * by + bz * bz);
  LightSource l;
  l.position =
      Vec3{static_cast<float>(v.location.x + 0.1 * bx), static_cast<float>(v.location.y + 0.1 * by),
           static_cast<float>(v.location.z + 0.1 * bz + 0.1 * distance)};
  return l;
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
  return v;
}

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The POV-Ray output of the default mode: the camera whose target line has
// just been read, at once, as the DKB output writes it there.
void TakePovCamera(Run& run, const Scene& scene) {
  Viewpoint v;
  v.name = scene.block_name;
  v.location = scene.position;
  v.target = scene.target;
  v.lens = scene.lens;
  if (!IsFinite(v.location) || !IsFinite(v.target)) {
    Warn(run, scene.line,
         "the camera's position or target is not a finite number, which POV-Ray cannot read; "
         "the camera is left out");
    return;
  }
  if (v.location.x == v.target.x && v.location.y == v.target.y && v.location.z == v.target.z) {
    Warn(run, scene.line,
         "the camera stands on its target, so POV-Ray's camera would look nowhere; it is left "
         "out");
    return;
  }
  WritePovCamera(run, PovViewpoint(v));
}

// The POV-Ray output of the default mode: the light whose colour line has
// just been read, with the sphere the DKB output gives it.
void TakePovLight(Run& run, const Scene& scene) {
  if (!IsFinite(scene.position) || !IsFinite(scene.colour)) {
    Warn(run, scene.line,
         "the light's position or colour is not a finite number, which POV-Ray cannot read; the "
         "light is left out");
    return;
  }
  LightSource l;
  l.name = scene.block_name;
  l.position = scene.position;
  l.colour = scene.colour;
  WritePovLight(run, l, true);
}
}  // namespace

void AmbientLine(Run& run, Scene& scene, std::string_view line) {
  ScanAmbient(line, scene.colour);
  if (run.render_ready) {
    scene.ambient = scene.colour;
    scene.ambient_given = true;
    const Vec3& c = scene.colour;
    const float level = (c.x + c.y + c.z) / 3.0f;
    // A level the text cannot hold leaves DKB's own.
    scene.materials.ambient = level >= 0.0f ? (level <= 1.0f ? level : 1.0f) : -1.0f;
  }
}

void CameraLine(Run& run, Scene& scene, std::string_view line) {
  if (!run.render_ready && run.format == kDkb) {
    WriteCameraStart(run);
    return;
  }
  StartBlock(run, scene, kCameraBlock);
  // The DKB output's camera without a position line stands at the origin.
  if (!run.render_ready) scene.position = Vec3{0, 0, 0};
  float lens = 0;
  if (!ScanLens(line, lens)) {
    Warn(run, scene.line, "the camera line gives no lens; 3D Studio's %g mm is taken",
         static_cast<double>(kDefaultLens));
    lens = kDefaultLens;
  } else if (!(lens >= 0.01f && lens <= 100000.0f)) {
    Warn(run, scene.line, "a lens of %g mm cannot be; 3D Studio's %g mm is taken",
         static_cast<double>(lens), static_cast<double>(kDefaultLens));
    lens = kDefaultLens;
  }
  scene.lens = lens;
}

void DirectLightLine(Run& run, Scene& scene) {
  if (!run.render_ready && run.format == kDkb) {
    WriteLightStart(run);
    return;
  }
  StartBlock(run, scene, kLightBlock);
  // The DKB output's light without a position line stands at the origin.
  if (!run.render_ready) scene.position = Vec3{0, 0, 0};
}

void LightColourLine(Run& run, Scene& scene, std::string_view line) {
  ScanLightColour(line, scene.colour);
  if (!run.render_ready && run.format == kDkb) {
    WriteLightEnd(run, scene.colour);
    return;
  }
  if (scene.block != kLightBlock) {
    Warn(run, scene.line, "light color line outside a light; ignored");
    return;
  }
  scene.block = kNoBlock;
  if (run.render_ready) {
    TakeLight(run, scene);
  } else {
    TakePovLight(run, scene);
  }
}

void NamedObjectLine(Run& run, Scene& scene, std::string_view line) {
  if (run.render_ready) {
    // A named object ends the mesh and the block before it.
    FinishMesh(run, scene);
    EndBlock(run, scene);
  } else if (run.format == kPov) {
    EndBlock(run, scene);
  }
  ScanName(line, scene.object);
  if (!run.render_ready) {
    switch (run.format) {
      case kDkb:
        CheckObjectName(run, scene);
        WriteObjectComment(run, scene.object);
        break;
      case kPov:
        WritePovObjectComment(run, scene.object);
        break;
    }
  }
  ++run.objects;
  Say(run, "Working on: %s\n", scene.object.c_str());
}

void PositionLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.position);
  if (!run.render_ready && run.format == kDkb) {
    WriteTranslate(run, scene.position);
  } else if (scene.block == kNoBlock) {
    Warn(run, scene.line, "position line outside a camera or light; ignored");
  }
}

void TargetLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.target);
  if (run.render_ready || run.format == kPov) {
    if (scene.block != kCameraBlock) {
      Warn(run, scene.line, "target line outside a camera; ignored");
      return;
    }
    scene.block = kNoBlock;
    if (run.render_ready) {
      TakeCamera(run, scene);
    } else {
      TakePovCamera(run, scene);
    }
    return;
  }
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

void BankLine(Run& run, Scene& scene, std::string_view line) {
  float degrees = 0;
  if (ScanBankAngle(line, degrees) && degrees != 0.0f) {
    Warn(run, scene.line,
         "the camera's bank angle of %g degrees is not applied; the picture is level",
         static_cast<double>(degrees));
  }
}

void SpotlightLine(Run& run, Scene& scene) {
  Warn(run, scene.line,
       "a spotlight: DKB lights shine every way, so its beam is not applied and it lights as a "
       "point light");
}

void FinishScene(Run& run, Scene& scene) {
  FinishMesh(run, scene);
  EndBlock(run, scene);
  if (run.status != 0) return;
  const bool framed = scene.written.min_x <= scene.written.max_x;
  if (scene.cameras > 1) {
    Warn(run, scene.camera.line,
         "the input has %ld cameras; DKB looks through the last one, this one", scene.cameras);
  }
  if (scene.cameras == 0 && framed) scene.camera = FramingCamera(scene.written);
  const bool viewed = scene.cameras > 0 || framed;
  if (scene.lights.empty() && viewed) scene.lights.push_back(LightNear(scene.camera));
  switch (run.format) {
    case kDkb:
      for (const LightSource& l : scene.lights) WriteLightSource(run, scene, l);
      if (viewed) WriteViewpoint(run, scene.camera);
      break;
    case kPov:
      // As 3D Studio's, POV-Ray's lights are not seen.
      for (const LightSource& l : scene.lights) WritePovLight(run, l, false);
      if (viewed) WritePovCamera(run, PovViewpoint(scene.camera));
      break;
  }
}

void EndOfInput(Run& run, Scene& scene) { EndBlock(run, scene); }

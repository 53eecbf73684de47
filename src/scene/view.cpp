#include "scene/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "run/messages.h"
#include "scene/as_written.h"
#include "scene/dkb_names.h"
#include "scene/renderable.h"

namespace {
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

// What POV-Ray reads from the text the POV-Ray output writes for a finite
// `value`: its shortest digits (std::to_chars gives the digits PutShortest
// writes), read as a double.
double PovReadBack(float value) {
  char text[32];
  *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
  return std::strtod(text, nullptr);
}

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// POV-Ray stops at a camera whose location lies nearer its look_at point
// than this.
constexpr double kPovCameraLeast = 1e-5;

constexpr double kPi = 3.14159265358979323846;

// Half the picture spans tan(H/2) = 18 / lens across at unit distance, and
// that over 1.33 up and down (both renderers' pictures are 4:3).
constexpr double kAspect = 1.33;

void Normalise3(double* v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0.0) {
    for (int i = 0; i < 3; ++i) v[i] /= length;
  }
}

// A camera's frame: where it stands, its line of sight, the picture's right
// and up (after the bank), and the half spans of its picture.
struct Frame {
  double from[3], forward[3], right[3], up[3];
  double across, high;
};

Frame FrameOf(const Viewpoint& v) {
  Frame f;
  const Vec3 sky = BankedSky(v);
  f.from[0] = v.location.x;
  f.from[1] = v.location.y;
  f.from[2] = v.location.z;
  f.forward[0] = static_cast<double>(v.target.x) - v.location.x;
  f.forward[1] = static_cast<double>(v.target.y) - v.location.y;
  f.forward[2] = static_cast<double>(v.target.z) - v.location.z;
  Normalise3(f.forward);
  const double* d = f.forward;
  const double s[3] = {sky.x, sky.y, sky.z};
  // right = forward x sky, up = right x forward: right-handed, z up.
  f.right[0] = d[1] * s[2] - d[2] * s[1];
  f.right[1] = d[2] * s[0] - d[0] * s[2];
  f.right[2] = d[0] * s[1] - d[1] * s[0];
  Normalise3(f.right);
  f.up[0] = f.right[1] * d[2] - f.right[2] * d[1];
  f.up[1] = f.right[2] * d[0] - f.right[0] * d[2];
  f.up[2] = f.right[0] * d[1] - f.right[1] * d[0];
  f.across = 18.0 / static_cast<double>(v.lens);
  f.high = f.across / kAspect;
  return f;
}

bool InView(const Frame& f, double x, double y, double z) {
  const double p[3] = {x - f.from[0], y - f.from[1], z - f.from[2]};
  const double depth = p[0] * f.forward[0] + p[1] * f.forward[1] + p[2] * f.forward[2];
  if (!(depth > 0.0)) return false;
  const double across = p[0] * f.right[0] + p[1] * f.right[1] + p[2] * f.right[2];
  const double high = p[0] * f.up[0] + p[1] * f.up[1] + p[2] * f.up[2];
  return std::fabs(across) <= depth * f.across && std::fabs(high) <= depth * f.high;
}

// Whether the box may show in the view: one of its corners does, the camera
// stands in it, or the line of sight runs through it. For cameras that
// come after a mesh, whose vertices are gone by then: it may say "seen"
// where no vertex shows, never the other way.
bool MayShow(const Frame& f, const Bounds& b) {
  const double lo[3] = {b.min_x, b.min_y, b.min_z}, hi[3] = {b.max_x, b.max_y, b.max_z};
  for (int corner = 0; corner < 8; ++corner) {
    if (InView(f, corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
               corner & 4 ? hi[2] : lo[2]))
      return true;
  }
  // The line of sight against the box's slabs.
  double enter = 0.0, leave = HUGE_VAL;
  for (int i = 0; i < 3; ++i) {
    if (f.forward[i] == 0.0) {
      if (f.from[i] < lo[i] || f.from[i] > hi[i]) return false;
      continue;
    }
    double t0 = (lo[i] - f.from[i]) / f.forward[i], t1 = (hi[i] - f.from[i]) / f.forward[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave;
}

// The kept camera named `name` (as written, or without the quotes the
// input's names carry), in any case; -1 for none.
std::int64_t CameraNamed(const Scene& scene, const std::string& name) {
  auto same = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
      if (x != y) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < scene.viewpoints.size(); ++i) {
    const std::string& n = scene.viewpoints[i].name;
    const bool quoted = n.size() >= 2 && n.front() == '"' && n.back() == '"';
    if (same(n, name) || (quoted && same(n.substr(1, n.size() - 2), name))) {
      return static_cast<std::int64_t>(i);
    }
  }
  return -1;
}

// The names of the kept cameras, for messages.
std::string CameraList(const Scene& scene, std::int64_t chosen) {
  std::string list;
  for (std::size_t i = 0; i < scene.viewpoints.size(); ++i) {
    if (!list.empty()) list += ", ";
    list += scene.viewpoints[i].name.empty() ? "(unnamed)" : scene.viewpoints[i].name;
    if (static_cast<std::int64_t>(i) == chosen) list += " (looked through)";
  }
  return list;
}

// The camera the scene is seen through: the one --camera names, none for
// --camera auto, else the input's first. -1 for none.
std::int64_t ChooseCamera(Run& run, const Scene& scene) {
  if (scene.viewpoints.empty() || run.camera == "auto") return -1;
  if (run.camera.empty()) return 0;
  const std::int64_t named = CameraNamed(scene, run.camera);
  if (named >= 0) return named;
  WarnAboutInput(run, "no camera is named %s (the input's: %s); the first is looked through",
                 Quoted(run.camera).c_str(), CameraList(scene, -1).c_str());
  return 0;
}

// A light the program adds: white at `strength`, `aside` of the camera's
// distance to the right (to the left where negative) and `above` of it up.
LightSource LightBeside(const Viewpoint& v, double strength, double aside, double above) {
  const Frame f = FrameOf(v);
  const double dx = static_cast<double>(v.location.x) - v.target.x;
  const double dy = static_cast<double>(v.location.y) - v.target.y;
  const double dz = static_cast<double>(v.location.z) - v.target.z;
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  LightSource l;
  double p[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = f.from[i] + distance * (aside * f.right[i] + above * f.up[i]);
  }
  l.position = Vec3{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  const auto c = static_cast<float>(strength);
  l.colour = Vec3{c, c, c};
  return l;
}
}  // namespace

Viewpoint FramingCamera(const std::vector<Sphere>& spheres, const Bounds& box) {
  // A sphere about the box's centre that holds every mesh's sphere.
  Sphere bound;
  bound.centre[0] = 0.5 * (static_cast<double>(box.min_x) + box.max_x);
  bound.centre[1] = 0.5 * (static_cast<double>(box.min_y) + box.max_y);
  bound.centre[2] = 0.5 * (static_cast<double>(box.min_z) + box.max_z);
  for (const Sphere& m : spheres) {
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
      d2 += (m.centre[i] - bound.centre[i]) * (m.centre[i] - bound.centre[i]);
    bound.radius = std::max(bound.radius, std::sqrt(d2) + m.radius);
  }
  const double azimuth = 30.0 * kPi / 180.0, elevation = 30.0 * kPi / 180.0;
  // From the target to the camera.
  const double back[3] = {std::cos(elevation) * std::sin(azimuth),
                          -std::cos(elevation) * std::cos(azimuth), std::sin(elevation)};
  // The sphere fills the picture's height, the short side, but for a little
  // room: it subtends the half height's angle from this distance.
  const double half_high = std::atan(18.0 / kDefaultLens / kAspect);
  const double distance = std::max(bound.radius, 1e-6) * 1.08 / std::sin(half_high);
  Viewpoint v;
  v.lens = kDefaultLens;
  const double* c = bound.centre;
  v.target = Vec3{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
  v.location = Vec3{static_cast<float>(c[0] + distance * back[0]),
                    static_cast<float>(c[1] + distance * back[1]),
                    static_cast<float>(c[2] + distance * back[2])};
  v.sky = SkyFor(AsWritten(v.location), AsWritten(v.target));
  return v;
}

void AddLights(const Viewpoint& v, std::vector<LightSource>& lights) {
  // The key light above and to the left, a weaker fill from the right and
  // lower: faces that look different ways get different shades.
  lights.push_back(LightBeside(v, 1.0, -0.6, 0.6));
  lights.push_back(LightBeside(v, 0.45, 0.7, 0.1));
}

void NoteWrittenMesh(Scene& scene) {
  const Mesh& mesh = scene.mesh;
  std::vector<Frame> frames;  // of the cameras that have not yet seen a vertex
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < scene.viewpoints.size(); ++i) {
    if (scene.viewpoints[i].sees) continue;
    frames.push_back(FrameOf(scene.viewpoints[i]));
    which.push_back(i);
  }
  // The mesh's sphere: about the centre of its box, through its farthest
  // vertex.
  Sphere sphere;
  const Bounds& b = mesh.written;
  sphere.centre[0] = 0.5 * (static_cast<double>(b.min_x) + b.max_x);
  sphere.centre[1] = 0.5 * (static_cast<double>(b.min_y) + b.max_y);
  sphere.centre[2] = 0.5 * (static_cast<double>(b.min_z) + b.max_z);
  // Each vertex once, not at every corner: those outside the box of the
  // written faces belong to no written face; one inside it that no written
  // face uses widens nothing the box does not hold already.
  double farthest = 0.0;
  for (std::int64_t v = 0; v < mesh.vertices; ++v) {
    if (!mesh.vertex_filled[v]) continue;
    const Vec3& p = mesh.coords[v];
    if (!(p.x >= b.min_x && p.x <= b.max_x && p.y >= b.min_y && p.y <= b.max_y && p.z >= b.min_z &&
          p.z <= b.max_z))
      continue;
    const double dx = p.x - sphere.centre[0], dy = p.y - sphere.centre[1],
                 dz = p.z - sphere.centre[2];
    farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
    for (std::size_t k = 0; k < frames.size(); ++k) {
      if (!scene.viewpoints[which[k]].sees && InView(frames[k], p.x, p.y, p.z)) {
        scene.viewpoints[which[k]].sees = true;
      }
    }
  }
  sphere.radius = std::sqrt(farthest);
  scene.mesh_spheres.push_back(sphere);
  scene.mesh_boxes.push_back(mesh.written);
}

Vec3 BankedSky(const Viewpoint& v) {
  if (v.roll == 0.0f) return v.sky;
  double d[3] = {static_cast<double>(v.target.x) - v.location.x,
                 static_cast<double>(v.target.y) - v.location.y,
                 static_cast<double>(v.target.z) - v.location.z};
  Normalise3(d);
  const double u[3] = {v.sky.x, v.sky.y, v.sky.z};
  // The sky's part across the line of sight, and the picture's right.
  const double along = u[0] * d[0] + u[1] * d[1] + u[2] * d[2];
  double up[3];
  for (int i = 0; i < 3; ++i) up[i] = u[i] - along * d[i];
  Normalise3(up);
  const double right[3] = {d[1] * up[2] - d[2] * up[1], d[2] * up[0] - d[0] * up[2],
                           d[0] * up[1] - d[1] * up[0]};
  const double angle = static_cast<double>(v.roll) * kPi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  return Vec3{static_cast<float>(c * up[0] + s * right[0]),
              static_cast<float>(c * up[1] + s * right[1]),
              static_cast<float>(c * up[2] + s * right[2])};
}

CameraFault FaultOf(const Viewpoint& v, Format format) {
  if (format == kPov) {
    if (!IsFinite(v.location) || !IsFinite(v.target)) return kCameraTooFar;
    const double dx = PovReadBack(v.target.x) - PovReadBack(v.location.x);
    const double dy = PovReadBack(v.target.y) - PovReadBack(v.location.y);
    const double dz = PovReadBack(v.target.z) - PovReadBack(v.location.z);
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < kPovCameraLeast) return kCameraOnTarget;
    return kCameraFine;
  }
  if (!Printable(v.location) || !Printable(v.target)) return kCameraTooFar;
  const Point64 from = AsWritten(v.location), to = AsWritten(v.target);
  if (from.x == to.x && from.y == to.y && from.z == to.z) return kCameraOnTarget;
  return kCameraFine;
}

bool SeesBox(Viewpoint v, const Bounds& box) {
  v.sky = SkyFor(AsWritten(v.location), AsWritten(v.target));
  return MayShow(FrameOf(v), box);
}

bool PovTakesCamera(Run& run, const Viewpoint& v, long where) {
  switch (FaultOf(v, kPov)) {
    case kCameraTooFar:
      Warn(run, where,
           "the camera's position or target is not a finite number, which POV-Ray cannot read; "
           "the camera is left out");
      return false;
    case kCameraOnTarget:
      Warn(run, where,
           "the camera stands on its target, or less than 1e-05 from it as written, where "
           "POV-Ray stops (\"Camera location and look_at point must be different\"), "
           "so POV-Ray's camera would look nowhere; it is left out");
      return false;
    case kCameraFine:
      break;
  }
  return true;
}

namespace {
bool DkbTakesCamera(Run& run, const Viewpoint& v, long where) {
  switch (FaultOf(v, kDkb)) {
    case kCameraTooFar:
      Warn(run, where,
           "the camera's position or target is too far out for the DKB renderer to read; the "
           "camera is left out");
      return false;
    case kCameraOnTarget:
      Warn(run, where, "the camera stands on its target, so it looks nowhere; it is left out");
      return false;
    case kCameraFine:
      break;
  }
  return true;
}
}  // namespace

bool KeepCamera(Run& run, Scene& scene, Viewpoint v, long where) {
  const bool takes =
      run.format == kPov ? PovTakesCamera(run, v, where) : DkbTakesCamera(run, v, where);
  if (!takes) return false;
  v.sky = SkyFor(AsWritten(v.location), AsWritten(v.target));
  // The meshes written before it are known by their boxes alone.
  const Frame f = FrameOf(v);
  v.sees = std::any_of(scene.mesh_boxes.begin(), scene.mesh_boxes.end(),
                       [&](const Bounds& b) { return MayShow(f, b); });
  scene.viewpoints.push_back(v);
  ++scene.cameras;
  return true;
}

bool PovTakesLight(Run& run, const LightSource& l, long where) {
  if (IsFinite(l.position) && IsFinite(l.colour)) return true;
  Warn(run, where,
       "the light's position or colour is not a finite number, which POV-Ray cannot read; the "
       "light is left out");
  return false;
}

bool KeepLight(Run& run, Scene& scene, LightSource l, long where) {
  if (run.format == kPov) {
    if (!PovTakesLight(run, l, where)) return false;
    scene.lights.push_back(l);
    return true;
  }
  if (!Printable(l.position)) {
    Warn(run, where,
         "the light's position is too far out for the DKB renderer to read; the light is left "
         "out");
    return false;
  }
  if (!Printable(l.colour)) {
    Warn(run, where, "the light's colour cannot be written; the light is white");
    l.colour = Vec3{1, 1, 1};
  }
  scene.lights.push_back(l);
  return true;
}

namespace {
// Neither renderer draws anything farther than this from the camera (DKB's
// Max_Distance; POV-Ray's own limit, which it measures in a mesh's
// coordinates, so that no transformation of the mesh brings it nearer).
constexpr double kFarthestDrawn = 1e7;

double Distance(const Vec3& a, double x, double y, double z) {
  const double dx = x - a.x, dy = y - a.y, dz = z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Warns where some of the written faces lie beyond what the renderer draws
// from the camera, the input's (`own`) or the one the program adds: the
// picture lacks them, all of them where even the nearest point of their box
// is that far (a scene a few million units across, framed by the camera the
// program adds).
void CheckReach(Run& run, const Scene& scene, bool own) {
  const Bounds& b = scene.written;
  const Vec3& c = scene.camera.location;
  double farthest = 0.0;
  for (int corner = 0; corner < 8; ++corner) {
    farthest = std::fmax(farthest,
                         Distance(c, corner & 1 ? b.max_x : b.min_x, corner & 2 ? b.max_y : b.min_y,
                                  corner & 4 ? b.max_z : b.min_z));
  }
  if (farthest <= kFarthestDrawn) return;
  const double nearest =
      Distance(c, std::clamp(c.x, b.min_x, b.max_x), std::clamp(c.y, b.min_y, b.max_y),
               std::clamp(c.z, b.min_z, b.max_z));
  const char* renderer = run.format == kPov ? "POV-Ray" : "the DKB renderer";
  const char* lacks =
      nearest > kFarthestDrawn ? "shows none of them" : "may lack those farther than that";
  if (own) {
    Warn(run, scene.camera.line,
         "the scene's faces lie %.0f to %.0f units from this camera, but %s draws nothing "
         "farther than 10000000 from the camera, so the picture %s; scale the scene down",
         nearest, farthest, renderer, lacks);
  } else {
    WarnAboutInput(run,
                   "the scene's faces lie %.0f to %.0f units from the camera the program adds to "
                   "frame them, but %s draws nothing farther than 10000000 from the camera, so the "
                   "picture %s; scale the scene down",
                   nearest, farthest, renderer, lacks);
  }
}
}  // namespace

void ReportPovCameras(Run& run, const Scene& scene) {
  if (scene.viewpoints.size() <= 1) return;
  const auto last = static_cast<std::int64_t>(scene.viewpoints.size()) - 1;
  Say(run,
      "Cameras: %s; POV-Ray looks through one, so the .pov keeps the last, as DKB looks "
      "through the last\n",
      CameraList(scene, last).c_str());
  if (scene.pov_cameras_stay) {
    Warn(run, scene.viewpoints.back().line,
         "the main output is no file that can be rewritten, so the cameras before this one stay "
         "in it, and POV-Ray warns of them; it looks through this one, the last");
  }
}

bool FrameView(Run& run, Scene& scene) {
  const bool framed = !Empty(scene.written);
  const std::int64_t chosen = ChooseCamera(run, scene);
  if (scene.viewpoints.size() > 1) {
    Say(run, "Cameras: %s; --camera NAME looks through another\n",
        CameraList(scene, chosen).c_str());
  }
  if (chosen >= 0) {
    scene.camera = scene.viewpoints[static_cast<std::size_t>(chosen)];
  } else if (framed) {
    scene.camera = FramingCamera(scene.mesh_spheres, scene.written);
    // The program's camera, though the input has its own: say so.
    if (!scene.viewpoints.empty())
      scene.camera.name = "a camera that frames every mesh (--camera auto)";
  }
  const bool viewed = chosen >= 0 || framed;
  if (chosen >= 0 && framed && !scene.camera.sees) {
    const Viewpoint& v = scene.camera;
    Warn(run, v.line,
         "camera %s sees none of the scene: from (%g, %g, %g) it looks at (%g, %g, %g), and no "
         "vertex of a written mesh lies in its view; --camera auto frames the scene",
         v.name.empty() ? "\"\"" : v.name.c_str(), static_cast<double>(v.location.x),
         static_cast<double>(v.location.y), static_cast<double>(v.location.z),
         static_cast<double>(v.target.x), static_cast<double>(v.target.y),
         static_cast<double>(v.target.z));
  }
  if (scene.lights.empty() && viewed) AddLights(scene.camera, scene.lights);
  if (scene.background_given && run.format == kDkb) {
    WarnAboutInput(run,
                   "the scene's background colour is not written: DKB 2.12 has none, and what "
                   "no ray meets is black");
  }
  // A camera that sees none of the scene has its warning already.
  if (framed && (chosen < 0 || scene.camera.sees)) CheckReach(run, scene, chosen >= 0);
  return viewed;
}

#include "binary/animation3ds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "binary/mesh3ds.h"
#include "binary/place3ds.h"
#include "binary/placement.h"
#include "binary/tracks.h"
#include "binary/view3ds.h"
#include "run/messages.h"
#include "run/names.h"
#include "scene/animation.h"
#include "scene/dkb_names.h"
#include "scene/mesh.h"
#include "scene/pov_names.h"
#include "scene/view.h"
#include "writer/output.h"

namespace {
// The frames: the keyframer's range, at most run.animation_frames of them.
void TakeRange(Run& run, const Keyframer& kf, Animation& a) {
  if (!kf.given) {
    WarnAboutInput(run,
                   "the file has no keyframer (chunk 0xB000), so it has no frames: --animation "
                   "writes the editor's scene as its only frame, 0");
    return;
  }
  a.first = kf.first;
  a.last = kf.last;
  const std::int64_t count = std::int64_t{a.last} - a.first + 1;
  if (count > run.animation_frames) {
    a.last = static_cast<std::int32_t>(a.first + run.animation_frames - 1);
    WarnAboutInput(run,
                   "the keyframer's frames %d to %d are %lld frames, more than the %lld that "
                   "--animation writes; frames %d to %d are written",
                   kf.first, kf.last, static_cast<long long>(count),
                   static_cast<long long>(run.animation_frames), a.first, a.last);
  }
}

std::size_t FrameCount(const Animation& a) {
  return static_cast<std::size_t>(std::int64_t{a.last} - a.first + 1);
}

// Whether POV-Ray can read every number of the map, each written as a float.
bool Writable(const Affine& a) {
  for (const auto& row : a.m) {
    for (double v : row) {
      if (!(std::fabs(v) <= FLT_MAX)) return false;
    }
  }
  return true;
}

// Whether the map flattens its mesh (a scale of 0): POV-Ray refuses a
// matrix one of whose axes, less its parts along those before it, is
// shorter than 1e-10, as its numbers are written (floats).
bool Flattens(const Affine& a) {
  double unit[3][3];
  for (int j = 0; j < 3; ++j) {
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = static_cast<float>(a.m[i][j]);
    for (int k = 0; k < j; ++k) {
      const double along = v[0] * unit[k][0] + v[1] * unit[k][1] + v[2] * unit[k][2];
      for (int i = 0; i < 3; ++i) v[i] -= along * unit[k][i];
    }
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length >= 1e-10)) return true;
    for (int i = 0; i < 3; ++i) unit[j][i] = v[i] / length;
  }
  return false;
}

// Where placement p puts its mesh's own axes at each frame; a single entry
// where it stands still. At a frame where the map flattens the mesh it is
// not shown, as a still of that frame leaves out its faces of no area.
std::vector<FramePlace> FramesOf(Run& run, const Editor& editor, const Keyframer& kf,
                                 const Animation& a, const MeshPlacement& p) {
  const Affine editor_place = Inverse(OwnAxes(editor.meshes[p.mesh]));
  const Node* node = p.node >= 0 ? &kf.nodes[static_cast<std::size_t>(p.node)] : nullptr;
  std::vector<FramePlace> frames;
  bool unwritable = false, flat = false, still = true;
  for (std::int32_t f = a.first;; ++f) {
    FramePlace at;
    at.place = p.editor || node == nullptr ? editor_place
                                           : NodePlace(kf, static_cast<std::size_t>(p.node), f);
    at.shown = node == nullptr || !HiddenAt(node->hide, f);
    if (at.shown && !Writable(at.place)) {
      at.shown = false;
      unwritable = true;
    } else if (at.shown && Flattens(at.place)) {
      at.shown = false;
      flat = true;
    }
    still = still && (frames.empty() || SamePlace(frames.front(), at));
    frames.push_back(at);
    if (f == a.last) break;
  }
  if (unwritable) {
    Warn(run, static_cast<long>(p.at),
         "at some frames the keyframer puts %s too far out for POV-Ray's numbers; it is left "
         "out there",
         Quoted(p.name).c_str());
  }
  if (flat) {
    Say(run, "Flattened by a scale of 0 at some frames, left out there: %s\n",
        ObjectName(p.name).c_str());
  }
  if (still) frames.resize(1);
  return frames;
}

// The box of `box` mapped by `place`.
Bounds MappedBox(const Bounds& box, const Affine& place) {
  Bounds out;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{corner & 1 ? box.max_x : box.min_x, corner & 2 ? box.max_y : box.min_y,
                 corner & 4 ? box.max_z : box.min_z};
    Widen(out, BoundsOf(Apply(place, p)));
  }
  return out;
}

// The scene's box and the meshes' spheres (which the program's camera
// frames) and boxes (which cameras may see) take in where the current mesh
// stands at `place`: its sphere about the centre of its box there, through
// its farthest vertex.
void NotePlaced(Scene& scene, const Affine& place) {
  const Mesh& mesh = scene.mesh;
  std::vector<bool> used(static_cast<std::size_t>(mesh.vertices), false);
  for (std::int64_t f = 0; f < mesh.faces; ++f) {
    if (!Written(mesh, f)) continue;
    const Corners& t = mesh.tiplist[f];
    for (std::int32_t v : {t.a, t.b, t.c}) used[static_cast<std::size_t>(v)] = true;
  }
  std::vector<Vec3> points;
  Bounds box;
  for (std::size_t v = 0; v < used.size(); ++v) {
    if (!used[v]) continue;
    points.push_back(Apply(place, mesh.coords[static_cast<std::int64_t>(v)]));
    Widen(box, BoundsOf(points.back()));
  }
  if (Empty(box)) return;
  Sphere sphere;
  sphere.centre[0] = 0.5 * (static_cast<double>(box.min_x) + box.max_x);
  sphere.centre[1] = 0.5 * (static_cast<double>(box.min_y) + box.max_y);
  sphere.centre[2] = 0.5 * (static_cast<double>(box.min_z) + box.max_z);
  double farthest = 0.0;
  for (const Vec3& p : points) {
    const double d[3] = {p.x - sphere.centre[0], p.y - sphere.centre[1], p.z - sphere.centre[2]};
    farthest = std::max(farthest, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  }
  sphere.radius = std::sqrt(farthest);
  Widen(scene.written, box);
  scene.mesh_spheres.push_back(sphere);
  scene.mesh_boxes.push_back(box);
}

// What the animation's meshes are: the placements, where each stands at
// each frame, and each declared mesh's box in its own axes.
struct Meshes {
  std::vector<MeshPlacement> list;
  std::vector<std::vector<FramePlace>> frames;  // of each placement
  std::vector<Bounds> boxes;                    // of each declared mesh
};

// Declares editor mesh m in its own axes; the scene notes where its
// placements stand at the first frame. The index of the declaration, or -1
// where the mesh has no face to write (or its arrays cannot be had).
std::int64_t Declare(Run& run, Source& src, Scene& scene, const Editor& editor, std::size_t m,
                     Meshes& meshes, Animation& a) {
  const EditorMesh& mesh = editor.meshes[m];
  if (!FillMesh(run, src, scene, mesh, OwnAxes(mesh), false, ObjectName(mesh.name))) return -1;
  CheckComplete(run, scene.mesh);
  // PrepareForRenderer notes the mesh in its own axes: the scene keeps what
  // it had, and notes the placements instead.
  const Bounds written = scene.written;
  const std::size_t noted = scene.mesh_boxes.size();
  const bool writes = PrepareForRenderer(run, scene);
  scene.written = written;
  scene.mesh_spheres.resize(noted);
  scene.mesh_boxes.resize(noted);
  if (!writes) return -1;
  const std::string identifier = PovIdentifier("Mesh_" + mesh.name, scene.materials.pov_taken,
                                               scene.materials.pov_next_suffix);
  WriteMeshDeclaration(run, scene, scene.normals, identifier);
  for (std::size_t i = 0; i < meshes.list.size(); ++i) {
    const FramePlace& first = meshes.frames[i].front();
    if (meshes.list[i].mesh == m && first.shown) NotePlaced(scene, first.place);
  }
  meshes.boxes.push_back(scene.mesh.written);
  a.declared.push_back(identifier);
  EndMesh(scene);
  return static_cast<std::int64_t>(a.declared.size()) - 1;
}

// Every placement of a mesh not hidden in the editor, its mesh declared
// where it comes first.
void PlaceMeshes(Run& run, Source& src, Scene& scene, const Editor& editor, const Keyframer& kf,
                 Meshes& meshes, Animation& a) {
  meshes.list = ListMeshes(run, editor, kf);
  for (const MeshPlacement& p : meshes.list)
    meshes.frames.push_back(FramesOf(run, editor, kf, a, p));
  constexpr std::int64_t kNotYet = -2;
  std::vector<std::int64_t> declared(editor.meshes.size(), kNotYet);
  for (std::size_t i = 0; i < meshes.list.size() && run.status == 0; ++i) {
    const MeshPlacement& p = meshes.list[i];
    const std::string object = ObjectName(p.name);
    ++run.objects;
    if (editor.meshes[p.mesh].hidden) {
      Say(run, "Hidden, left out: %s\n", object.c_str());
      continue;
    }
    Say(run, "Working on: %s\n", object.c_str());
    if (declared[p.mesh] == kNotYet) {
      declared[p.mesh] = Declare(run, src, scene, editor, p.mesh, meshes, a);
    }
    if (declared[p.mesh] < 0) continue;
    a.placed.push_back(
        PlacedMesh{object, static_cast<std::size_t>(declared[p.mesh]), meshes.frames[i]});
  }
}

// The editor's camera a kept camera is, or -1 for the program's own.
std::int64_t EditorCameraOf(const Editor& editor, const Viewpoint& v) {
  for (std::size_t i = 0; i < editor.cameras.size(); ++i) {
    const EditorCamera& c = editor.cameras[i];
    if (static_cast<long>(c.at) == v.line && ObjectName(c.name) == v.name) {
      return static_cast<std::int64_t>(i);
    }
  }
  return -1;
}

// Whether some placement may show to the camera at frame index f.
bool SeesAt(const Viewpoint& v, const Meshes& meshes, const Animation& a, std::size_t f) {
  for (const PlacedMesh& p : a.placed) {
    const FramePlace& at = PlaceAt(p, f);
    if (at.shown && SeesBox(v, MappedBox(meshes.boxes[p.mesh], at.place))) return true;
  }
  return false;
}

// A camera of the file sees the scene where some placement may show to it
// at some frame, not only at the first.
void SeenAtAnyFrame(const Editor& editor, const Keyframer& kf, const Meshes& meshes,
                    const Animation& a, Scene& scene) {
  for (Viewpoint& kept : scene.viewpoints) {
    const std::int64_t c = EditorCameraOf(editor, kept);
    if (c < 0) continue;
    const auto camera = static_cast<std::size_t>(c);
    for (std::size_t f = 0; f < FrameCount(a) && !kept.sees; ++f) {
      const double frame = a.first + static_cast<double>(f);
      bool bad_lens = false;
      const Viewpoint v =
          ViewpointOf(editor.cameras[camera], CamerasAt(editor, kf, frame)[camera], bad_lens);
      kept.sees = FaultOf(v, kPov) == kCameraFine && SeesAt(v, meshes, a, f);
    }
  }
}

// The camera looked through at each frame: the chosen one of the file as
// the keyframer moves it, or the program's own, standing still. A frame at
// which the file's camera cannot be looked through keeps the frame before's.
void TakeCameras(Run& run, const Editor& editor, const Keyframer& kf, const Scene& scene,
                 Animation& a) {
  const std::int64_t c = EditorCameraOf(editor, scene.camera);
  a.cameras.assign(FrameCount(a), scene.camera);
  if (c < 0) return;
  const auto camera = static_cast<std::size_t>(c);
  long faults = 0, first_fault = 0;
  for (std::size_t f = 1; f < a.cameras.size(); ++f) {
    const double frame = a.first + static_cast<double>(f);
    bool bad_lens = false;
    Viewpoint v =
        ViewpointOf(editor.cameras[camera], CamerasAt(editor, kf, frame)[camera], bad_lens);
    if (FaultOf(v, kPov) != kCameraFine) {
      if (faults++ == 0) first_fault = static_cast<long>(frame);
      v = a.cameras[f - 1];
    }
    a.cameras[f] = v;
  }
  if (faults > 0) {
    Warn(run, scene.camera.line,
         "at %ld frames from frame %ld on, camera %s stands on its target or too far out; each "
         "keeps the camera of the frame before",
         faults, first_fault, scene.camera.name.c_str());
  }
}

// The lights at each frame: the file's that were kept, as the keyframer
// moves them, or the program's, beside the camera of each frame.
void TakeLights(const Editor& editor, const Keyframer& kf, const std::vector<std::size_t>& kept,
                const Scene& scene, Animation& a) {
  a.lights.assign(FrameCount(a), {});
  for (std::size_t f = 0; f < a.lights.size(); ++f) {
    if (kept.empty()) {
      if (!scene.lights.empty() && !a.cameras.empty()) AddLights(a.cameras[f], a.lights[f]);
      continue;
    }
    const std::vector<LightPlacement> at = LightsAt(editor, kf, a.first + static_cast<double>(f));
    for (std::size_t l : kept) {
      bool bad_cone = false;
      a.lights[f].push_back(LightOf(editor.lights[l], at[l], bad_cone));
    }
  }
}
}  // namespace

void WriteAnimatedScene(Run& run, Source& src, Scene& scene, const Editor& editor,
                        const Keyframer& kf) {
  Animation a;
  TakeRange(run, kf, a);
  Meshes meshes;
  PlaceMeshes(run, src, scene, editor, kf, meshes, a);
  if (run.status != 0) return;
  Placements first;  // the lights and cameras at the first frame; the meshes are placed
  first.cameras = CamerasAt(editor, kf, a.first);
  first.lights = LightsAt(editor, kf, a.first);
  const std::vector<std::size_t> kept = KeepLights(run, scene, editor, first);
  KeepCameras(run, scene, editor, first);
  SeenAtAnyFrame(editor, kf, meshes, a, scene);
  if (FrameView(run, scene)) TakeCameras(run, editor, kf, scene, a);
  TakeLights(editor, kf, kept, scene, a);
  WriteAnimation(run, scene, a);
  Say(run, "Animation of frames %d to %d; POV-Ray renders each with: povray +I%s +KFI%d +KFF%d\n",
      a.first, a.last, BaseName(run.out.name).c_str(), a.first, a.last);
}

#include "binary/place3ds.h"

#include <algorithm>

#include "binary/tracks.h"
#include "run/messages.h"
#include "scene/dkb_names.h"

namespace {
constexpr const char kDummy[] = "$$$DUMMY";

// A node's own placement in its parent's frame: T(position) R S.
Affine NodeLocal(const Node& node, double frame) {
  double p[3] = {0, 0, 0}, s[3] = {1, 1, 1};
  ValueAt(node.position, frame, 3, p);
  ValueAt(node.scale, frame, 3, s);
  Quat q;
  RotationAt(node.rotation, frame, q);
  double r[3][3];
  RotationOf(q, r);
  Affine rotation;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) rotation.m[i][j] = r[i][j];
  }
  return Multiply(Translation(p[0], p[1], p[2]), Multiply(rotation, Scaling(s[0], s[1], s[2])));
}

// The node's placement in the world: its parents' after its own. Parents
// come before their children (the reader makes sure), so the walk ends.
Affine NodeWorld(const Keyframer& kf, std::size_t node, double frame) {
  Affine world = NodeLocal(kf.nodes[node], frame);
  for (std::int32_t p = kf.nodes[node].parent; p >= 0;
       p = kf.nodes[static_cast<std::size_t>(p)].parent) {
    world = Multiply(NodeLocal(kf.nodes[static_cast<std::size_t>(p)], frame), world);
  }
  return world;
}

// The object's own axes as a map from its local points to the world.
Affine AxesMap(const EditorMesh& mesh) {
  const Axes& a = mesh.axes;
  Affine m;
  const Vec3* columns[4] = {&a.x, &a.y, &a.z, &a.origin};
  for (int j = 0; j < 4; ++j) {
    m.m[0][j] = columns[j]->x;
    m.m[1][j] = columns[j]->y;
    m.m[2][j] = columns[j]->z;
  }
  return m;
}

// The editor's meshes in the order of their names (and of their indices
// among meshes of one name), so that each node finds its mesh by a binary
// search: a file of many objects, each with its node, takes time in
// proportion to their number, not to its square.
std::vector<std::size_t> ByName(const Editor& editor) {
  std::vector<std::size_t> order(editor.meshes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return editor.meshes[a].name < editor.meshes[b].name;
  });
  return order;
}

// The index of the first editor mesh named `name`, or -1.
std::int64_t MeshNamed(const Editor& editor, const std::vector<std::size_t>& by_name,
                       const std::string& name) {
  const auto at = std::lower_bound(
      by_name.begin(), by_name.end(), name,
      [&](std::size_t m, const std::string& n) { return editor.meshes[m].name < n; });
  if (at == by_name.end() || editor.meshes[*at].name != name) return -1;
  return static_cast<std::int64_t>(*at);
}

bool Tracked(const Node& n) {
  return !n.position.keys.empty() || !n.rotation.keys.empty() || !n.scale.keys.empty();
}

Vec3 ToVec3(const double* v) {
  return Vec3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// The world position of a camera's or light's node at `frame`.
Vec3 NodePosition(const Keyframer& kf, std::size_t node, double frame, const Vec3& editor) {
  if (!Tracked(kf.nodes[node])) return editor;
  return Apply(NodeWorld(kf, node, frame), Vec3{0, 0, 0});
}

// The node of `kind` named `name`, or -1.
std::int64_t NodeNamed(const Keyframer& kf, NodeKind kind, const std::string& name) {
  for (std::size_t i = 0; i < kf.nodes.size(); ++i) {
    if (kf.nodes[i].kind == kind && kf.nodes[i].name == name) return static_cast<std::int64_t>(i);
  }
  return -1;
}

// The placements at `frame`, but for those a hide track hides there.
void PlaceMeshes(Run& run, const Editor& editor, const Keyframer& kf, double frame,
                 Placements& out) {
  // In place: a scene of many meshes holds one list of them, not two.
  out.meshes = ListMeshes(run, editor, kf);
  std::size_t kept = 0;
  for (MeshPlacement& p : out.meshes) {
    if (p.node >= 0) {
      const auto node = static_cast<std::size_t>(p.node);
      if (!p.editor) p.place = MeshPlace(kf, node, editor.meshes[p.mesh], frame);
      if (HiddenAt(kf.nodes[node].hide, frame)) {
        Say(run, "Hidden at frame %g, left out: \"%s\"\n", frame, p.name.c_str());
        continue;
      }
    }
    if (&out.meshes[kept] != &p) out.meshes[kept] = std::move(p);
    ++kept;
  }
  out.meshes.resize(kept);
}
}  // namespace

std::vector<MeshPlacement> ListMeshes(Run& run, const Editor& editor, const Keyframer& kf) {
  // Each object node's mesh first, so that the list takes the room it needs
  // and no more.
  const std::vector<std::size_t> by_name = ByName(editor);
  std::vector<std::int64_t> mesh_of(kf.nodes.size(), -1);
  std::vector<bool> placed(editor.meshes.size(), false);
  std::size_t count = 0;
  for (std::size_t n = 0; n < kf.nodes.size(); ++n) {
    const Node& node = kf.nodes[n];
    if (node.kind != kObjectNode || node.name == kDummy) continue;
    mesh_of[n] = MeshNamed(editor, by_name, node.name);
    if (mesh_of[n] < 0) {
      Warn(run, static_cast<long>(node.at),
           "keyframer node %s names no mesh of the editor; it is passed over",
           Quoted(node.name).c_str());
      continue;
    }
    placed[static_cast<std::size_t>(mesh_of[n])] = true;
    ++count;
  }
  for (std::size_t m = 0; m < editor.meshes.size(); ++m) count += placed[m] ? 0 : 1;
  std::vector<MeshPlacement> out;
  out.reserve(count);
  for (std::size_t n = 0; n < kf.nodes.size(); ++n) {
    const std::int64_t m = mesh_of[n];
    if (m < 0) continue;
    const Node& node = kf.nodes[n];
    MeshPlacement p;
    p.mesh = static_cast<std::size_t>(m);
    p.name = node.instance.empty() ? node.name : node.name + "." + node.instance;
    p.at = node.at;
    p.node = static_cast<std::int64_t>(n);
    p.editor = !Tracked(node) || node.keeps_editor;
    out.push_back(p);
  }
  for (std::size_t m = 0; m < editor.meshes.size(); ++m) {
    if (placed[m]) continue;
    MeshPlacement p;
    p.mesh = m;
    p.name = editor.meshes[m].name;
    p.at = editor.meshes[m].at;
    out.push_back(p);
  }
  return out;
}

std::vector<CameraPlacement> CamerasAt(const Editor& editor, const Keyframer& kf, double frame) {
  std::vector<CameraPlacement> out;
  for (std::size_t c = 0; c < editor.cameras.size(); ++c) {
    const EditorCamera& cam = editor.cameras[c];
    CameraPlacement p;
    p.camera = c;
    p.position = cam.position;
    p.target = cam.target;
    p.roll = cam.bank;
    const std::int64_t node = NodeNamed(kf, kCameraNode, cam.name);
    const std::int64_t target = NodeNamed(kf, kTargetNode, cam.name);
    if (node >= 0) {
      const Node& n = kf.nodes[static_cast<std::size_t>(node)];
      p.position = NodePosition(kf, static_cast<std::size_t>(node), frame, cam.position);
      double v = 0;
      if (ValueAt(n.roll, frame, 1, &v)) p.roll = static_cast<float>(v);
      if (ValueAt(n.fov, frame, 1, &v)) p.fov = static_cast<float>(v);
    }
    if (target >= 0) {
      p.target = NodePosition(kf, static_cast<std::size_t>(target), frame, cam.target);
    }
    out.push_back(p);
  }
  return out;
}

std::vector<LightPlacement> LightsAt(const Editor& editor, const Keyframer& kf, double frame) {
  std::vector<LightPlacement> out;
  for (std::size_t l = 0; l < editor.lights.size(); ++l) {
    const EditorLight& light = editor.lights[l];
    LightPlacement p;
    p.light = l;
    p.position = light.position;
    p.target = light.target;
    p.colour = light.colour;
    p.hotspot = light.hotspot;
    p.falloff = light.falloff;
    const std::int64_t node = NodeNamed(kf, light.spot ? kSpotNode : kLightNode, light.name);
    if (node >= 0) {
      const Node& n = kf.nodes[static_cast<std::size_t>(node)];
      p.position = NodePosition(kf, static_cast<std::size_t>(node), frame, light.position);
      double v[3];
      if (ValueAt(n.colour, frame, 3, v)) p.colour = ToVec3(v);
      if (ValueAt(n.hotspot, frame, 1, v)) p.hotspot = static_cast<float>(v[0]);
      if (ValueAt(n.falloff, frame, 1, v)) p.falloff = static_cast<float>(v[0]);
    }
    const std::int64_t target = light.spot ? NodeNamed(kf, kSpotTargetNode, light.name) : -1;
    if (target >= 0) {
      p.target = NodePosition(kf, static_cast<std::size_t>(target), frame, light.target);
    }
    out.push_back(p);
  }
  return out;
}

Affine OwnAxes(const EditorMesh& mesh) {
  const Affine axes = AxesMap(mesh);
  const Affine mirror = Determinant(axes) < 0 ? Scaling(-1, 1, 1) : Affine{};
  return Multiply(mirror, Inverse(axes));
}

Affine NodePlace(const Keyframer& kf, std::size_t node, double frame) {
  const Node& n = kf.nodes[node];
  return Multiply(NodeWorld(kf, node, frame), Translation(-n.pivot[0], -n.pivot[1], -n.pivot[2]));
}

Affine MeshPlace(const Keyframer& kf, std::size_t node, const EditorMesh& mesh, double frame) {
  return Multiply(NodePlace(kf, node, frame), OwnAxes(mesh));
}

Placements PlaceAll(Run& run, const Editor& editor, const Keyframer& kf, double frame) {
  Placements out;
  PlaceMeshes(run, editor, kf, frame, out);
  out.cameras = CamerasAt(editor, kf, frame);
  out.lights = LightsAt(editor, kf, frame);
  return out;
}

// Where the keyframer puts each object at a frame: every placement of a mesh
// (an instance is one more), each camera with its target and each light.
// A file without a keyframer, and an object without a node, keep the
// editor's placement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binary/editor.h"
#include "binary/keyframer.h"
#include "binary/placement.h"

struct MeshPlacement {
  std::size_t mesh = 0;    // in Editor::meshes
  std::string name;        // the object's name: the mesh's, or NAME.INSTANCE for an instance
  std::size_t at = 0;      // the node's offset, or the object's without one
  Affine place;            // from the editor's world points to the frame's
  bool editor = true;      // no node places it: the editor's points stand
  std::int64_t node = -1;  // in Keyframer::nodes: the node that places it; -1 for none
};

struct CameraPlacement {
  std::size_t camera = 0;  // in Editor::cameras
  Vec3 position{0, 0, 0}, target{0, 0, 0};
  float roll = 0.0f;  // degrees
  float fov = 0.0f;   // degrees across; 0 where no track gives it
};

struct LightPlacement {
  std::size_t light = 0;  // in Editor::lights
  Vec3 position{0, 0, 0}, target{0, 0, 0};
  Vec3 colour{1, 1, 1};
  float hotspot = 0.0f, falloff = 0.0f;
};

struct Placements {
  std::vector<MeshPlacement> meshes;  // in the keyframer's order, then meshes without a node
  std::vector<CameraPlacement> cameras;
  std::vector<LightPlacement> lights;
};

// The placements at `frame`. Hidden meshes (the editor's flag, or a hide
// track) are left out with a note on the console; nodes that name no
// object get a warning.
Placements PlaceAll(Run& run, const Editor& editor, const Keyframer& kf, double frame);

// Every placement of a mesh, hidden or not, in PlaceAll's order, with its
// node; the place is left for a frame's (MeshPlace). Nodes that name no
// mesh get a warning.
std::vector<MeshPlacement> ListMeshes(Run& run, const Editor& editor, const Keyframer& kf);

// The cameras and the lights at `frame`, in the editor's order.
std::vector<CameraPlacement> CamerasAt(const Editor& editor, const Keyframer& kf, double frame);
std::vector<LightPlacement> LightsAt(const Editor& editor, const Keyframer& kf, double frame);

// The map from the editor's world points of `mesh` to where node `node`
// puts them at `frame`: world(node) T(-pivot) D A^-1, with A the mesh's
// local axes and D a mirror of local X where A mirrors. That is
// NodePlace(frame) after OwnAxes: the mesh's own axes, unmirrored, are the
// same whichever node places them (an instance's too).
Affine MeshPlace(const Keyframer& kf, std::size_t node, const EditorMesh& mesh, double frame);
Affine OwnAxes(const EditorMesh& mesh);
Affine NodePlace(const Keyframer& kf, std::size_t node, double frame);

// An animation as the POV-Ray output renders it (--animation): every mesh
// declared once in its own axes, and for each frame of the range where each
// placement of a mesh stands, the lights and the camera. The reader fills
// it; the writer picks each frame's part by POV-Ray's frame_number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/affine.h"
#include "scene/scene.h"

// A placement of a declared mesh at one frame: the map from the mesh's own
// axes into the world, unless it is not shown there.
struct FramePlace {
  Affine place;
  bool shown = true;
};

struct PlacedMesh {
  std::string object;              // the named object it is, for its comment line
  std::size_t mesh = 0;            // in Animation::declared
  std::vector<FramePlace> frames;  // one a frame from Animation::first on, or one for all
};

// Where p stands at the frame of index f (from Animation::first).
inline const FramePlace& PlaceAt(const PlacedMesh& p, std::size_t f) {
  return p.frames.size() == 1 ? p.frames.front() : p.frames[f];
}

struct Animation {
  std::int32_t first = 0, last = 0;   // the frames, frame_number's values
  std::vector<std::string> declared;  // the identifiers of the declared meshes
  std::vector<PlacedMesh> placed;
  std::vector<Viewpoint> cameras;                // one a frame; none where the scene has no view
  std::vector<std::vector<LightSource>> lights;  // a list a frame, of the same lights in order
};

// Whether two frames place alike: the same numbers, shown or not alike.
inline bool SamePlace(const FramePlace& a, const FramePlace& b) {
  if (a.shown != b.shown) return false;
  if (!a.shown) return true;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (a.place.m[i][j] != b.place.m[i][j]) return false;
    }
  }
  return true;
}

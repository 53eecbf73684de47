// The keyframer section of a binary 3D Studio file (chunk 0xB000): its frame
// range and its nodes, each with its tracks of keys. 3D Studio renders the
// keyframer's scene, not the editor's: the nodes place the meshes (several
// times, for instances), the cameras and the lights at each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "binary/chunks.h"

// One key of a track: its frame, its spline parameters and its value (three
// numbers for a position or scale, an angle in radians and an axis for a
// rotation, one number for a field of view or roll in degrees).
struct Key {
  std::int32_t frame = 0;
  float tension = 0, continuity = 0, bias = 0, ease_to = 0, ease_from = 0;
  float value[4] = {0, 0, 0, 0};
};

struct Track {
  std::uint16_t flags = 0;  // bits 0-1: 2 repeats, 3 loops the keys
  std::vector<Key> keys;    // in the order of their frames
};

enum NodeKind : std::uint8_t {
  kObjectNode,      // 0xB002: a mesh, an instance of one, or a dummy
  kCameraNode,      // 0xB003
  kTargetNode,      // 0xB004: a camera's target
  kLightNode,       // 0xB005: an omni light
  kSpotTargetNode,  // 0xB006
  kSpotNode,        // 0xB007
  kAmbientNode,     // 0xB001
};

struct Node {
  NodeKind kind = kObjectNode;
  std::size_t at = 0;        // its chunk's offset
  std::int32_t id = -1;      // 0xB030, -1 where the node has none
  std::string name;          // the editor object it places ("$$$DUMMY" for a dummy)
  std::string instance;      // 0xB011: an instance's own name (a dummy's name), or empty
  std::int32_t parent = -1;  // the index in Keyframer::nodes of its parent, or -1
  float pivot[3] = {0, 0, 0};
  Track position, rotation, scale, fov, roll, colour, hotspot, falloff, hide;
  // A position, rotation or scale track of an object node holds no key: the
  // object stays where the editor has it.
  bool keeps_editor = false;
};

struct Keyframer {
  bool given = false;
  std::int32_t first = 0, last = 0;  // the frames it renders (0xB008), first <= last
  std::vector<Node> nodes;
};

// Reads the keyframer chunk; damage is reported and passed over. Odd
// tracks get a warning each and are mended: keys out of the order of their
// frames are sorted (of keys on one frame the last stands), a key holding a
// number that is not finite is left out, spline values beyond their ranges
// are taken at the nearest end. A frame range that cannot be (one that
// starts below 0 or ends before it starts), or none, is replaced by the
// frames of the keys.
void ReadKeyframer(Run& run, Source& src, const Chunk& keyframer, Keyframer& kf);

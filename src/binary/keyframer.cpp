#include "binary/keyframer.h"

#include <algorithm>

#include "run/messages.h"

namespace {
enum : std::uint16_t {
  kAmbientChunk = 0xB001,
  kObjectChunk = 0xB002,
  kCameraChunk = 0xB003,
  kTargetChunk = 0xB004,
  kLightChunk = 0xB005,
  kSpotTargetChunk = 0xB006,
  kSpotChunk = 0xB007,
  kSegment = 0xB008,
  kHeader = 0xB010,
  kInstance = 0xB011,
  kPivot = 0xB013,
  kPositionTrack = 0xB020,
  kRotationTrack = 0xB021,
  kScaleTrack = 0xB022,
  kFovTrack = 0xB023,
  kRollTrack = 0xB024,
  kColourTrack = 0xB025,
  kHotspotTrack = 0xB027,
  kFalloffTrack = 0xB028,
  kHideTrack = 0xB029,
  kNodeId = 0xB030,
};

bool NodeChunk(std::uint16_t id, NodeKind& kind) {
  switch (id) {
    case kAmbientChunk:
      kind = kAmbientNode;
      return true;
    case kObjectChunk:
      kind = kObjectNode;
      return true;
    case kCameraChunk:
      kind = kCameraNode;
      return true;
    case kTargetChunk:
      kind = kTargetNode;
      return true;
    case kLightChunk:
      kind = kLightNode;
      return true;
    case kSpotTargetChunk:
      kind = kSpotTargetNode;
      return true;
    case kSpotChunk:
      kind = kSpotNode;
      return true;
    default:
      return false;
  }
}

// How many numbers a key of track `id` holds after its spline parameters.
int ValueCount(std::uint16_t id) {
  switch (id) {
    case kPositionTrack:
    case kScaleTrack:
    case kColourTrack:
      return 3;
    case kRotationTrack:
      return 4;
    case kHideTrack:
      return 0;
    default:
      return 1;
  }
}

// A track: its flag word, 8 bytes, its key count, then the keys. A key holds
// its frame, a flag word whose bits 0-4 say which of tension, continuity,
// bias, ease to and ease from follow, then its value. The keys the chunk
// holds are kept, in the order of their frames.
void ReadTrack(Run& run, Source& src, const Chunk& chunk, Track& track) {
  Cursor cur = CursorOf(src, chunk);
  track.flags = TakeU16(cur);
  for (int i = 0; i < 8; ++i) TakeU8(cur);
  const std::uint32_t count = TakeU32(cur);
  if (!cur.ok) {
    Damage(run, src, chunk.at, chunk.id, "ends before its key count; the track is left out");
    return;
  }
  const int values = ValueCount(chunk.id);
  const std::size_t smallest = 6 + 4 * static_cast<std::size_t>(values);
  track.keys.clear();
  track.keys.reserve(std::min<std::uint64_t>(count, (cur.end - cur.at) / smallest));
  bool unordered = false;
  for (std::uint32_t k = 0; k < count; ++k) {
    Key key;
    key.frame = TakeI32(cur);
    const std::uint16_t flags = TakeU16(cur);
    float* spline[5] = {&key.tension, &key.continuity, &key.bias, &key.ease_to, &key.ease_from};
    for (int bit = 0; bit < 5; ++bit) {
      if (flags & (1u << bit)) *spline[bit] = TakeFloat(cur);
    }
    for (int v = 0; v < values; ++v) key.value[v] = TakeFloat(cur);
    if (!cur.ok) {
      Damage(run, src, chunk.at, chunk.id,
             "counts %u keys but ends in key %u; the %u keys before it are kept", count, k, k);
      break;
    }
    if (!track.keys.empty() && key.frame <= track.keys.back().frame) unordered = true;
    track.keys.push_back(key);
  }
  if (unordered) {
    Warn(run, static_cast<long>(chunk.at),
         "the keys of track %s are not in the order of their frames; they are sorted, and of "
         "keys on one frame the last is kept",
         ChunkName(chunk.id).c_str());
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.frame < b.frame; });
    std::vector<Key> kept;
    for (const Key& key : track.keys) {
      if (!kept.empty() && kept.back().frame == key.frame) kept.pop_back();
      kept.push_back(key);
    }
    track.keys = kept;
  }
}

Track* TrackOf(Node& node, std::uint16_t id) {
  switch (id) {
    case kPositionTrack:
      return &node.position;
    case kRotationTrack:
      return &node.rotation;
    case kScaleTrack:
      return &node.scale;
    case kFovTrack:
      return &node.fov;
    case kRollTrack:
      return &node.roll;
    case kColourTrack:
      return &node.colour;
    case kHotspotTrack:
      return &node.hotspot;
    case kFalloffTrack:
      return &node.falloff;
    case kHideTrack:
      return &node.hide;
    default:
      return nullptr;
  }
}

// A node: its header (name, two flag words, its parent's number), its
// instance name, pivot, id and tracks. `parent` is left as the file gives
// it, resolved once every node is read.
void ReadNode(Run& run, Source& src, const Chunk& chunk, Node& node, std::int32_t& parent) {
  Children walk = ChildrenOf(chunk, chunk.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    Cursor cur = CursorOf(src, c);
    if (Track* track = TrackOf(node, c.id)) {
      ReadTrack(run, src, c, *track);
      continue;
    }
    switch (c.id) {
      case kHeader:
        if (!TakeName(cur, node.name)) {
          Damage(run, src, c.at, c.id, "holds a name without its NUL; the node names nothing");
          break;
        }
        TakeU16(cur);
        TakeU16(cur);
        parent = static_cast<std::int16_t>(TakeU16(cur));
        if (!cur.ok) {
          Damage(run, src, c.at, c.id, "ends before its parent; the node has none");
          parent = -1;
        }
        break;
      case kInstance:
        if (!TakeName(cur, node.instance)) {
          Damage(run, src, c.at, c.id, "holds a name without its NUL; it is passed over");
        }
        break;
      case kPivot:
        for (float& p : node.pivot) p = TakeFloat(cur);
        if (!cur.ok) {
          Damage(run, src, c.at, c.id, "ends before its three numbers; the pivot is 0");
          node.pivot[0] = node.pivot[1] = node.pivot[2] = 0;
        }
        break;
      case kNodeId:
        node.id = static_cast<std::int16_t>(TakeU16(cur));
        if (!cur.ok) node.id = -1;
        break;
      default:
        break;
    }
  }
}

// A node's parent number names a node id (0xB030) where the file gives ids,
// else the node's place among the nodes. One that names no node, the node
// itself or one that does not come before it (which could close a loop) is
// no parent.
void ResolveParents(Run& run, Keyframer& kf, const std::vector<std::int32_t>& given) {
  const bool ids =
      std::any_of(kf.nodes.begin(), kf.nodes.end(), [](const Node& n) { return n.id >= 0; });
  for (std::size_t i = 0; i < kf.nodes.size(); ++i) {
    const std::int32_t wanted = given[i];
    kf.nodes[i].parent = -1;
    if (wanted < 0) continue;
    std::int32_t found = -1;
    for (std::size_t j = 0; j < i && found < 0; ++j) {
      if (ids ? kf.nodes[j].id == wanted : static_cast<std::int32_t>(j) == wanted) {
        found = static_cast<std::int32_t>(j);
      }
    }
    if (found < 0) {
      Warn(run, static_cast<long>(kf.nodes[i].at),
           "node \"%s\" names parent %d, which is no node before it; it has no parent",
           kf.nodes[i].name.c_str(), wanted);
    }
    kf.nodes[i].parent = found;
  }
}
}  // namespace

void ReadKeyframer(Run& run, Source& src, const Chunk& keyframer, Keyframer& kf) {
  kf.given = true;
  std::vector<std::int32_t> parents;
  Children walk = ChildrenOf(keyframer, keyframer.body);
  Chunk c;
  while (NextChild(run, src, walk, c)) {
    NodeKind kind;
    if (c.id == kSegment) {
      Cursor cur = CursorOf(src, c);
      const std::int32_t first = TakeI32(cur), last = TakeI32(cur);
      if (cur.ok) {
        kf.first = first;
        kf.last = last;
      } else {
        Damage(run, src, c.at, c.id, "ends before its two frames; they are passed over");
      }
    } else if (NodeChunk(c.id, kind)) {
      Node node;
      node.kind = kind;
      node.at = c.at;
      std::int32_t parent = -1;
      ReadNode(run, src, c, node, parent);
      kf.nodes.push_back(std::move(node));
      parents.push_back(parent);
    }
  }
  ResolveParents(run, kf, parents);
}

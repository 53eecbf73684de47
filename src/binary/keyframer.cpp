#include "binary/keyframer.h"

#include <algorithm>
#include <cmath>

#include "run/messages.h"
#include "scene/dkb_names.h"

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

// Whether every number of the key is finite.
bool Finite(const Key& k) {
  const float spline[5] = {k.tension, k.continuity, k.bias, k.ease_to, k.ease_from};
  for (float v : spline) {
    if (!std::isfinite(v)) return false;
  }
  for (float v : k.value) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Takes the key's spline values beyond their ranges (tension, continuity and
// bias -1 to 1, ease 0 to 1) at the nearest end; true where one was.
bool ClampSpline(Key& k) {
  const Key was = k;
  k.tension = Clamp(k.tension, -1, 1);
  k.continuity = Clamp(k.continuity, -1, 1);
  k.bias = Clamp(k.bias, -1, 1);
  k.ease_to = Clamp(k.ease_to, 0, 1);
  k.ease_from = Clamp(k.ease_from, 0, 1);
  return k.tension != was.tension || k.continuity != was.continuity || k.bias != was.bias ||
         k.ease_to != was.ease_to || k.ease_from != was.ease_from;
}

// A rotation key that turns by an angle about an axis of no length.
bool NoAxis(std::uint16_t id, const Key& k) {
  return id == kRotationTrack && k.value[0] != 0.0f && k.value[1] == 0.0f && k.value[2] == 0.0f &&
         k.value[3] == 0.0f;
}

// Keys out of the order of their frames are sorted; of keys on one frame,
// the last in the file stands.
void SortKeys(Run& run, const Chunk& chunk, const std::string& node, Track& track) {
  bool unordered = false;
  for (std::size_t k = 1; k < track.keys.size(); ++k) {
    if (track.keys[k].frame <= track.keys[k - 1].frame) unordered = true;
  }
  if (!unordered) return;
  Warn(run, static_cast<long>(chunk.at),
       "the keys of track %s of node %s are not in the order of their frames; they are sorted, "
       "and of keys on one frame the last is kept",
       ChunkName(chunk.id).c_str(), Quoted(node).c_str());
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Key& a, const Key& b) { return a.frame < b.frame; });
  std::vector<Key> kept;
  for (const Key& key : track.keys) {
    if (!kept.empty() && kept.back().frame == key.frame) kept.pop_back();
    kept.push_back(key);
  }
  track.keys = kept;
}

// What a track's keys held that is mended, for one message of each kind.
struct Odd {
  std::uint32_t not_finite = 0, clamped = 0, no_axis = 0;
  std::size_t first_not_finite = 0;  // its offset
  std::int32_t frame = 0;            // its frame
};

void ReportOdd(Run& run, Source& src, const Chunk& chunk, const std::string& node, const Odd& odd) {
  const std::string where = ChunkName(chunk.id) + " of node " + Quoted(node);
  if (odd.not_finite > 0) {
    Damage(run, src, odd.first_not_finite, chunk.id,
           "of node %s: the key of frame %d holds a number that is no finite number; it and %u "
           "more such keys are left out",
           Quoted(node).c_str(), odd.frame, odd.not_finite - 1);
  }
  if (odd.clamped > 0) {
    Warn(run, static_cast<long>(chunk.at),
         "track %s: %u %s spline values beyond their ranges (tension, continuity and bias -1 to "
         "1, ease 0 to 1); each is taken at the nearest end",
         where.c_str(), odd.clamped, odd.clamped == 1 ? "key holds" : "keys hold");
  }
  if (odd.no_axis > 0) {
    Warn(run, static_cast<long>(chunk.at),
         "track %s: %u %s about an axis of no length, so %s nothing", where.c_str(), odd.no_axis,
         odd.no_axis == 1 ? "key turns" : "keys turn", odd.no_axis == 1 ? "it turns" : "they turn");
  }
}

// A track: its flag word, 8 bytes, its key count, then the keys. A key holds
// its frame, a flag word whose bits 0-4 say which of tension, continuity,
// bias, ease to and ease from follow, then its value. The keys the chunk
// holds are kept, in the order of their frames, and mended (see
// ReadKeyframer); a track left without a key is reported.
void ReadTrack(Run& run, Source& src, const Chunk& chunk, const std::string& node, Track& track) {
  Cursor cur = CursorOf(src, chunk);
  track.flags = TakeU16(cur);
  for (int i = 0; i < 8; ++i) TakeU8(cur);
  const std::uint32_t count = TakeU32(cur);
  track.keys.clear();
  if (!cur.ok) {
    Damage(run, src, chunk.at, chunk.id, "ends before its key count; the track is left out");
    return;
  }
  const int values = ValueCount(chunk.id);
  const std::size_t smallest = 6 + 4 * static_cast<std::size_t>(values);
  track.keys.reserve(std::min<std::uint64_t>(count, (cur.end - cur.at) / smallest));
  Odd odd;
  for (std::uint32_t k = 0; k < count; ++k) {
    Key key;
    const std::size_t at = cur.at;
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
    if (!Finite(key)) {
      if (odd.not_finite++ == 0) {
        odd.first_not_finite = at;
        odd.frame = key.frame;
      }
      continue;
    }
    odd.clamped += ClampSpline(key) ? 1 : 0;
    odd.no_axis += NoAxis(chunk.id, key) ? 1 : 0;
    track.keys.push_back(key);
  }
  ReportOdd(run, src, chunk, node, odd);
  SortKeys(run, chunk, node, track);
  if (track.keys.empty()) {
    Warn(run, static_cast<long>(chunk.at),
         "track %s of node %s holds no key; the node keeps what the editor gives it",
         ChunkName(chunk.id).c_str(), Quoted(node).c_str());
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
      ReadTrack(run, src, c, node.name, *track);
      const bool places = c.id == kPositionTrack || c.id == kRotationTrack || c.id == kScaleTrack;
      if (places && track->keys.empty() && node.kind == kObjectNode) node.keeps_editor = true;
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

namespace {
// The frames the keys of every track lie on, from 0 at the least.
void KeyFrames(const Keyframer& kf, std::int32_t& first, std::int32_t& last) {
  bool any = false;
  first = last = 0;
  for (const Node& n : kf.nodes) {
    for (const Track* t : {&n.position, &n.rotation, &n.scale, &n.fov, &n.roll, &n.colour,
                           &n.hotspot, &n.falloff, &n.hide}) {
      for (const Key& k : t->keys) {
        first = any ? std::min(first, k.frame) : k.frame;
        last = any ? std::max(last, k.frame) : k.frame;
        any = true;
      }
    }
  }
  first = std::max(first, 0);
  last = std::max(last, first);
}

// A frame range that starts below 0 or ends before it starts, or none at
// all, gives way to the frames of the keys.
void CheckRange(Run& run, const Chunk& keyframer, const Chunk& segment, bool given, Keyframer& kf) {
  if (given && kf.first >= 0 && kf.last >= kf.first) return;
  std::int32_t first = 0, last = 0;
  KeyFrames(kf, first, last);
  if (given) {
    Warn(run, static_cast<long>(segment.at),
         "the keyframer's frames run from %d to %d, which cannot be; frames %d to %d, those of "
         "its keys, are taken",
         kf.first, kf.last, first, last);
  } else {
    Warn(run, static_cast<long>(keyframer.at),
         "the keyframer gives no frame range (chunk 0xB008); frames %d to %d, those of its keys, "
         "are taken",
         first, last);
  }
  kf.first = first;
  kf.last = last;
}
}  // namespace

void ReadKeyframer(Run& run, Source& src, const Chunk& keyframer, Keyframer& kf) {
  kf.given = true;
  std::vector<std::int32_t> parents;
  Children walk = ChildrenOf(keyframer, keyframer.body);
  Chunk c, segment;
  bool range = false;
  while (NextChild(run, src, walk, c)) {
    NodeKind kind;
    if (c.id == kSegment) {
      Cursor cur = CursorOf(src, c);
      const std::int32_t first = TakeI32(cur), last = TakeI32(cur);
      if (cur.ok) {
        kf.first = first;
        kf.last = last;
        segment = c;
        range = true;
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
  CheckRange(run, keyframer, segment, range, kf);
}

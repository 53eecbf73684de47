#include "binary/tracks.h"

#include <cmath>
#include <cstddef>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Whether the track's keys repeat (flag bits 0-1: 2) or loop (3) past its
// ends; a loop also joins its ends' tangents.
bool Cycles(const Track& t) { return (t.flags & 2) != 0 && t.keys.size() >= 2; }
bool Loops(const Track& t) { return (t.flags & 3) == 3 && t.keys.size() >= 2; }

// Where `frame` falls: on key `i` (u = 0), or between keys i and i + 1 at
// the share u of the way. A track that repeats or loops maps frames outside
// its keys into them, period after period.
struct Place {
  std::size_t i = 0;
  double u = 0;
};

double MapFrame(const Track& t, double frame) {
  const double first = t.keys.front().frame, last = t.keys.back().frame;
  if (!Cycles(t) || !(last > first) || (frame >= first && frame <= last)) return frame;
  double into = std::fmod(frame - first, last - first);
  if (into < 0) into += last - first;
  return first + into;
}

Place PlaceOf(const Track& t, double frame) {
  frame = MapFrame(t, frame);
  const std::size_t n = t.keys.size();
  if (!(frame > t.keys.front().frame)) return {0, 0};
  if (frame >= t.keys.back().frame) return {n - 1, 0};
  std::size_t i = 0;
  while (i + 1 < n && t.keys[i + 1].frame <= frame) ++i;
  const double span = static_cast<double>(t.keys[i + 1].frame) - t.keys[i].frame;
  return {i, (frame - t.keys[i].frame) / span};
}

// Ease from the leaving key (a) and ease to the arriving one (b): constant
// acceleration over their shares of the segment, constant speed between.
double Ease(double u, double a, double b) {
  double s = a + b;
  if (s <= 0.0) return u;
  if (s > 1.0) {
    a /= s;
    b /= s;
  }
  const double k = 1.0 / (2.0 - a - b);
  if (u < a) return k / a * u * u;
  if (u < 1.0 - b) return k * (2.0 * u - a);
  const double v = 1.0 - u;
  return 1.0 - k / b * v * v;
}

// The turn of a rotation key as a vector: its axis, of the length of half
// its angle (the log of its quaternion, full turns kept).
void HalfTurn(const Key& k, double share, double* v) {
  const double len = std::sqrt(static_cast<double>(k.value[1]) * k.value[1] +
                               static_cast<double>(k.value[2]) * k.value[2] +
                               static_cast<double>(k.value[3]) * k.value[3]);
  for (int d = 0; d < 3; ++d) v[d] = len > 0 ? k.value[d + 1] / len * k.value[0] * share / 2 : 0;
}

// The chord arriving at key i (from key i - 1) and its frames. For
// rotations the chord is the key's own turn. A looping track's first key
// is its last: the chord arriving there is the last key's, and the one
// leaving the last key is the first key's.
struct Chords {
  const Track& t;
  int n;
  bool rotation;

  int Dims() const { return rotation ? 3 : n; }

  void At(std::size_t i, double* g) const {
    const Key& k = t.keys[i];
    if (rotation) {
      HalfTurn(k, 1.0, g);
      return;
    }
    for (int d = 0; d < n; ++d) g[d] = static_cast<double>(k.value[d]) - t.keys[i - 1].value[d];
  }
  double Frames(std::size_t i) const {
    return static_cast<double>(t.keys[i].frame) - t.keys[i - 1].frame;
  }
  // The chords before and after key i, and their frames; false at an end of
  // a track that does not loop.
  bool Around(std::size_t i, double* g1, double* g2, double& n0, double& n1) const {
    const std::size_t last = t.keys.size() - 1;
    if ((i == 0 || i == last) && !Loops(t)) return false;
    const std::size_t before = i == 0 ? last : i, after = i == last ? 1 : i + 1;
    At(before, g1);
    At(after, g2);
    n0 = Frames(before);
    n1 = Frames(after);
    return true;
  }
};

// The tangents of key i, where it has chords on both sides: arriving (TD)
// and leaving (TS), with the frame-spacing adjustment of Kochanek and
// Bartels. False, leaving them, at an end of a track that does not loop.
bool InnerTangents(const Chords& c, std::size_t i, double* td, double* ts) {
  const Key& k = c.t.keys[i];
  double g1[3] = {0, 0, 0}, g2[3] = {0, 0, 0}, n0 = 0, n1 = 0;
  if (!c.Around(i, g1, g2, n0, n1)) return false;
  const double t = k.tension, co = k.continuity, b = k.bias;
  const double adjust_in = 2.0 * n0 / (n0 + n1), adjust_out = 2.0 * n1 / (n0 + n1);
  for (int d = 0; d < c.Dims(); ++d) {
    td[d] = ((1 - t) * (1 - co) * (1 + b) / 2 * g1[d] + (1 - t) * (1 + co) * (1 - b) / 2 * g2[d]) *
            adjust_in;
    ts[d] = ((1 - t) * (1 + co) * (1 + b) / 2 * g1[d] + (1 - t) * (1 - co) * (1 - b) / 2 * g2[d]) *
            adjust_out;
  }
  return true;
}

// The natural-end tangents of a track that does not loop: leaving its
// first key and arriving at its last, from the chord and the tangent at the
// key's neighbour (two keys: the chord alone), times 1 - tension.
void FirstTangent(const Chords& c, double* ts) {
  double chord[3], td1[3] = {0, 0, 0}, unused[3];
  c.At(1, chord);
  const bool inner = c.t.keys.size() > 2 && InnerTangents(c, 1, td1, unused);
  for (int d = 0; d < c.Dims(); ++d) {
    ts[d] = (inner ? 1.5 * chord[d] - 0.5 * td1[d] : chord[d]) * (1 - c.t.keys[0].tension);
  }
}

void LastTangent(const Chords& c, double* td) {
  const std::size_t n = c.t.keys.size();
  double chord[3], ts_before[3] = {0, 0, 0}, unused[3];
  c.At(n - 1, chord);
  const bool inner = n > 2 && InnerTangents(c, n - 2, unused, ts_before);
  for (int d = 0; d < c.Dims(); ++d) {
    td[d] =
        (inner ? 1.5 * chord[d] - 0.5 * ts_before[d] : chord[d]) * (1 - c.t.keys[n - 1].tension);
  }
}

// The leaving tangent of key i and the arriving tangent of key i + 1, the
// two a segment needs.
void SegmentTangents(const Chords& c, std::size_t i, double* ts, double* td) {
  double unused[3];
  if (!InnerTangents(c, i, unused, ts)) FirstTangent(c, ts);
  if (!InnerTangents(c, i + 1, td, unused)) LastTangent(c, td);
}

Quat Multiply(const Quat& a, const Quat& b) {
  return Quat{
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Conjugate(const Quat& q) { return Quat{q.w, -q.x, -q.y, -q.z}; }

// exp of the pure quaternion v: a turn by 2|v| about v.
Quat Exp(const double* v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0.0) return Quat{};
  const double s = std::sin(len) / len;
  return Quat{std::cos(len), v[0] * s, v[1] * s, v[2] * s};
}

// A log of the unit quaternion q: the vector v with exp(v) = q, of the ones
// that differ by whole turns about its axis the nearest to `near`. So a path
// keeps the turns a key makes, past half a turn and past whole ones. Where q
// has no axis of its own (no turn, or a whole one), `near` gives it.
void LogNear(const Quat& q, const double* near, double* v) {
  const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  double axis[3] = {q.x, q.y, q.z};
  if (s > 1e-12) {
    for (double& a : axis) a /= s;
  } else {
    const double n = std::sqrt(near[0] * near[0] + near[1] * near[1] + near[2] * near[2]);
    for (int d = 0; d < 3; ++d) axis[d] = n > 0 ? near[d] / n : (d == 0 ? 1.0 : 0.0);
  }
  const double angle = std::atan2(s, q.w);  // 0 to pi: half of the turn
  const double along = near[0] * axis[0] + near[1] * axis[1] + near[2] * axis[2];
  const double turns = std::round((along - angle) / (2 * kPi));
  for (int d = 0; d < 3; ++d) v[d] = axis[d] * (angle + 2 * kPi * turns);
}

// From a (u = 0) to b (u = 1) along the log of a^-1 b nearest `near`. With
// `near` zero this is the great arc, not turned to the shorter way: the
// signs follow the path, since every quaternion is built by products.
Quat Along(const Quat& a, const Quat& b, double u, const double* near) {
  double v[3];
  LogNear(Multiply(Conjugate(a), b), near, v);
  for (double& c : v) c *= u;
  return Multiply(a, Exp(v));
}

// The key's turn by the share u of its angle about its axis.
Quat PartOfTurn(const Key& k, double u) {
  double v[3];
  HalfTurn(k, u, v);
  return Exp(v);
}

// The absolute rotation at key i: the first key's, then each later key's
// turn after the one before.
Quat KeyRotation(const Track& t, std::size_t i) {
  Quat q = PartOfTurn(t.keys[0], 1.0);
  for (std::size_t k = 1; k <= i; ++k) q = Multiply(q, PartOfTurn(t.keys[k], 1.0));
  return q;
}
}  // namespace

bool ValueAt(const Track& track, double frame, int n, double* out) {
  if (track.keys.empty()) return false;
  const Place p = PlaceOf(track, frame);
  const Key& a = track.keys[p.i];
  if (p.u == 0.0) {
    for (int d = 0; d < n; ++d) out[d] = a.value[d];
    return true;
  }
  const Key& b = track.keys[p.i + 1];
  const double u = Ease(p.u, a.ease_from, b.ease_to);
  double ts[3], td[3];
  SegmentTangents(Chords{track, n, false}, p.i, ts, td);
  const double u2 = u * u, u3 = u2 * u;
  const double h1 = 2 * u3 - 3 * u2 + 1, h2 = -2 * u3 + 3 * u2, h3 = u3 - 2 * u2 + u, h4 = u3 - u2;
  for (int d = 0; d < n; ++d) {
    out[d] = h1 * a.value[d] + h2 * b.value[d] + h3 * ts[d] + h4 * td[d];
  }
  return true;
}

// Between keys i and i + 1: Shoemake's spherical spline with the TCB
// tangents of the keys' turns. The path from key to key follows the key's
// own turn, so a key of more than half a turn (or of several) turns that
// far; the controls leave key i along its leaving tangent and arrive at key
// i + 1 along its arriving one.
bool RotationAt(const Track& track, double frame, Quat& q) {
  if (track.keys.empty()) return false;
  const Place p = PlaceOf(track, frame);
  const Quat qa = KeyRotation(track, p.i);
  if (p.u == 0.0) {
    q = qa;
    return true;
  }
  const Key& a = track.keys[p.i];
  const Key& b = track.keys[p.i + 1];
  const double u = Ease(p.u, a.ease_from, b.ease_to);
  const Chords chords{track, 3, true};
  double ts[3], td[3], turn[3];
  SegmentTangents(chords, p.i, ts, td);
  chords.At(p.i + 1, turn);  // the turn of the segment itself
  const Quat qb = Multiply(qa, PartOfTurn(b, 1.0));
  double leave[3], arrive[3];
  for (int d = 0; d < 3; ++d) {
    leave[d] = (ts[d] - turn[d]) / 2.0;
    arrive[d] = (turn[d] - td[d]) / 2.0;
  }
  const Quat control_a = Multiply(qa, Exp(leave));
  const Quat control_b = Multiply(qb, Exp(arrive));
  const Quat path = Multiply(qa, PartOfTurn(b, u));
  const double none[3] = {0, 0, 0};
  q = Along(path, Along(control_a, control_b, u, turn), 2.0 * u * (1.0 - u), none);
  return true;
}

bool HiddenAt(const Track& hide, double frame) {
  bool hidden = false;
  for (const Key& k : hide.keys) {
    if (k.frame <= frame) hidden = !hidden;
  }
  return hidden;
}

void RotationOf(const Quat& q, double m[3][3]) {
  const double len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  const double w = len > 0 ? q.w / len : 1, x = len > 0 ? -q.x / len : 0,
               y = len > 0 ? -q.y / len : 0, z = len > 0 ? -q.z / len : 0;
  m[0][0] = 1 - 2 * (y * y + z * z);
  m[0][1] = 2 * (x * y - w * z);
  m[0][2] = 2 * (x * z + w * y);
  m[1][0] = 2 * (x * y + w * z);
  m[1][1] = 1 - 2 * (x * x + z * z);
  m[1][2] = 2 * (y * z - w * x);
  m[2][0] = 2 * (x * z - w * y);
  m[2][1] = 2 * (y * z + w * x);
  m[2][2] = 1 - 2 * (x * x + y * y);
}

#include "binary/tracks.h"

#include <cmath>
#include <cstddef>

namespace {
// Where `frame` falls: on key `i` (u = 0), or between keys i and i + 1 at
// the share u of the way. A repeating or looping track maps frames past its
// last key back into its keys.
struct Place {
  std::size_t i = 0;
  double u = 0;
};

double MapFrame(const Track& t, double frame) {
  const double first = t.keys.front().frame, last = t.keys.back().frame;
  if ((t.flags & 2) == 0 || last <= first || frame <= last) return frame;
  return first + std::fmod(frame - first, last - first);
}

Place PlaceOf(const Track& t, double frame) {
  frame = MapFrame(t, frame);
  const std::size_t n = t.keys.size();
  if (frame <= t.keys.front().frame) return {0, 0};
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

// The chord from key i - 1 to key i of the values (g), and the frames
// between them; for rotations the chord is the key's own turn.
struct Chords {
  const Track& t;
  int n;
  bool rotation;
  void At(std::size_t i, double* g) const {
    const Key& k = t.keys[i];
    if (rotation) {
      const double len = std::sqrt(static_cast<double>(k.value[1]) * k.value[1] +
                                   static_cast<double>(k.value[2]) * k.value[2] +
                                   static_cast<double>(k.value[3]) * k.value[3]);
      for (int d = 0; d < 3; ++d) g[d] = len > 0 ? k.value[d + 1] / len * k.value[0] / 2.0 : 0.0;
      return;
    }
    for (int d = 0; d < n; ++d) g[d] = static_cast<double>(k.value[d]) - t.keys[i - 1].value[d];
  }
};

// The tangents of inner key i: arriving (TD) and leaving (TS), with the
// frame-spacing adjustment of Kochanek and Bartels.
void InnerTangents(const Chords& c, std::size_t i, double* td, double* ts) {
  const Key& k = c.t.keys[i];
  double g1[3], g2[3];
  c.At(i, g1);
  c.At(i + 1, g2);
  const double t = k.tension, co = k.continuity, b = k.bias;
  const double n0 = static_cast<double>(k.frame) - c.t.keys[i - 1].frame;
  const double n1 = static_cast<double>(c.t.keys[i + 1].frame) - k.frame;
  const double adjust_in = 2.0 * n0 / (n0 + n1), adjust_out = 2.0 * n1 / (n0 + n1);
  for (int d = 0; d < (c.rotation ? 3 : c.n); ++d) {
    td[d] = ((1 - t) * (1 - co) * (1 + b) / 2 * g1[d] + (1 - t) * (1 + co) * (1 - b) / 2 * g2[d]) *
            adjust_in;
    ts[d] = ((1 - t) * (1 + co) * (1 + b) / 2 * g1[d] + (1 - t) * (1 - co) * (1 - b) / 2 * g2[d]) *
            adjust_out;
  }
}

// The leaving tangent of key i and the arriving tangent of key i + 1, the
// two a segment needs; the end keys' by the natural-end rule.
void SegmentTangents(const Chords& c, std::size_t i, double* ts, double* td) {
  const std::size_t n = c.t.keys.size();
  const int dims = c.rotation ? 3 : c.n;
  double chord[3];
  c.At(i + 1, chord);
  double other_td[3], other_ts[3];
  if (i > 0) {
    InnerTangents(c, i, other_td, ts);
  } else if (n == 2) {
    for (int d = 0; d < dims; ++d) ts[d] = chord[d] * (1 - c.t.keys[0].tension);
  } else {
    double td1[3];
    InnerTangents(c, 1, td1, other_ts);
    for (int d = 0; d < dims; ++d) {
      ts[d] = (1.5 * chord[d] - 0.5 * td1[d]) * (1 - c.t.keys[0].tension);
    }
  }
  if (i + 2 < n) {
    InnerTangents(c, i + 1, td, other_ts);
  } else if (n == 2) {
    for (int d = 0; d < dims; ++d) td[d] = chord[d] * (1 - c.t.keys[1].tension);
  } else {
    double ts_prev[3];
    InnerTangents(c, n - 2, other_td, ts_prev);
    for (int d = 0; d < dims; ++d) {
      td[d] = (1.5 * chord[d] - 0.5 * ts_prev[d]) * (1 - c.t.keys[n - 1].tension);
    }
  }
}

Quat Multiply(const Quat& a, const Quat& b) {
  return Quat{
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// exp of the pure quaternion v: a turn by 2|v| about v.
Quat Exp(const double* v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0.0) return Quat{};
  const double s = std::sin(len) / len;
  return Quat{std::cos(len), v[0] * s, v[1] * s, v[2] * s};
}

// The key's turn by the share u of its angle about its axis.
Quat PartOfTurn(const Key& k, double u) {
  double v[3];
  const double len = std::sqrt(static_cast<double>(k.value[1]) * k.value[1] +
                               static_cast<double>(k.value[2]) * k.value[2] +
                               static_cast<double>(k.value[3]) * k.value[3]);
  for (int d = 0; d < 3; ++d) v[d] = len > 0 ? k.value[d + 1] / len * k.value[0] * u / 2.0 : 0.0;
  return Exp(v);
}

// Along the great arc from a to b, without turning to the shorter way: the
// signs follow the path, since every quaternion is built by products.
Quat Slerp(const Quat& a, const Quat& b, double u) {
  double dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  if (dot > 1.0) dot = 1.0;
  if (dot < -1.0) dot = -1.0;
  const double angle = std::acos(dot);
  double ka = 1.0 - u, kb = u;
  if (std::sin(angle) > 1e-9) {
    ka = std::sin((1.0 - u) * angle) / std::sin(angle);
    kb = std::sin(u * angle) / std::sin(angle);
  }
  return Quat{ka * a.w + kb * b.w, ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z};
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
  double ts[3], td[3], g_out[3], g_in[3];
  SegmentTangents(chords, p.i, ts, td);
  chords.At(p.i + 1, g_out);  // the turn of the segment itself
  chords.At(p.i + 1, g_in);
  double leave[3], arrive[3];
  for (int d = 0; d < 3; ++d) {
    leave[d] = (ts[d] - g_out[d]) / 2.0;
    arrive[d] = (g_in[d] - td[d]) / 2.0;
  }
  // The controls' curve rides on the key's own turn: the control of each
  // end is the path's rotation there after a small offset, and the offsets
  // are blended along the way. A slerp from one control to the other would
  // take the short way between them, losing the whole turns of a key of 360
  // degrees or more (and passing through no rotation at all at exactly
  // 360); for turns about one axis the two are the same.
  const Quat along = Multiply(qa, PartOfTurn(b, u));
  const Quat controls = Multiply(along, Slerp(Exp(leave), Exp(arrive), u));
  q = Slerp(along, controls, 2.0 * u * (1.0 - u));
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

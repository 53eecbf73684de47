// The keyframer's splines between keys: keys land on their frames, zero
// tension, continuity and bias give the Catmull-Rom spline, a track of one
// key stands still, a key of a whole turn turns once (and one of two turns
// twice), ease bends the timing, the frame-spacing adjustment keeps the
// speed through a key, and repeating and looping tracks come round again.
#include "binary/tracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Spline {
  float tension = 0, continuity = 0, bias = 0, ease_to = 0, ease_from = 0;
};

Key K(std::int32_t frame, std::initializer_list<float> value, Spline s = {}) {
  Key k;
  k.frame = frame;
  k.tension = s.tension;
  k.continuity = s.continuity;
  k.bias = s.bias;
  k.ease_to = s.ease_to;
  k.ease_from = s.ease_from;
  int i = 0;
  for (float v : value) k.value[i++] = v;
  return k;
}

Track T(std::vector<Key> keys, std::uint16_t flags = 0) {
  Track t;
  t.flags = flags;
  t.keys = std::move(keys);
  return t;
}

double At(const Track& t, double frame, int d = 0) {
  double v[3] = {0, 0, 0};
  EXPECT_TRUE(ValueAt(t, frame, 3, v));
  return v[d];
}

// Where the rotation at `frame` turns the point (1, 0, 0), seen in the x-y
// plane: its angle in radians.
double XAngle(const Track& t, double frame) {
  Quat q;
  EXPECT_TRUE(RotationAt(t, frame, q));
  double m[3][3];
  RotationOf(q, m);
  return std::atan2(m[1][0], m[0][0]);
}

// The angles of XAngle from `first` to `last`, unwrapped frame by frame:
// the whole way the x axis turns (negative: clockwise).
double Unwrapped(const Track& t, int first, int last, double step = 0.25) {
  double total = 0, before = XAngle(t, first);
  for (double f = first + step; f <= last + 1e-9; f += step) {
    const double now = XAngle(t, f);
    double d = now - before;
    while (d > kPi) d -= 2 * kPi;
    while (d < -kPi) d += 2 * kPi;
    EXPECT_LT(std::fabs(d), 0.5) << "a jump at frame " << f;
    total += d;
    before = now;
  }
  return total;
}

// A quaternion of 3D Studio's sense: the turn by `angle` about the axis.
Quat Turn(double angle, double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z), s = std::sin(angle / 2) / len;
  return Quat{std::cos(angle / 2), x * s, y * s, z * s};
}

Quat Product(const Quat& a, const Quat& b) {
  return Quat{
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

TEST(Splines, KeysLandOnTheirFrames) {
  const std::vector<Track> tracks = {
      // sr-PASKA2.3ds's b1 position track, splines and ease as the file has them.
      T({K(0, {-24.184f, 664.706f, 5.8966f}, {-1, 1, 0, 0, 0.5f}),
         K(160, {26.6376f, -253.965f, 5.8966f}, {-1, 0, 1, 0, 0}),
         K(261, {-24.184f, -10008.5f, 5.8966f}, {-1, -1, 0, 0.36f, 0.46f}),
         K(290, {-24.184f, -42507.2f, 5.8966f}), K(690, {-24.184f, -13242.3f, 5.8966f})}),
      T({K(-5, {1, 2, 3}), K(3, {7, -1, 0}, {0.3f, -0.2f, 0.9f, 1, 1}), K(4, {0, 0, 0}),
         K(100, {1e4f, -3, 2})}),
      T({K(0, {0, 0, 0}), K(7, {5, 5, 5}), K(20, {0, 1, 0})}, 3),  // looping
      T({K(10, {4, 5, 6})}),
  };
  for (const Track& t : tracks) {
    for (const Key& k : t.keys) {
      SCOPED_TRACE("key at frame " + std::to_string(k.frame));
      double v[3];
      ASSERT_TRUE(ValueAt(t, k.frame, 3, v));
      for (int d = 0; d < 3; ++d) EXPECT_EQ(v[d], k.value[d]);
    }
  }
  // Rotation keys: the first absolute, each later one turning on from the
  // one before, whatever their splines.
  const Track rot =
      T({K(0, {3.14159f, 0, -1, 0}), K(10, {0.5f, 0.1f, -0.7f, -0.7f}, {0.5f}),
         K(160, {7.0f, -0.07f, 0.94f, 0.33f}, {0, 1, -1, 0.3f, 0.2f}), K(170, {0, 1, 0, 0})});
  Quat want{};
  for (const Key& k : rot.keys) {
    want = Product(want, Turn(k.value[0], k.value[1], k.value[2], k.value[3]));
    Quat got;
    ASSERT_TRUE(RotationAt(rot, k.frame, got));
    double a[3][3], b[3][3];
    RotationOf(got, a);
    RotationOf(want, b);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], 1e-12) << "frame " << k.frame;
    }
  }
}

// Catmull-Rom through p0..p3 on the segment from p1 to p2.
double CatmullRom(double p0, double p1, double p2, double p3, double u) {
  return 0.5 * (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
}

TEST(Splines, ZeroTensionContinuityAndBiasIsCatmullRom) {
  const float p[5] = {0, 4, -3, 10, 2};
  const Track t = T({K(0, {p[0]}), K(10, {p[1]}), K(20, {p[2]}), K(30, {p[3]}), K(40, {p[4]})});
  for (int segment = 1; segment <= 2; ++segment) {
    for (double u : {0.1, 0.25, 0.5, 0.8, 0.95}) {
      EXPECT_NEAR(At(t, 10 * (segment + u)),
                  CatmullRom(p[segment - 1], p[segment], p[segment + 1], p[segment + 2], u), 1e-9)
          << "segment " << segment << " at u = " << u;
    }
  }
  // Keys on a line at equal spacing: the motion is even, end segments too.
  const Track line =
      T({K(0, {0, 0, 0}), K(10, {10, 20, -5}), K(20, {20, 40, -10}), K(30, {30, 60, -15})});
  for (double f = 0; f <= 30; f += 0.5) {
    EXPECT_NEAR(At(line, f, 0), f, 1e-9);
    EXPECT_NEAR(At(line, f, 1), 2 * f, 1e-9);
    EXPECT_NEAR(At(line, f, 2), -0.5 * f, 1e-9);
  }
}

TEST(Splines, ContinuityMinusOneGivesStraightSegments) {
  // At even spacing the motion is even along each chord; at uneven spacing
  // it stays on the chord, timed by the frame-spacing adjustment.
  const Spline straight{0, -1, 0, 0, 0};
  const Track even = T({K(0, {0, 0, 0}, straight), K(10, {10, 0, 0}, straight),
                        K(20, {10, 20, 5}, straight), K(30, {-4, 3, 2}, straight)});
  const Track uneven = T({K(0, {0, 0, 0}, straight), K(10, {10, 0, 0}, straight),
                          K(30, {10, 20, 5}, straight), K(35, {-4, 3, 2}, straight)});
  for (const Track* t : {&even, &uneven}) {
    for (std::size_t i = 0; i + 1 < t->keys.size(); ++i) {
      const Key &a = t->keys[i], &b = t->keys[i + 1];
      for (double u : {0.2, 0.5, 0.9}) {
        const double f = a.frame + u * (b.frame - a.frame);
        double chord[3], off[3];
        for (int d = 0; d < 3; ++d) {
          chord[d] = b.value[d] - a.value[d];
          off[d] = At(*t, f, d) - a.value[d];
        }
        const double cross[3] = {chord[1] * off[2] - chord[2] * off[1],
                                 chord[2] * off[0] - chord[0] * off[2],
                                 chord[0] * off[1] - chord[1] * off[0]};
        EXPECT_NEAR(std::hypot(cross[0], cross[1], cross[2]), 0, 1e-9) << "frame " << f;
        if (t == &even) {
          for (int d = 0; d < 3; ++d) EXPECT_NEAR(off[d], u * chord[d], 1e-9) << "frame " << f;
        }
      }
    }
  }
}

TEST(Splines, OneKeyStandsStill) {
  const Track t = T({K(40, {1.5f, -2, 3}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f})});
  const Track looped = T({K(40, {1.5f, -2, 3})}, 3);
  for (double f : {-1e6, 0.0, 39.5, 40.0, 40.25, 1e9}) {
    for (const Track* track : {&t, &looped}) {
      EXPECT_EQ(At(*track, f, 0), 1.5);
      EXPECT_EQ(At(*track, f, 1), -2.0);
      EXPECT_EQ(At(*track, f, 2), 3.0);
    }
  }
  const Track rot = T({K(40, {1.0f, 0, 0, 1})});
  for (double f : {0.0, 40.0, 77.7}) EXPECT_NEAR(XAngle(rot, f), -1.0, 1e-12);
  const Track none;
  double v[3];
  Quat q;
  EXPECT_FALSE(ValueAt(none, 5, 3, v));
  EXPECT_FALSE(RotationAt(none, 5, q));
}

TEST(Splines, WholeTurnsInOneKeyTurnThatOften) {
  const struct {
    float angle;
    double turns;
  } cases[] = {{float(2 * kPi), 1}, {float(4 * kPi), 2}, {float(kPi), 0.5}, {float(-2 * kPi), -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("a key of " + std::to_string(c.angle) + " radians");
    const Track t = T({K(0, {0, 0, 0, 1}), K(100, {c.angle, 0, 0, 1})});
    // 3D Studio's angle turns clockwise about the axis: the x axis turns
    // the other way, evenly.
    const double turned = Unwrapped(t, 0, 100);
    EXPECT_NEAR(turned, -static_cast<double>(c.angle), 1e-9);
    EXPECT_EQ(std::round(-2 * turned / (2 * kPi)) / 2, c.turns);
    for (double f : {12.5, 25.0, 50.0, 75.0}) {
      double want = -c.angle * f / 100;
      want = std::remainder(want, 2 * kPi);
      EXPECT_NEAR(std::remainder(XAngle(t, f) - want, 2 * kPi), 0, 1e-9) << "frame " << f;
    }
  }
  // Between keys with splines on either side, a key of 400 degrees still
  // turns 400 degrees.
  const Track three =
      T({K(0, {0.3f, 0, 0, 1}), K(60, {float(400 * kPi / 180), 0, 0, 1}), K(90, {0.5f, 0, 0, 1})});
  EXPECT_NEAR(Unwrapped(three, 0, 60), -400 * kPi / 180, 1e-6);
  EXPECT_NEAR(Unwrapped(three, 0, 90), -(400 * kPi / 180 + 0.5), 1e-6);
}

TEST(Splines, EaseBendsTheTiming) {
  // Even motion from 0 to 100 over 100 frames, eased at either end: the
  // ease covers its share of the segment at constant acceleration, the rest
  // at constant speed.
  const struct {
    float from, to;  // ease from of the first key, ease to of the second
  } cases[] = {{0.5f, 0}, {0, 0.3f}, {0.2f, 0.4f}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("ease from " + std::to_string(c.from) + ", to " + std::to_string(c.to));
    const Track t = T({K(0, {0}, {0, 0, 0, 0, c.from}), K(100, {100}, {0, 0, 0, c.to, 0})});
    double a = c.from, b = c.to;
    if (a + b > 1) {
      const double s = a + b;
      a /= s;
      b /= s;
    }
    const double top = 2 / (2 - a - b);  // the speed between, in units of the mean speed
    for (double u = 0.0; u <= 1.0; u += 0.05) {
      double want = top * u - top * a / 2;
      if (u < a) want = top / (2 * a) * u * u;
      if (u > 1 - b) want = 1 - top / (2 * b) * (1 - u) * (1 - u);
      EXPECT_NEAR(At(t, 100 * u), 100 * want, 1e-9) << "u = " << u;
    }
    // A rotation eased the same way keeps the same timing.
    const Track rot =
        T({K(0, {0, 0, 0, 1}, {0, 0, 0, 0, c.from}), K(100, {1.0f, 0, 0, 1}, {0, 0, 0, c.to, 0})});
    for (double f : {10.0, 35.0, 60.0, 90.0}) {
      EXPECT_NEAR(-XAngle(rot, f), At(t, f) / 100, 1e-9) << "frame " << f;
    }
  }
}

TEST(Splines, SpeedHoldsThroughAKeyOfUnevenSpacing) {
  // Keys 10 and 40 frames apart: the frame-spacing adjustment makes the
  // speed per frame the same on both sides of the middle key.
  const Track t = T({K(0, {0}), K(10, {10}, {0.2f, 0, 0.3f}), K(50, {-20})});
  const double h = 1e-4;
  const double in = (At(t, 10) - At(t, 10 - h)) / h, out = (At(t, 10 + h) - At(t, 10)) / h;
  EXPECT_NEAR(in, out, 1e-3);
  EXPECT_GT(std::fabs(in), 0.1);
}

TEST(Splines, RepeatingAndLoopingTracksComeRound) {
  const std::vector<Key> keys = {K(0, {0}), K(10, {10}), K(20, {0})};
  const Track held = T(keys), repeat = T(keys, 2), loop = T(keys, 3);
  for (double f : {3.0, 12.5, 19.0}) {
    EXPECT_EQ(At(held, f + 40), 0.0) << "after the last key, it holds";
    EXPECT_EQ(At(held, f - 40), 0.0) << "before the first key, it holds";
    EXPECT_NEAR(At(repeat, f + 20), At(repeat, f), 1e-12);
    EXPECT_NEAR(At(repeat, f + 200), At(repeat, f), 1e-9);
    EXPECT_NEAR(At(repeat, f - 20), At(repeat, f), 1e-12);
    EXPECT_NEAR(At(loop, f + 60), At(loop, f), 1e-9);
  }
  // A loop's ends are one key: the speed leaving frame 0 is the speed
  // arriving at frame 20 (here 0: the key sits between rising and falling
  // chords). A track that only repeats keeps its natural ends.
  const double h = 1e-4;
  EXPECT_NEAR((At(loop, h) - At(loop, 0)) / h, (At(loop, 20) - At(loop, 20 - h)) / h, 1e-3);
  EXPECT_NEAR((At(loop, h) - At(loop, 0)) / h, 0.0, 1e-3);
  EXPECT_GT((At(repeat, h) - At(repeat, 0)) / h, 1.0);
  // Rotation tracks come round too.
  const Track spin = T({K(0, {0, 0, 0, 1}), K(30, {1.0f, 0, 0, 1})}, 2);
  EXPECT_NEAR(XAngle(spin, 45), XAngle(spin, 15), 1e-12);
}
}  // namespace

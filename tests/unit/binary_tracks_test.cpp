// A keyframer track's value at any frame (binary/tracks.h): each key's own
// value at its frame, the ends held, plain keys on the Catmull-Rom spline,
// the frame spacing kept at constant speed, ease bending the timing, turns
// of a whole circle and more kept, repeating tracks, and hide keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "binary/chunks.h"
#include "binary/tracks.h"
#include "binary_3ds.h"

namespace {

constexpr double kPi = std::numbers::pi;

Key At(std::int32_t frame, std::initializer_list<float> value) {
  Key k;
  k.frame = frame;
  int i = 0;
  for (float v : value) k.value[i++] = v;
  return k;
}

Track Of(std::vector<Key> keys, std::uint16_t flags = 0) {
  Track t;
  t.flags = flags;
  t.keys = std::move(keys);
  return t;
}

double X(const Track& t, double frame) {
  double v[3] = {-1, -1, -1};
  EXPECT_TRUE(ValueAt(t, frame, 3, v));
  return v[0];
}

// The angle between two rotations, in radians.
double Between(const Quat& a, const Quat& b) {
  const double la = std::sqrt(a.w * a.w + a.x * a.x + a.y * a.y + a.z * a.z);
  const double lb = std::sqrt(b.w * b.w + b.x * b.x + b.y * b.y + b.z * b.z);
  const double dot = (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
  return 2 * std::acos(std::fmin(1.0, std::fabs(dot)));
}

// 3D Studio's quaternion of a turn by `angle` about (x, y, z), unit.
Quat Turn(double angle, double x, double y, double z) {
  const double s = std::sin(angle / 2);
  return Quat{std::cos(angle / 2), s * x, s * y, s * z};
}

Quat Times(const Quat& a, const Quat& b) {
  return Quat{
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// Keys with every spline value set, at uneven frames: each gives its own
// value at its own frame, whatever its neighbours and eases.
TEST(Tracks, EachKeyGivesItsValueAtItsFrame) {
  std::vector<Key> keys = {At(0, {1, 2, 3}), At(7, {-4, 5, 0.5f}), At(30, {8, 8, -8}),
                           At(31, {0, 0, 0})};
  for (Key& k : keys) {
    k.tension = 0.3f;
    k.continuity = -0.6f;
    k.bias = 0.2f;
    k.ease_to = 0.4f;
    k.ease_from = 0.7f;
  }
  const Track t = Of(keys);
  for (const Key& k : keys) {
    double v[3];
    ASSERT_TRUE(ValueAt(t, k.frame, 3, v));
    for (int d = 0; d < 3; ++d) EXPECT_EQ(v[d], k.value[d]) << "frame " << k.frame;
  }
}

// One key holds at every frame; before the first key the first holds, and
// after the last the last; a track without keys gives nothing.
TEST(Tracks, TheEndsHold) {
  const Track one = Of({At(5, {2, 3, 4})});
  for (double f : {-100.0, 0.0, 5.0, 7.5, 1e6}) EXPECT_EQ(X(one, f), 2) << f;
  const Track two = Of({At(10, {1, 0, 0}), At(20, {9, 0, 0})});
  EXPECT_EQ(X(two, 0), 1);
  EXPECT_EQ(X(two, 9.99), 1);
  EXPECT_EQ(X(two, 20.01), 9);
  EXPECT_EQ(X(two, 500), 9);
  double v[3] = {7, 7, 7};
  EXPECT_FALSE(ValueAt(Of({}), 0, 3, v));
  EXPECT_EQ(v[0], 7);
  Quat q;
  EXPECT_FALSE(RotationAt(Of({}), 0, q));
}

// Keys without spline values (tension, continuity and bias 0) at even
// frames follow the Catmull-Rom spline between inner keys:
// p(u) = ((2 p1) + (p2 - p0) u + (2 p0 - 5 p1 + 4 p2 - p3) u^2
//         + (3 p1 - p0 - 3 p2 + p3) u^3) / 2.
TEST(Tracks, PlainKeysFollowCatmullRom) {
  const double p[4] = {0, 1, 4, 2};
  const Track t = Of({At(0, {0}), At(10, {1}), At(20, {4}), At(30, {2})});
  for (double u : {0.1, 0.25, 0.5, 0.8}) {
    const double want =
        ((2 * p[1]) + (p[2] - p[0]) * u + (2 * p[0] - 5 * p[1] + 4 * p[2] - p[3]) * u * u +
         (3 * p[1] - p[0] - 3 * p[2] + p[3]) * u * u * u) /
        2;
    EXPECT_NEAR(X(t, 10 + 10 * u), want, 1e-12) << "u " << u;
  }
}

// Keys whose values go as their frames go, at uneven frames: the frame
// spacing's adjustment of the tangents keeps the speed constant, so every
// frame between gives its own number, at the end segments too.
TEST(Tracks, KeysAtConstantSpeedStayAtIt) {
  const Track t = Of({At(0, {0}), At(3, {3}), At(20, {20}), At(24, {24}), At(60, {60})});
  for (double f = 0; f <= 60; f += 0.5) EXPECT_NEAR(X(t, f), f, 1e-9) << "frame " << f;
}

// Ease from the leaving key and ease to the arriving one bend the timing of
// a segment, not its ends: constant acceleration over their shares, then
// constant speed. Two keys from 0 to 10 over ten frames.
TEST(Tracks, EaseBendsTheTiming) {
  struct Case {
    float from, to;  // ease from key 0, ease to key 1
    double frame, value;
  } cases[] = {
      {0, 0, 2.5, 2.5},       // no ease: constant speed
      {1, 0, 5, 2.5},         // eased out of key 0 over the segment: u^2
      {1, 0, 2, 0.4},         //
      {0, 1, 5, 7.5},         // eased into key 1: 1 - (1 - u)^2
      {0.5, 0.5, 5, 5},       // both halves: the middle in the middle
      {0.5, 0.5, 2.5, 1.25},  // the first quarter at 2 u^2
      {0.5, 0.5, 0, 0},       // the keys' own values stand
      {0.5, 0.5, 10, 10},     //
      {1, 1, 2.5, 1.25},      // eases of more than the segment are shared out
  };
  for (const Case& c : cases) {
    Key a = At(0, {0}), b = At(10, {10});
    a.ease_from = c.from;
    b.ease_to = c.to;
    EXPECT_NEAR(X(Of({a, b}), c.frame), c.value, 1e-12)
        << "ease from " << c.from << ", to " << c.to << ", frame " << c.frame;
  }
}

// A key turning 360 degrees turns once, evenly: a quarter turn a quarter of
// the way, the half turn half-way (its rotation matrix diag(-1, -1, 1)), and
// back where it began at its frame; 720 degrees turn twice.
TEST(Tracks, AWholeTurnInOneKeyTurnsOnce) {
  for (const double turns : {1.0, 2.0}) {
    const Track t =
        Of({At(0, {0, 0, 0, 1}), At(10, {static_cast<float>(turns * 2 * kPi), 0, 0, 1})});
    for (double f = 0; f <= 10; f += 0.25) {
      Quat q;
      ASSERT_TRUE(RotationAt(t, f, q));
      const Quat want = Turn(turns * 2 * kPi * f / 10, 0, 0, 1);
      EXPECT_LT(Between(q, want), 1e-6) << turns << " turns, frame " << f;
      EXPECT_NEAR(std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z), 1, 1e-6);
    }
  }
  Quat half;
  ASSERT_TRUE(RotationAt(Of({At(0, {0, 0, 0, 1}), At(10, {static_cast<float>(2 * kPi), 0, 0, 1})}),
                         5, half));
  double m[3][3];
  RotationOf(half, m);
  const double want[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], want[i][j], 1e-6) << i << j;
  }
}

// The first rotation key is absolute, each later one turns on from the one
// before: at each key's frame the product of the keys so far.
TEST(Tracks, RotationKeysTurnOnFromTheOneBefore) {
  const Track t = Of({At(0, {static_cast<float>(kPi / 2), 0, 0, 1}),
                      At(10, {static_cast<float>(kPi / 2), 1, 0, 0}),
                      At(25, {static_cast<float>(kPi / 3), 0, 1, 0})});
  const Quat k0 = Turn(kPi / 2, 0, 0, 1);
  const Quat k1 = Times(k0, Turn(kPi / 2, 1, 0, 0));
  const Quat k2 = Times(k1, Turn(kPi / 3, 0, 1, 0));
  Quat q;
  ASSERT_TRUE(RotationAt(t, 0, q));
  EXPECT_LT(Between(q, k0), 1e-6);
  ASSERT_TRUE(RotationAt(t, 10, q));
  EXPECT_LT(Between(q, k1), 1e-6);
  ASSERT_TRUE(RotationAt(t, 25, q));
  EXPECT_LT(Between(q, k2), 1e-6);
  ASSERT_TRUE(RotationAt(t, 100, q));
  EXPECT_LT(Between(q, k2), 1e-6);
}

// Every rotation track of the real files runs on without a jump: through
// each of its keys and at every frame between, a thousandth of a frame
// apart the rotation moves by less than a thousandth of a radian.
TEST(Tracks, RotationsOfTheRealFilesRunOnWithoutJumps) {
  int tracks = 0;
  for (const std::string& file : t3ds::kCorpus3ds) {
    const std::string bytes = t3ds::CorpusFile(file);
    Source src;
    src.bytes.assign(bytes.begin(), bytes.end());
    ::Run run;
    run.console = std::fopen("/dev/null", "w");
    run.diag = run.console;
    Children walk = ChunksOf(src);
    Chunk top, c;
    Keyframer kf;
    ASSERT_TRUE(NextChild(run, src, walk, top));
    Children inside = ChildrenOf(top, top.body);
    while (NextChild(run, src, inside, c)) {
      if (c.id == 0xB000) ReadKeyframer(run, src, c, kf);
    }
    std::fclose(run.console);
    for (const Node& n : kf.nodes) {
      if (n.rotation.keys.size() < 2) continue;
      ++tracks;
      const double first = n.rotation.keys.front().frame, last = n.rotation.keys.back().frame;
      for (double f = first - 1; f <= last + 1; f += 0.5) {
        Quat a, b;
        ASSERT_TRUE(RotationAt(n.rotation, f, a));
        ASSERT_TRUE(RotationAt(n.rotation, f + 0.001, b));
        EXPECT_LT(Between(a, b), 1e-3) << file << " " << n.name << " frame " << f;
      }
    }
  }
  EXPECT_GT(tracks, 0);
}

// A repeating or looping track (flag bits 0-1: 2 or 3) starts over past
// its last key; a track without the flag holds its last key.
TEST(Tracks, RepeatingTracksStartOver) {
  for (std::uint16_t flags : {2, 3}) {
    const Track t = Of({At(0, {0}), At(10, {10})}, flags);
    EXPECT_NEAR(X(t, 10), 10, 1e-12) << flags;
    EXPECT_NEAR(X(t, 15), 5, 1e-12) << flags;
    EXPECT_NEAR(X(t, 27.5), 7.5, 1e-12) << flags;
  }
  EXPECT_EQ(X(Of({At(0, {0}), At(10, {10})}), 15), 10);
}

// Each key of a hide track switches its node off, or on again.
TEST(Tracks, HideKeysSwitchTheNode) {
  const Track hide = Of({At(10, {}), At(20, {})});
  EXPECT_FALSE(HiddenAt(hide, 0));
  EXPECT_FALSE(HiddenAt(hide, 9.5));
  EXPECT_TRUE(HiddenAt(hide, 10));
  EXPECT_TRUE(HiddenAt(hide, 15));
  EXPECT_FALSE(HiddenAt(hide, 20));
  EXPECT_FALSE(HiddenAt(Of({}), 0));
}

}  // namespace

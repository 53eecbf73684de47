#include "writer/pov_anim.h"

#include <cstddef>
#include <string>
#include <vector>

#include "run/names.h"
#include "writer/number.h"
#include "writer/pov_text.h"

namespace {
// POV-Ray's matrix of the map: its rows are the images of x, y and z, then
// the translation (POV-Ray multiplies row vectors).
void PutMatrix(Stream& out, const Affine& a) {
  Put(out, "matrix <");
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i + j > 0) Put(out, ",");
      PutShortest(out, static_cast<float>(a.m[i][j]));
    }
  }
  Put(out, ">");
}

// The things a frame shows: the placements of meshes, then the lights,
// then the camera.
struct Items {
  const Run& run;
  const Animation& a;

  std::size_t Count() const { return a.placed.size() + Lights() + (a.cameras.empty() ? 0 : 1); }
  std::size_t Lights() const { return a.lights.empty() ? 0 : a.lights.front().size(); }

  // The text of item k at the frame of index f.
  std::string Text(std::size_t k, std::size_t f) const {
    Stream s;
    SetBuffer(s, 1024);
    if (k < a.placed.size()) {
      const PlacedMesh& p = a.placed[k];
      if (PlaceAt(p, f).shown) {
        PutPovComment(s, p.object);
        Put(s, "object { ");
        Put(s, a.declared[p.mesh]);
        Put(s, " ");
        PutMatrix(s, PlaceAt(p, f).place);
        Put(s, " }\n\n");
      }
    } else if (k < a.placed.size() + Lights()) {
      const std::size_t l = k - a.placed.size();
      if (l < a.lights[f].size()) PutPovLight(run, s, a.lights[f][l], false);
    } else {
      PutPovCamera(run, s, a.cameras[f], true);
    }
    return std::string(s.buffer.get(), s.used);
  }
};

std::size_t Frames(const Animation& a) { return static_cast<std::size_t>(a.last - a.first) + 1; }

// Whether item k is the same at every frame.
bool Still(const Items& items, std::size_t k) {
  if (k < items.a.placed.size() && items.a.placed[k].frames.size() == 1) return true;
  const std::string first = items.Text(k, 0);
  for (std::size_t f = 1; f < Frames(items.a); ++f) {
    if (items.Text(k, f) != first) return false;
  }
  return true;
}

void PutHowToRender(Run& run, const Animation& a) {
  const std::string first = std::to_string(a.first), last = std::to_string(a.last);
  Put(run.out, "\n// The animation of the keyframer's frames ");
  Put(run.out, first + " to " + last);
  Put(run.out,
      ", POV-Ray's frame_number being 3D Studio's\n// frame. Every frame, one picture each:\n//   "
      "povray +I");
  Put(run.out, BaseName(run.out.name));
  Put(run.out, " +KFI" + first + " +KFF" + last);
  Put(run.out, "\n// A frame outside the range shows the nearest end.\n\n");
}

// "#case (F)" for one frame, "#range (F, G)" for a run of them.
void PutCase(Stream& out, std::int32_t from, std::int32_t to) {
  const std::string f = std::to_string(from);
  Put(out, from == to ? "#case (" + f + ")\n" : "#range (" + f + ", " + std::to_string(to) + ")\n");
}
}  // namespace

void WritePovDeclaration(Run& run, std::string_view identifier) {
  Put(run.out, "#declare ");
  Put(run.out, identifier);
  Put(run.out, " =\n");
}

void WritePovAnimation(Run& run, const Scene& scene, const Animation& a) {
  PutHowToRender(run, a);
  const Items items{run, a};
  std::vector<bool> still(items.Count());
  for (std::size_t k = 0; k < items.Count(); ++k) {
    still[k] = Still(items, k);
    if (still[k]) Put(run.out, items.Text(k, 0));
  }
  if (scene.background_given) WritePovBackground(run, scene.background);
  // Each thing that moves has a #switch of its own: its runs of frames
  // alike are its own.
  const std::string frame =
      "min(max(frame_number, " + std::to_string(a.first) + "), " + std::to_string(a.last) + ")";
  for (std::size_t k = 0; k < items.Count(); ++k) {
    if (still[k]) continue;
    Put(run.out, "#switch (" + frame + ")\n");
    std::size_t start = 0;
    std::string text = items.Text(k, 0);
    for (std::size_t f = 1; f <= Frames(a); ++f) {
      std::string next = f < Frames(a) ? items.Text(k, f) : std::string();
      if (f < Frames(a) && next == text) continue;
      PutCase(run.out, a.first + static_cast<std::int32_t>(start),
              a.first + static_cast<std::int32_t>(f - 1));
      Put(run.out, text);
      Put(run.out, "#break\n");
      start = f;
      text = std::move(next);
    }
    Put(run.out, "#end\n\n");
  }
}

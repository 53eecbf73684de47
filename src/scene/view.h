// Render-ready: the camera and the lights a scene is seen through, whichever
// reader found them, and the ones the program adds to a scene without them.
#pragma once

#include <cstdint>
#include <vector>

#include "run/run.h"
#include "scene/scene.h"

// The lens 3D Studio gives a camera that names none.
inline constexpr float kDefaultLens = 50.0f;

// Keeps `v` among the scene's cameras (FrameView chooses the one looked
// through), with the sky its line of sight needs (before its bank angle:
// BankedSky); false, with a warning about `where`, for one the renderer of
// the run's format cannot read or that stands on its target.
bool KeepCamera(Run& run, Scene& scene, Viewpoint v, long where);

// Whether the renderer of `format` can look through `v`: DKB not where its
// position or target is too far out for DKB's text, POV-Ray not where they
// are not finite numbers; neither where it stands on its target (for
// POV-Ray, less than 1e-5 from it as POV-Ray reads both from the text).
enum CameraFault : std::uint8_t { kCameraFine, kCameraTooFar, kCameraOnTarget };
CameraFault FaultOf(const Viewpoint& v, Format format);

// The POV-Ray output: whether POV-Ray takes camera `v` as written (FaultOf
// with kPov: nearer its target than 1e-5, it stops: "Camera location and
// look_at point must be different"). False, with a warning about `where`, if
// not.
bool PovTakesCamera(Run& run, const Viewpoint& v, long where);

// Whether some of `box` may show in the view of `v`, with the sky
// KeepCamera gives it: a corner shows, the camera stands in the box, or
// the line of sight runs through it.
bool SeesBox(Viewpoint v, const Bounds& box);

// Adds `l` to the scene's lights; false, with a warning about `where`, for one
// the renderer of the run's format cannot read. For DKB a colour that cannot
// be written becomes white.
bool KeepLight(Run& run, Scene& scene, LightSource l, long where);

// The POV-Ray output: whether POV-Ray can read light `l`, its position and
// colour finite numbers. False, with a warning about `where`, if not.
bool PovTakesLight(Run& run, const LightSource& l, long where);

// v.sky turned by the bank angle v.roll about the line of sight: a positive
// bank rolls the camera clockwise as seen from behind it (as an aircraft
// banks to the right), so the scene turns counter-clockwise in the picture.
Vec3 BankedSky(const Viewpoint& v);

// The camera the program adds to a scene without one: 3D Studio's standard
// 50 mm lens, aimed at the centre of `box` (of every written face) from the
// front (-y), 30 degrees to the right and 30 degrees up, as near as a sphere
// about that centre that holds each mesh's sphere fills the picture's
// height, with a little room.
Viewpoint FramingCamera(const std::vector<Sphere>& spheres, const Bounds& box);

// The lights the program adds to a scene without one: a white key light
// above and to the left of the camera and a weaker fill from the right.
void AddLights(const Viewpoint& v, std::vector<LightSource>& lights);

// Render-ready, once a mesh's faces to write are known: its vertices may
// show in the view of a camera kept so far; its sphere (about its box's
// centre) is kept for the framing camera, and its box for cameras that come
// later.
void NoteWrittenMesh(Scene& scene);

// The POV-Ray output of the default mode, at the end of the input: where it
// has several cameras (scene.viewpoints), the console names them and the one
// the .pov keeps, the last (as DKB looks through the last); a warning where
// the others could not be blanked out.
void ReportPovCameras(Run& run, const Scene& scene);

// At the end of the scene: chooses the camera (--camera NAME, none for
// --camera auto, else the input's first; the console lists them where there
// are several) and warns where it sees none of the scene; gives a scene
// without a camera one that frames every written face, and a scene without
// a light a key and a fill light. Returns whether the scene has a camera to
// write.
bool FrameView(Run& run, Scene& scene);

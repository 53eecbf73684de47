// Cameras, direct lights, named objects and their position and target lines.
// In the default mode each line writes its fragment at once; in render-ready
// mode the camera and the lights are kept and written at the end, where a
// scene without them gets them.
#pragma once

#include <string_view>

#include "run/run.h"
#include "scene/scene.h"

void AmbientLine(Run& run, Scene& scene, std::string_view line);
void CameraLine(Run& run, Scene& scene, std::string_view line);
void DirectLightLine(Run& run, Scene& scene);
void LightColourLine(Run& run, Scene& scene, std::string_view line);
void NamedObjectLine(Run& run, Scene& scene, std::string_view line);
void PositionLine(Run& run, Scene& scene, std::string_view line);
void TargetLine(Run& run, Scene& scene, std::string_view line);

// Render-ready: a camera's bank angle, which rolls the camera just kept, and
// a spotlight's target line, whose beam is not applied (a warning).
void BankLine(Run& run, Scene& scene, std::string_view line);
void SpotlightLine(Run& run, Scene& scene);

// Render-ready, at the end of the input: writes the open mesh; then the
// lights and the camera, adding a camera that frames every written face to a
// scene without one, and a light near the camera to a scene without any.
void FinishScene(Run& run, Scene& scene);

// The end of the input in the default mode: a camera or light that the
// POV-Ray output has not been able to write (its last line never came) is
// reported, and so is a POV-Ray scene of faces without a camera; the console
// names the cameras where the POV-Ray output has left out all but the last.
void EndOfInput(Run& run, Scene& scene);

// Cameras, direct lights, named objects and their position and target lines.
#pragma once

#include <string_view>

#include "reader/scene.h"
#include "run/run.h"

void AmbientLine(Scene& scene, std::string_view line);
void CameraLine(Run& run);
void DirectLightLine(Run& run);
void LightColourLine(Run& run, Scene& scene, std::string_view line);
void NamedObjectLine(Run& run, Scene& scene, std::string_view line);
void PositionLine(Run& run, Scene& scene, std::string_view line);
void TargetLine(Run& run, Scene& scene, std::string_view line);

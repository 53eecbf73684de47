// The single pass over the input: each line goes to the handler that its
// first character selects.
#include "reader/loop.h"

#include "reader/camera_light.h"
#include "reader/lines.h"
#include "reader/mesh.h"
#include "run/messages.h"

namespace {
void Dispatch(Run& run, Scene& scene, std::string_view line) {
  if (line.empty()) return;
  switch (line[0]) {
    case 'A':
      AmbientLine(scene, line);
      break;
    case 'C':
      CameraLine(run);
      break;
    case 'D':
      DirectLightLine(run);
      break;
    case 'F':
      FaceLine(run, scene, line);
      break;
    case 'L':
      LightColourLine(run, scene, line);
      break;
    case 'N':
      NamedObjectLine(run, scene, line);
      break;
    case 'P':
      PositionLine(run, scene, line);
      break;
    case 'T':
      if (line.find("Target:") != std::string_view::npos) {
        TargetLine(run, scene, line);
      } else {
        MeshHeaderLine(run, scene, line);
      }
      break;
    case 'V':
      VertexLine(run, scene, line);
      break;
    default:
      break;  // every other first character drops the line
  }
}

// Whether `line` starts as a line of a 3D Studio ASCII scene does. Only
// asked until the first one has come.
bool IsSceneLine(std::string_view line) {
  static constexpr std::string_view kStarts[] = {
      "Ambient light", "Camera",   "Direct light", "Face",     "Light color",
      "Named object",  "Position", "Target",       "Tri-mesh", "Vertex",
  };
  for (std::string_view start : kStarts) {
    if (line.substr(0, start.size()) == start) return true;
  }
  return false;
}

// A binary 3D Studio file starts with the chunk id 0x4D4D ("MM") and the
// chunk's length, whose bytes hold a NUL or a line end soon.
bool StartsBinary(std::string_view first_line) {
  return first_line.substr(0, 2) == "MM" && first_line.size() <= 8;
}

void ReportNoScene(Run& run, const Scene& scene) {
  if (scene.binary_start) {
    WarnAboutInput(run,
                   "this is a binary 3D Studio file (.3ds), but only the ASCII scene that 3D "
                   "Studio exports (.asc) is read; the outputs hold no object");
  } else {
    WarnAboutInput(run,
                   "no line of a 3D Studio ASCII scene was found (\"Named object:\", "
                   "\"Tri-mesh,\", \"Vertex\", \"Face\"...); the outputs hold no object");
  }
}

void ReportOpenMesh(Run& run, const Mesh& mesh) {
  if (mesh.faces > 0) {
    Warn(run, mesh.header_line,
         "the mesh of this header is not complete at the end of the input (no face %lld "
         "came); it is not written",
         static_cast<long long>(mesh.faces - 1));
  } else {
    Warn(run, mesh.header_line,
         "the mesh of this header has no faces, so it is never complete; it is not written");
  }
}
}  // namespace

ReadEnd ReadScene(Run& run, Scene& scene) {
  LineReader reader;
  StartLines(reader, run.in);
  std::string_view line;
  while (run.status == 0 && NextLine(reader, line)) {
    scene.line = reader.line;
    if (!scene.scene_line_seen) {
      scene.scene_line_seen = IsSceneLine(line);
      if (scene.line == 1) scene.binary_start = StartsBinary(line);
    }
    Dispatch(run, scene, line);
  }
  if (scene.mesh.open) {
    ReportOpenMesh(run, scene.mesh);
    ReleaseMesh(scene);
  }
  if (!scene.scene_line_seen && reader.error == 0 && run.status == 0) ReportNoScene(run, scene);
  return ReadEnd{reader.error, reader.line + 1};
}

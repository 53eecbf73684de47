// The single pass over the input: each line goes to the handler that its
// first character selects.
#include <cstring>
#include <string>

#include "reader/camera_light.h"
#include "reader/lines.h"
#include "reader/mesh.h"
#include "reader/scene.h"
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
}  // namespace

ReadResult ReadScene(Run& run, Scene& scene) {
  LineReader reader;
  StartLines(reader, run.in);
  std::string_view line;
  while (NextLine(reader, line)) {
    scene.line = reader.line;
    Dispatch(run, scene, line);
  }
  if (reader.error != 0) {
    std::string where = run.input_name + ":" + std::to_string(reader.line + 1);
    Error(run, where.c_str(), "read failed: %s", std::strerror(reader.error));
    return kReadFailed;
  }
  if (scene.mesh.open) {
    if (scene.mesh.faces > 0) {
      Warn(run, scene.mesh.header_line,
           "the mesh of this header is not complete at the end of the input (no face %lld "
           "came); it is not written",
           static_cast<long long>(scene.mesh.faces - 1));
    } else {
      Warn(run, scene.mesh.header_line,
           "the mesh of this header has no faces, so it is never complete; it is not written");
    }
    ReleaseMesh(scene.mesh);
  }
  return kReadAll;
}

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
    Dispatch(run, scene, line);
  }
  if (scene.mesh.open) {
    ReportOpenMesh(run, scene.mesh);
    ReleaseMesh(scene);
  }
  return ReadEnd{reader.error, reader.line + 1};
}

// The single pass over the input: each line goes to the handler that its
// first character selects.
#include "reader/loop.h"

#include "reader/camera_light.h"
#include "reader/export_lines.h"
#include "reader/lines.h"
#include "reader/mesh.h"
#include "run/messages.h"
#include "scene/mesh.h"

namespace {
void Dispatch(Run& run, Scene& scene, std::string_view line) {
  if (line.empty()) return;
  switch (line[0]) {
    case 'A':
      AmbientLine(run, scene, line);
      break;
    case 'C':
      CameraLine(run, scene, line);
      break;
    case 'D':
      DirectLightLine(run, scene);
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

void ReportNoScene(Run& run) {
  WarnAboutInput(run,
                 "no line of a 3D Studio ASCII scene was found (\"Named object:\", "
                 "\"Tri-mesh,\", \"Vertex\", \"Face\"...); the outputs hold no object");
}

// Render-ready: each line by the words it starts with, and the lines of
// real exports that the default mode drops. A page footer ("Page 3" behind
// blanks) starts with a blank, so it is dropped wherever it stands.
void DispatchExport(Run& run, Scene& scene, std::string_view line) {
  switch (KindOf(line)) {
    case kAmbientLine:
      AmbientLine(run, scene, line);
      break;
    case kCameraLine:
      CameraLine(run, scene, line);
      break;
    case kDirectLightLine:
      DirectLightLine(run, scene);
      break;
    case kLightColourLine:
      LightColourLine(run, scene, line);
      break;
    case kNamedLine:
      NamedObjectLine(run, scene, line);
      break;
    case kPositionLine:
      PositionLine(run, scene, line);
      break;
    case kTargetLine:
      TargetLine(run, scene, line);
      break;
    case kBankLine:
      BankLine(run, scene, line);
      break;
    case kMeshHeaderLine:
      MeshHeaderLine(run, scene, line);
      break;
    case kVertexLine:
      VertexLine(run, scene, line);
      break;
    case kFaceLine:
      FaceLine(run, scene, line);
      break;
    case kMaterialLine:
      MaterialLine(run, scene, line);
      break;
    case kSmoothingLine:
      SmoothingLine(run, scene, line);
      break;
    case kSpotlightLine:
      SpotlightLine(run, scene);
      break;
    case kMappedLine:
      MappedLine(run, scene);
      break;
    case kOtherLine:
      break;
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
  StartLines(reader, run.in, std::size_t{1} << 20, run.head);
  std::string_view line;
  // What the lines before the first line of a scene draw waits: a text
  // given by mistake would draw warnings about mesh headers and faces from
  // its prose.
  run.hold_warnings = true;
  while (run.status == 0 && NextLine(reader, line)) {
    scene.line = reader.line;
    if (!scene.scene_line_seen) {
      scene.scene_line_seen = IsSceneLine(line);
      if (scene.scene_line_seen) ReleaseWarnings(run);
    }
    if (run.render_ready) {
      DispatchExport(run, scene, line);
    } else {
      Dispatch(run, scene, line);
    }
  }
  if (run.render_ready) {
    // The last mesh ends with the input; the camera and lights follow it.
    scene.line = reader.line + 1;
    FinishScene(run, scene);
  } else if (scene.mesh.open) {
    ReportOpenMesh(run, scene.mesh);
    ReleaseMesh(scene);
  }
  if (reader.cr_lines > 0) {
    Warn(run, reader.first_cr_line,
         "this line holds a carriage return (\\r) before its end, which 3D Studio writes only "
         "right before a line feed: it is read as part of the line's text, and what follows it "
         "may not be read as meant (%ld line%s of the input hold one)",
         reader.cr_lines, reader.cr_lines == 1 ? "" : "s");
  }
  EndOfInput(run, scene);
  if (!scene.scene_line_seen && reader.error == 0 && run.status == 0) {
    DropWarnings(run);
    ReportNoScene(run);
  } else {
    ReleaseWarnings(run);
  }
  return ReadEnd{reader.error, reader.line + 1};
}

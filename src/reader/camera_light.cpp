#include "reader/camera_light.h"

#include <cstdio>

#include "reader/export_lines.h"
#include "reader/line_formats.h"
#include "reader/mesh.h"
#include "run/messages.h"
#include "scene/catalogue.h"
#include "scene/dkb_names.h"
#include "scene/view.h"
#include "writer/output.h"
#include "writer/pov_text.h"
#include "writer/scene_text.h"

namespace {
// A name holding "{" or "}" breaks the comment line "{ name }" written for
// it, since DKB comments nest: one warning per distinct name.
void CheckObjectName(Run& run, Scene& scene) {
  const std::string& name = scene.object;
  if (name.find_first_of("{}") == std::string::npos) return;
  if (!scene.braced_objects.insert(name).second) return;
  Warn(run, scene.line,
       "object name %s holds a brace, which breaks the comment line \"{ ... }\" written for it "
       "(DKB comments nest); the renderer will misread the scene",
       Quoted(name).c_str());
}

// Render-ready and the POV-Ray output, which write a camera or light whole:
// a block whose closing line never came is left out.
void EndBlock(Run& run, Scene& scene) {
  if (scene.block == kCameraBlock) {
    Warn(run, scene.block_line, "this camera has no target line; it is left out");
  } else if (scene.block == kLightBlock) {
    Warn(run, scene.block_line, "this light has no light color line; it is left out");
  }
  scene.block = kNoBlock;
}

void StartBlock(Run& run, Scene& scene, Block block) {
  EndBlock(run, scene);
  scene.block = block;
  scene.block_name = scene.object;
  scene.block_line = scene.line;
}

// The POV-Ray output of the default mode: the camera whose target line has
// just been read, at once, as the DKB output writes it there.
void TakePovCamera(Run& run, Scene& scene) {
  Viewpoint v;
  v.name = scene.block_name;
  v.location = scene.position;
  v.target = scene.target;
  if (!PovTakesCamera(run, v, scene.line)) return;
  // POV-Ray looks through one camera and warns of every other: each camera
  // blanks out the one before, so the output keeps the last, as DKB looks
  // through the last.
  if (scene.cameras > 0 && !BlankPovCamera(run, scene.pov_camera_at, scene.pov_camera_size)) {
    scene.pov_cameras_stay = true;
  }
  scene.pov_camera_at = Offset(run.out);
  WritePovCamera(run, v, false);
  scene.pov_camera_size = Offset(run.out) - scene.pov_camera_at;
  v.line = scene.block_line;
  scene.viewpoints.push_back(v);
  ++scene.cameras;
}

// The POV-Ray output of the default mode: the light whose colour line has
// just been read, with the sphere the DKB output gives it.
void TakePovLight(Run& run, const Scene& scene) {
  LightSource l;
  l.name = scene.block_name;
  l.position = scene.position;
  l.colour = scene.colour;
  if (PovTakesLight(run, l, scene.line)) WritePovLight(run, l, true);
}
}  // namespace

void AmbientLine(Run& run, Scene& scene, std::string_view line) {
  ScanAmbient(line, scene.colour);
  if (run.render_ready) {
    scene.ambient = scene.colour;
    scene.ambient_given = true;
    const Vec3& c = scene.colour;
    const float level = (c.x + c.y + c.z) / 3.0f;
    // A level the text cannot hold leaves DKB's own.
    scene.materials.ambient = level >= 0.0f ? (level <= 1.0f ? level : 1.0f) : -1.0f;
  }
}

void CameraLine(Run& run, Scene& scene, std::string_view line) {
  if (!run.render_ready && run.format == kDkb) {
    WriteCameraStart(run);
    return;
  }
  StartBlock(run, scene, kCameraBlock);
  // The DKB output's camera without a position line stands at the origin,
  // and its field of view is the same whatever the lens.
  if (!run.render_ready) {
    scene.position = Vec3{0, 0, 0};
    return;
  }
  float lens = 0;
  if (!ScanLens(line, lens)) {
    Warn(run, scene.line, "the camera line gives no lens; 3D Studio's %g mm is taken",
         static_cast<double>(kDefaultLens));
    lens = kDefaultLens;
  } else if (!(lens >= 0.01f && lens <= 100000.0f)) {
    Warn(run, scene.line, "a lens of %g mm cannot be; 3D Studio's %g mm is taken",
         static_cast<double>(lens), static_cast<double>(kDefaultLens));
    lens = kDefaultLens;
  }
  scene.lens = lens;
}

void DirectLightLine(Run& run, Scene& scene) {
  if (!run.render_ready && run.format == kDkb) {
    WriteLightStart(run);
    return;
  }
  StartBlock(run, scene, kLightBlock);
  // The DKB output's light without a position line stands at the origin.
  if (!run.render_ready) scene.position = Vec3{0, 0, 0};
}

void LightColourLine(Run& run, Scene& scene, std::string_view line) {
  ScanLightColour(line, scene.colour);
  if (!run.render_ready && run.format == kDkb) {
    WriteLightEnd(run, scene.colour);
    return;
  }
  if (scene.block != kLightBlock) {
    Warn(run, scene.line, "light color line outside a light; ignored");
    return;
  }
  scene.block = kNoBlock;
  if (run.render_ready) {
    KeepLight(run, scene, LightSource{scene.block_name, scene.position, scene.colour}, scene.line);
  } else {
    TakePovLight(run, scene);
  }
}

void NamedObjectLine(Run& run, Scene& scene, std::string_view line) {
  if (run.render_ready) {
    // A named object ends the mesh and the block before it.
    FinishMesh(run, scene);
    EndBlock(run, scene);
  } else if (run.format == kPov) {
    EndBlock(run, scene);
  }
  ScanName(line, scene.object);
  if (!run.render_ready) {
    switch (run.format) {
      case kDkb:
        CheckObjectName(run, scene);
        WriteObjectComment(run, scene.object);
        break;
      case kPov:
        WritePovObjectComment(run, scene.object);
        break;
    }
  }
  ++run.objects;
  Say(run, "Working on: %s\n", scene.object.c_str());
}

void PositionLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.position);
  if (!run.render_ready && run.format == kDkb) {
    WriteTranslate(run, scene.position);
  } else if (scene.block == kNoBlock) {
    Warn(run, scene.line, "position line outside a camera or light; ignored");
  }
}

void TargetLine(Run& run, Scene& scene, std::string_view line) {
  ScanPoint(line, scene.target);
  if (run.render_ready || run.format == kPov) {
    if (scene.block != kCameraBlock) {
      Warn(run, scene.line, "target line outside a camera; ignored");
      return;
    }
    scene.block = kNoBlock;
    if (run.render_ready) {
      Viewpoint v;
      v.name = scene.block_name;
      v.line = scene.block_line;
      v.location = scene.position;
      v.target = scene.target;
      v.lens = scene.lens;
      KeepCamera(run, scene, v, scene.line);
    } else {
      TakePovCamera(run, scene);
    }
    return;
  }
  // The direction points from the target to the camera, and replaces the
  // position.
  Vec3& d = scene.position;
  d.x = d.x - scene.target.x;
  d.y = d.y - scene.target.y;
  d.z = d.z - scene.target.z;
  if (!Normalise(d)) {
    Warn(run, scene.line,
         "the direction from this target to the position has no length; it is "
         "written unscaled");
  }
  WriteCameraEnd(run, d, scene.target);
}

void BankLine(Run& run, Scene& scene, std::string_view line) {
  float degrees = 0;
  if (!ScanBankAngle(line, degrees) || degrees == 0.0f) return;
  // The bank angle follows the target line, so the camera is kept already:
  // it is the last one if it came from the block just read.
  if (scene.viewpoints.empty() || scene.viewpoints.back().line != scene.block_line) {
    Warn(run, scene.line, "bank angle line after no camera; ignored");
    return;
  }
  if (!std::isfinite(degrees)) {
    Warn(run, scene.line, "the camera's bank angle is not a number; the picture is level");
    return;
  }
  scene.viewpoints.back().roll = degrees;
}

void SpotlightLine(Run& run, Scene& scene) {
  if (run.format == kPov) {
    Warn(run, scene.line,
         "a spotlight: the POV-Ray output of an ASCII scene does not apply its beam, as the DKB "
         "output does not, so it lights every way as a point light");
    return;
  }
  Warn(run, scene.line,
       "a spotlight: DKB lights shine every way, so its beam is not applied and it lights as a "
       "point light");
}

void FinishScene(Run& run, Scene& scene) {
  FinishMesh(run, scene);
  EndBlock(run, scene);
  if (run.status != 0) return;
  const bool viewed = FrameView(run, scene);
  WriteView(run, scene, viewed);
  ReportUncoloured(run, scene.materials);
}

void EndOfInput(Run& run, Scene& scene) {
  EndBlock(run, scene);
  // POV-Ray's own camera stands at the origin and looks along +z: from
  // inside most scenes, or past them, so the picture comes out nearly black.
  if (run.format == kPov && !run.render_ready && run.status == 0 && scene.cameras == 0 &&
      run.triangles > 0) {
    WarnAboutInput(run,
                   "the scene has no camera, so POV-Ray looks through its own, which stands at "
                   "the origin and looks along +z, mostly from inside the objects or past them; "
                   "--render-ready adds a camera that frames the scene");
  }
  if (!run.render_ready && run.format == kPov) ReportPovCameras(run, scene);
}

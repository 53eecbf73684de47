#include "binary/scene3ds.h"

#include <cmath>
#include <string>

#include "binary/animation3ds.h"
#include "binary/editor.h"
#include "binary/keyframer.h"
#include "binary/mesh3ds.h"
#include "binary/place3ds.h"
#include "binary/view3ds.h"
#include "run/messages.h"
#include "scene/catalogue.h"
#include "scene/mesh.h"
#include "scene/view.h"
#include "writer/output.h"

namespace {
enum : std::uint16_t {
  kSceneFile = 0x4D4D,
  kProjectFile = 0xC23D,
  kLibraryFile = 0x3DAA,
  kEditor = 0x3D3D,
  kKeyframer = 0xB000,
  kMaterial = 0xAFFF,
};

// The file's sections: its top chunk, and in it the editor and keyframer
// (a project holds them among the chunks of 3D Studio's other modules).
struct Sections {
  Chunk top;
  bool known = false;       // the top chunk is a scene, a project or a library
  Chunk editor, keyframer;  // id 0 where the file has none
};

Sections FindSections(Run& run, Source& src) {
  Sections s;
  Children walk = ChunksOf(src);
  if (!NextChild(run, src, walk, s.top)) return s;
  s.known = s.top.id == kSceneFile || s.top.id == kProjectFile || s.top.id == kLibraryFile;
  if (walk.next < src.bytes.size()) {
    Warn(run, static_cast<long>(walk.next),
         "%zu bytes follow the file's top chunk; they are passed over",
         src.bytes.size() - walk.next);
  }
  Children inside = ChildrenOf(s.top, s.top.body);
  Chunk c;
  while (NextChild(run, src, inside, c)) {
    if (c.id == kEditor && s.editor.id == 0) s.editor = c;
    if (c.id == kKeyframer && s.keyframer.id == 0) s.keyframer = c;
  }
  return s;
}

void WriteMeshes(Run& run, Source& src, Scene& scene, const Editor& editor,
                 const Placements& placed) {
  for (const MeshPlacement& p : placed.meshes) {
    if (run.status != 0) return;
    const EditorMesh& m = editor.meshes[p.mesh];
    const std::string object = ObjectName(p.name);
    ++run.objects;
    if (m.hidden) {
      Say(run, "Hidden, left out: %s\n", object.c_str());
      continue;
    }
    Say(run, "Working on: %s\n", object.c_str());
    if (!FillMesh(run, src, scene, m, p.place, p.editor, object)) return;
    CheckComplete(run, scene.mesh);
    if (!PrepareForRenderer(run, scene)) continue;
    WriteMesh(run, scene, scene.normals);
    EndMesh(scene);
  }
}

// The frame the scene is written at: --frame N, else 0. A file without a
// keyframer has only the editor's scene; a frame outside the keyframer's
// range is followed all the same, each track by its own rules.
double FrameToWrite(Run& run, const Keyframer& kf) {
  if (!run.frame_given) return 0.0;
  if (!kf.given) {
    WarnAboutInput(run,
                   "the file has no keyframer (chunk 0xB000), so it has no frames: --frame %g "
                   "writes the editor's scene",
                   run.frame);
    return 0.0;
  }
  if (run.frame < kf.first || run.frame > kf.last) {
    WarnAboutInput(run,
                   "frame %g lies outside the keyframer's frames %d to %d; its tracks are "
                   "followed there all the same (each holds its first or last key, or comes "
                   "round where it repeats)",
                   run.frame, kf.first, kf.last);
  }
  Say(run, "Frame %g of the keyframer's %d to %d\n", run.frame, kf.first, kf.last);
  return run.frame;
}

// The scene at one frame: every mesh, the lights and the camera.
void WriteStill(Run& run, Source& src, Scene& scene, const Editor& editor, const Keyframer& kf) {
  const Placements placed = PlaceAll(run, editor, kf, FrameToWrite(run, kf));
  WriteMeshes(run, src, scene, editor, placed);
  if (run.status != 0) return;
  KeepLights(run, scene, editor, placed);
  KeepCameras(run, scene, editor, placed);
  const bool viewed = FrameView(run, scene);
  WriteView(run, scene, viewed);
}

// The scene's ambient light, as every texture takes it.
void TakeAmbient(Scene& scene, const Editor& editor) {
  if (!editor.ambient_given) return;
  scene.ambient = editor.ambient;
  scene.ambient_given = true;
  const Vec3& c = editor.ambient;
  const float level = (c.x + c.y + c.z) / 3.0f;
  scene.materials.ambient = level >= 0.0f ? (level <= 1.0f ? level : 1.0f) : -1.0f;
}
}  // namespace

void ReadBinaryScene(Run& run, Source& src, Scene& scene, const MaterialLibrary* library) {
  const Sections s = FindSections(run, src);
  if (!s.known) {
    WarnAboutInput(run, "no 3D Studio scene was found; the outputs hold no object");
    return;
  }
  if (s.top.id == kLibraryFile) {
    WarnAboutInput(run,
                   "this is a material library (.mli), which holds no scene; give it to an ASCII "
                   "scene with --materials; the outputs hold no object");
    return;
  }
  Editor editor;
  if (s.editor.id != 0) {
    ReadEditor(run, src, s.editor, editor);
  } else {
    WarnAboutInput(run,
                   "the file has no editor section (chunk 0x3D3D); the outputs hold no object");
  }
  editor.materials.file = run.input_name;
  if (library != nullptr) {
    editor.materials.file += " or " + library->file;
    editor.materials.defs.insert(editor.materials.defs.end(), library->defs.begin(),
                                 library->defs.end());
  }
  IndexLibrary(editor.materials);
  scene.materials.library = &editor.materials;
  TakeAmbient(scene, editor);
  if (editor.background_used && editor.background_given) {
    scene.background_given = true;
    scene.background = editor.background;
  }
  Keyframer kf;
  if (s.keyframer.id != 0) ReadKeyframer(run, src, s.keyframer, kf);
  if (run.animation && run.format == kPov) {
    WriteAnimatedScene(run, src, scene, editor, kf);
  } else {
    WriteStill(run, src, scene, editor, kf);
  }
  if (run.status == 0) ReportUncoloured(run, scene.materials);
  scene.materials.library = nullptr;  // the editor's definitions go with it
}

void ReadLibrary(Run& run, Source& src, MaterialLibrary& library) {
  const Sections s = FindSections(run, src);
  if (!s.known) return;
  if (s.top.id == kLibraryFile) {
    Children walk = ChildrenOf(s.top, s.top.body);
    Chunk c;
    while (NextChild(run, src, walk, c)) {
      if (c.id == kMaterial) ReadMaterial(run, src, c, library);
    }
    IndexLibrary(library);
    return;
  }
  Editor editor;
  if (s.editor.id != 0) ReadEditor(run, src, s.editor, editor);
  library.defs = std::move(editor.materials.defs);
  IndexLibrary(library);
}

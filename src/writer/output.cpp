/*
 * Chooses by run.format the DKB or POV-Ray routine for each fragment of the scene and keeps no
 * state of its own. Fragments come out in call order: WriteStart, the meshes, WriteView or in its
 * place WriteAnimation, then WriteEnd. Both formats share Process for the mesh itself, so only the
 * text ahead of it is chosen here.
 */
#include "writer/output.h"

#include "writer/pov_anim.h"
#include "writer/pov_text.h"
#include "writer/process.h"
#include "writer/scene_text.h"

void WriteStart(Run& run) {
  switch (run.format) {
    case kDkb:
      WriteHeader(run);
      break;
    case kPov:
      WritePovHeader(run);
      break;
  }
}

void WriteComment(Run& run, std::string_view name) {
  switch (run.format) {
    case kDkb:
      WriteObjectComment(run, name);
      break;
    case kPov:
      WritePovObjectComment(run, name);
      break;
  }
}

void WriteMesh(Run& run, const Scene& scene, MeshNormals& normals) {
  if (run.render_ready) WriteComment(run, scene.mesh.object);
  // Ahead of Process, because POV-Ray must have read a texture's declaration before a mesh names
  // it.
  if (run.internal) {
    switch (run.format) {
      case kDkb:
        WriteNewMaterials(run, scene.materials);
        break;
      case kPov:
        WritePovNewMaterials(run, scene.materials);
        break;
    }
  }
  Process(run, scene, normals);
}

void WriteMeshDeclaration(Run& run, const Scene& scene, MeshNormals& normals,
                          std::string_view identifier) {
  if (run.format != kPov) return;
  WriteComment(run, scene.mesh.object);
  if (run.internal) WritePovNewMaterials(run, scene.materials);
  // Must directly precede Process: "#declare ID =" takes whatever item follows, so a material
  // written in between would break the declaration.
  WritePovDeclaration(run, identifier);
  Process(run, scene, normals);
}

void WriteAnimation(Run& run, const Scene& scene, const Animation& a) {
  if (run.format == kPov) WritePovAnimation(run, scene, a);
}

void WriteView(Run& run, const Scene& scene, bool viewed) {
  switch (run.format) {
    case kDkb:
      for (const LightSource& l : scene.lights) WriteLightSource(run, scene, l);
      if (viewed) WriteViewpoint(run, scene.camera);
      break;
    case kPov:
      // As 3D Studio's, POV-Ray's lights are not seen.
      for (const LightSource& l : scene.lights) WritePovLight(run, l, false);
      // `viewed` holds back the camera alone; lights and a given background are written without
      // it.
      if (viewed) WritePovCamera(run, scene.camera, true);
      if (scene.background_given) WritePovBackground(run, scene.background);
      break;
  }
}

void WriteEnd(Run& run, const Materials& m) {
  switch (run.format) {
    case kDkb:
      WriteFinalListing(run, m);
      break;
    case kPov:
      WritePovFinalListing(run, m);
      break;
  }
}

#include "writer/scene_text.h"

#include "writer/number.h"

namespace {
// "<%11.6f %11.6f %11.6f>\n"
void PutPoint(Stream& out, const Vec3& v) {
  Put(out, "<");
  PutVector(out, v, 11, 6);
  Put(out, ">\n");
}

// "RED %4.2f GREEN %4.2f BLUE %4.2f\n"
void PutColour(Stream& out, const Vec3& c) {
  Put(out, "RED ");
  PutNumber(out, c.x, 4, 2);
  Put(out, " GREEN ");
  PutNumber(out, c.y, 4, 2);
  Put(out, " BLUE ");
  PutNumber(out, c.z, 4, 2);
  Put(out, "\n");
}

void PutDeclaration(Stream& s, std::string_view name) {
  Put(s, "   DECLARE ");
  Put(s, name);
  Put(s, " = TEXTURE\n      COLOUR White\n      PHONG 1.0\n   END_TEXTURE\n\n");
}
}  // namespace

void WriteHeader(Run& run) {
  Put(run.out, "INCLUDE \"colors.dat\"\nINCLUDE \"shapes.dat\"\nINCLUDE \"textures.dat\"\n");
  if (!run.internal) {
    Put(run.out, "INCLUDE \"");
    Put(run.out, run.ext.name);
    Put(run.out, "\"\n");
  }
}

void WriteCameraStart(Run& run) { Put(run.out, "VIEW_POINT\n   LOCATION <0.0 0.0 0.0>\n"); }

void WriteCameraEnd(Run& run, const Vec3& direction, const Vec3& target) {
  Put(run.out, "   DIRECTION <");
  PutVector(run.out, direction, 4, 2);
  Put(run.out, ">\n   SKY  <0.0  0.0  1.0>\n   RIGHT <-1.33 0.0 0.0>\n   LOOK_AT ");
  PutPoint(run.out, target);
  Put(run.out, "END_VIEW_POINT\n\n");
}

void WriteLightStart(Run& run) {
  Put(run.out, "OBJECT  \n   SPHERE <0.0  0.0  0.0>  1.0 END_SPHERE\n");
}

void WriteLightEnd(Run& run, const Vec3& colour) {
  Put(run.out, "   COLOUR ");
  PutColour(run.out, colour);
  Put(run.out, "   TEXTURE\n       AMBIENT 1.0\n       DIFFUSE 0.0\n       COLOUR ");
  PutColour(run.out, colour);
  Put(run.out, "   END_TEXTURE\n   LIGHT_SOURCE\nEND_OBJECT\n\n");
}

void WriteTranslate(Run& run, const Vec3& position) {
  Put(run.out, "   TRANSLATE ");
  PutPoint(run.out, position);
}

void WriteObjectComment(Run& run, std::string_view name) {
  Put(run.out, "{ ");
  Put(run.out, name);
  Put(run.out, " }\n");
}

void WriteNewMaterials(Run& run, const Materials& m) {
  Put(run.out, "\n{New materials: }\n");
  for (std::size_t i = m.listed; i < m.material.size(); ++i) PutDeclaration(run.out, m.material[i]);
}

void WriteFinalListing(Run& run, const Materials& m) {
  Put(run.out, "\n{Deal with the following materials: }\n");
  for (const std::string& name : m.material) {
    if (!run.internal) {
      PutDeclaration(run.ext, name);
    } else {
      Put(run.out, " { ");
      Put(run.out, name);
      Put(run.out, " }\n");
    }
  }
}

// The text dump: each mesh's name line, then the corner points of all its
// triangles on one line, every number followed by one blank.
#pragma once

struct Run;
struct Scene;

void Txt_Out(Run& run, const Scene& scene);

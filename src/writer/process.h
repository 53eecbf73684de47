// Writing a complete mesh as a COMPOSITE of smooth triangles with its
// bounding box, then releasing it.
#pragma once

struct Run;
struct Scene;

// Needs an open mesh whose last face has just been read. Writes the object to
// the main output and the text dump, releases the mesh and empties the box.
void Process(Run& run, Scene& scene);

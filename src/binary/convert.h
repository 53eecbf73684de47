// A binary 3D Studio file (.3ds scene, .prj project) converted whole, from
// its bytes to the closed outputs; and the material definitions of such a
// file or of a material library (.mli) for an ASCII scene.
#pragma once

#include <cstdio>
#include <string>

#include "run/run.h"
#include "scene/scene.h"

// Whether run.in starts as a binary 3D Studio file does: its first chunk is
// a scene (0x4D4D), a project (0xC23D) or a material library (0x3DAA), with
// a length that no text holds. The bytes it reads are left in run.head, for
// the reader that reads the file.
bool IsBinary3ds(Run& run);

// Converts the opened binary input into the created outputs, always in the
// render-ready meaning: writes the header, every mesh as its keyframer
// places it (at frame 0, or --frame N), the lights and the camera, the final listing, and
// closes every file. Damage is reported with its byte offset and passed
// over; what could be read is written. Returns the exit status: 0, 1 where
// anything was cut or a file failed, or the status of exhausted memory.
// Material names the file does not define are looked up in `library`,
// where one is given.
int ConvertBinary(Run& run, const MaterialLibrary* library = nullptr);

// Reads the material definitions of the binary file `name` into `library`.
// False, after an error naming the file, if it cannot be read or holds no
// material.
bool ReadMaterialLibrary(Run& run, const std::string& name, MaterialLibrary& library);

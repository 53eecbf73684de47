#include "binary/convert.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "binary/scene3ds.h"
#include "run/files.h"
#include "run/messages.h"
#include "writer/output.h"
#include "writer/txt_queue.h"

namespace {
enum : std::uint16_t { kSceneFile = 0x4D4D, kProjectFile = 0xC23D, kLibraryFile = 0x3DAA };

// The whole input after `head`, its first bytes; false (errno set) if a
// read fails.
bool ReadAll(std::FILE* in, std::string_view head, std::vector<unsigned char>& bytes) {
  // A file's size is known: its bytes take that room and no more (a
  // vector grown as it reads would hold up to twice as much, and three
  // times while it moves).
  struct stat st;
  if (fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  bytes.assign(head.begin(), head.end());
  unsigned char block[1 << 16];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, in);
    bytes.insert(bytes.end(), block, block + n);
    if (n < sizeof block) return std::ferror(in) == 0;
  }
}

bool IsTextByte(unsigned char c) {
  return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

namespace {
bool StartsBinary(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned id = head[0] | head[1] << 8;
  if (id != kSceneFile && id != kProjectFile && id != kLibraryFile) return false;
  if (bytes.size() < 6) return true;  // a binary file cut short
  // A text that starts with "MM" has letters where the length stands.
  for (int i = 2; i < 6; ++i) {
    if (!IsTextByte(head[i])) return true;
  }
  return false;
}
}  // namespace

bool IsBinary3ds(Run& run) {
  char head[6];
  const std::size_t n = std::fread(head, 1, sizeof head, run.in);
  run.head.assign(head, n);
  return StartsBinary(run.head);
}

int ConvertBinary(Run& run, const MaterialLibrary* library) {
  run.offsets = true;
  Source src;
  Scene scene;
  TxtQueue dumps;
  StartQueue(dumps, run);
  scene.txt_queue = &dumps;
  WriteStart(run);
  int read_error = 0;
  try {
    if (!ReadAll(run.in, run.head, src.bytes)) {
      read_error = errno != 0 ? errno : EIO;
    } else {
      ReadBinaryScene(run, src, scene, library);
    }
    if (run.status == 0) WriteEnd(run, scene.materials);
  } catch (const std::bad_alloc&) {
    Error(run, run.input_name.c_str(), "out of memory");
    run.status = 1;
  }
  try {
    DrainDumps(dumps);
  } catch (const std::bad_alloc&) {
    if (run.status == 0) Error(run, run.input_name.c_str(), "out of memory");
    run.status = 1;
  }
  if (!CloseFiles(run) && run.status == 0) run.status = 1;
  if (read_error != 0) {
    Error(run, run.input_name.c_str(), "read failed: %s", std::strerror(read_error));
    if (run.status == 0) run.status = 1;
  }
  if (src.cut && run.status == 0) run.status = 1;
  return run.status;
}

bool ReadMaterialLibrary(Run& run, const std::string& name, MaterialLibrary& library) {
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (in == nullptr) {
    Error(run, name.c_str(), "cannot open the material library: %s", std::strerror(errno));
    return false;
  }
  Source src;
  char head[6];
  const std::string_view start(head, std::fread(head, 1, sizeof head, in));
  const bool read = StartsBinary(start) && ReadAll(in, start, src.bytes);
  const int error = errno;
  std::fclose(in);
  if (!read) {
    if (src.bytes.empty() && error != 0) {
      Error(run, name.c_str(), "cannot read the material library: %s", std::strerror(error));
    } else {
      Error(run, name.c_str(),
            "is no binary 3D Studio file (.3ds, .prj or .mli), so it holds no material "
            "definitions");
    }
    return false;
  }
  // Its messages name the library and its byte offsets.
  const std::string input_name = run.input_name;
  const bool offsets = run.offsets;
  run.input_name = name;
  run.offsets = true;
  library.file = name;
  ReadLibrary(run, src, library);
  run.input_name = input_name;
  run.offsets = offsets;
  if (library.defs.empty()) {
    Error(run, name.c_str(), "holds no material definition (no chunk 0xAFFF)");
    return false;
  }
  return true;
}

// Writes a large 3D Studio ASCII scene for timing the converter, in the line
// shapes and CRLF line ends of a DOS export. Three shapes of scene:
//   export   the ambient light, a camera, a direct light, three small meshes
//            and one terrain mesh of exactly FACES faces, each face followed by
//            its Material: and Smoothing: lines (the default);
//   terrain  one terrain mesh of FACES faces, its coordinates written with four
//            decimals ("X:-500.0000") and its face lines ending in a short
//            material text, with no Material: lines;
//   small    many boxes of 12 faces (FACES / 12 of them, the last one smaller
//            if need be), each face with its Material: and Smoothing: lines.
//
// Usage: make_scene [--shape export|terrain|small] FACES OUT.asc
//
// Every coordinate is an integer count of millionths, computed and printed
// without floating point, so the file is the same byte for byte everywhere.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using Millionths = std::int64_t;
constexpr Millionths kUnit = 1000000;

[[noreturn]] void Fail(const char* path, const char* what, int error) {
  std::fprintf(stderr, "make_scene: %s: %s: %s\n", path, what, std::strerror(error));
  std::exit(1);
}

// The output goes through one buffer and leaves it in blocks of 1 MiB: a
// single line costs a memcpy, not a stdio call.
class Out {
 public:
  Out(std::FILE* file, const char* path) : file_(file), path_(path), buf_(kBlock) {}

  // The texts are short constants: each fits a block.
  void Put(std::string_view text) {
    if (used_ + text.size() > kBlock) Flush();
    std::memcpy(buf_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }

  void PutInt(std::int64_t value) {
    MakeRoom();
    char* p = buf_.data() + used_;
    if (value < 0) *p++ = '-';
    std::uint64_t u = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    while (n > 0) *p++ = digits[--n];
    used_ = p - buf_.data();
  }

  // As the export prints a value: six decimals, then the trailing zeros and
  // a trailing point dropped ("-2500", "16.175011", "0.3").
  void PutValue(Millionths value) {
    if (value < 0) Put("-");
    const std::uint64_t u = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    PutInt(static_cast<std::int64_t>(u / kUnit));
    std::uint64_t frac = u % kUnit;
    if (frac == 0) return;
    char digits[7] = {'.'};
    for (int i = 6; i >= 1; --i, frac /= 10) digits[i] = static_cast<char>('0' + frac % 10);
    int len = 7;
    while (digits[len - 1] == '0') --len;
    Put(std::string_view(digits, len));
  }

  void Finish() {
    Flush();
    if (std::fclose(file_) != 0) Fail(path_, "cannot write", errno);
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;

  void MakeRoom() {
    if (used_ + 24 > kBlock) Flush();  // a sign and 20 digits
  }
  void Flush() {
    if (used_ != 0 && std::fwrite(buf_.data(), 1, used_, file_) != used_) {
      Fail(path_, "cannot write", errno);
    }
    used_ = 0;
  }

  std::FILE* file_;
  const char* path_;
  std::vector<char> buf_;
  std::size_t used_ = 0;
};

struct Point {
  Millionths x, y, z;
};

struct Face {
  std::int64_t a, b, c;
  int ab, bc, ca;
  const char* material;
  int smoothing = 1;
};

void PutPoint(Out& out, const char* label, Point p) {
  out.Put(label);
  out.Put(":  X:");
  out.PutValue(p.x);
  out.Put(" Y:");
  out.PutValue(p.y);
  out.Put(" Z:");
  out.PutValue(p.z);
  out.Put("\r\n");
}

void PutHeader(Out& out, const char* name, std::int64_t vertices, std::int64_t faces) {
  out.Put("Named object: \"");
  out.Put(name);
  out.Put("\"\r\nTri-mesh, Vertices: ");
  out.PutInt(vertices);
  out.Put("     Faces: ");
  out.PutInt(faces);
  out.Put("\r\nVertex list:\r\n");
}

void PutVertex(Out& out, std::int64_t index, Point p) {
  out.Put("Vertex ");
  out.PutInt(index);
  out.Put(":  X: ");
  out.PutValue(p.x);
  out.Put("     Y: ");
  out.PutValue(p.y);
  out.Put("     Z: ");
  out.PutValue(p.z);
  out.Put("\r\n");
}

void PutFace(Out& out, std::int64_t index, const Face& f) {
  out.Put("Face ");
  out.PutInt(index);
  out.Put(":    A:");
  out.PutInt(f.a);
  out.Put(" B:");
  out.PutInt(f.b);
  out.Put(" C:");
  out.PutInt(f.c);
  out.Put(f.ab ? " AB:1" : " AB:0");
  out.Put(f.bc ? " BC:1" : " BC:0");
  out.Put(f.ca ? " CA:1" : " CA:0");
  out.Put("\r\nMaterial:\"");
  out.Put(f.material);
  out.Put("\"\r\nSmoothing:  ");
  out.PutInt(f.smoothing);
  out.Put("\r\n");
}

// As an exporter that prints four decimals writes a value: "-500.0000".
void PutFixed4(Out& out, Millionths value) {
  if (value < 0) out.Put("-");
  std::uint64_t u = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  u = (u + 50) / 100;  // ten-thousandths, the half rounded up
  out.PutInt(static_cast<std::int64_t>(u / 10000));
  char digits[5] = {'.'};
  std::uint64_t frac = u % 10000;
  for (int i = 4; i >= 1; --i, frac /= 10) digits[i] = static_cast<char>('0' + frac % 10);
  out.Put(std::string_view(digits, 5));
}

void PutVertex4(Out& out, std::int64_t index, Point p) {
  out.Put("Vertex ");
  out.PutInt(index);
  out.Put(":  X:");
  PutFixed4(out, p.x);
  out.Put("     Y:");
  PutFixed4(out, p.y);
  out.Put("     Z:");
  PutFixed4(out, p.z);
  out.Put("\r\n");
}

// A face line whose material text is what follows its first edge flag.
void PutShortFace(Out& out, std::int64_t index, std::int64_t a, std::int64_t b, std::int64_t c,
                  const char* material) {
  out.Put("Face ");
  out.PutInt(index);
  out.Put(":    A:");
  out.PutInt(a);
  out.Put(" B:");
  out.PutInt(b);
  out.Put(" C:");
  out.PutInt(c);
  out.Put(" AB:1 ");
  out.Put(material);
  out.Put("\r\n");
}

void PutSceneStart(Out& out) {
  out.Put("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n");
  out.Put("Named object: \"Camera01\"\r\nCamera (50.000004mm)\r\n");
  PutPoint(out, "Position", {-2560448730, -4699812012, 1604552490});
  PutPoint(out, "Target", {-57298828, 32159180, 120180984});
  out.Put("Bank angle: 0 degrees\r\n\r\n");
  out.Put("Named object: \"Light01\"\r\nDirect light\r\n");
  PutPoint(out, "Position", {-1563976074, -3012187012, 2450479980});
  out.Put("Light color: Red=0.705882 Green=0.705882 Blue=0.705882\r\n\r\n");
}

// A small mesh: corners on a grid of half sizes (0, 1 or 2 halves along
// each axis) from an origin, so one table serves every placement.
struct Corner {
  int x, y, z;
};

struct Shape {
  const char* name;
  std::vector<Corner> corners;
  std::vector<Face> faces;
};

void PutShape(Out& out, const Shape& s, Point origin, Point half) {
  PutHeader(out, s.name, static_cast<std::int64_t>(s.corners.size()),
            static_cast<std::int64_t>(s.faces.size()));
  for (std::size_t i = 0; i < s.corners.size(); ++i) {
    const Corner& c = s.corners[i];
    PutVertex(out, static_cast<std::int64_t>(i),
              {origin.x + c.x * half.x, origin.y + c.y * half.y, origin.z + c.z * half.z});
  }
  out.Put("Face list:\r\n");
  for (std::size_t i = 0; i < s.faces.size(); ++i) {
    PutFace(out, static_cast<std::int64_t>(i), s.faces[i]);
  }
  out.Put("\r\n");
}

void PutSmallMeshes(Out& out) {
  const char* cement = "GRAYCEMENT";
  const char* brick = "REDBRICK";
  const char* copper = "COPPER";
  const Shape box = {"Box01",
                     {{0, 0, 0},
                      {2, 0, 0},
                      {2, 2, 0},
                      {0, 2, 0},  // bottom
                      {0, 0, 2},
                      {2, 0, 2},
                      {2, 2, 2},
                      {0, 2, 2}},  // top
                     {{0, 2, 1, 1, 1, 0, cement},
                      {0, 3, 2, 0, 1, 1, cement},
                      {4, 5, 6, 1, 1, 0, cement},
                      {4, 6, 7, 0, 1, 1, cement},
                      {0, 1, 5, 1, 1, 0, brick},
                      {0, 5, 4, 0, 1, 1, brick},
                      {1, 2, 6, 1, 1, 0, brick},
                      {1, 6, 5, 0, 1, 1, brick},
                      {2, 3, 7, 1, 1, 0, brick},
                      {2, 7, 6, 0, 1, 1, brick},
                      {3, 0, 4, 1, 1, 0, brick},
                      {3, 4, 7, 0, 1, 1, brick}}};
  const Shape pyramid = {"Pyramid01",
                         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 2}},
                         {{0, 1, 4, 1, 1, 1, copper},
                          {1, 2, 4, 1, 1, 1, copper},
                          {2, 3, 4, 1, 1, 1, copper},
                          {3, 0, 4, 1, 1, 1, copper},
                          {0, 2, 1, 1, 1, 0, cement},
                          {0, 3, 2, 0, 1, 1, cement}}};
  const Shape wedge = {"Wedge01",
                       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}},
                       {{0, 2, 1, 1, 1, 0, cement},
                        {0, 3, 2, 0, 1, 1, cement},
                        {0, 1, 5, 1, 1, 0, brick},
                        {0, 5, 4, 0, 1, 1, brick},
                        {4, 5, 2, 1, 0, 0, copper},
                        {4, 2, 3, 0, 1, 1, copper},
                        {1, 2, 5, 1, 1, 1, brick},
                        {0, 4, 3, 1, 1, 1, brick}}};
  PutShape(out, box, {-2500000000, -2598325684, 16175011}, {250000000, 250000000, 452005493});
  PutShape(out, pyramid, {-600000122, -3100000000, 20186033}, {150000061, 149999847, 539875001});
  PutShape(out, wedge, {1200000000, -2900500000, 0}, {320250000, 180000000, 95500000});
}

// sin(tenths / 10 degrees) in millionths, by Bhaskara's rational
// approximation: smooth enough for hills and exact in integers.
Millionths Sine(std::int64_t tenths) {
  tenths %= 3600;
  const bool negative = tenths >= 1800;
  if (negative) tenths -= 1800;
  const std::int64_t p = tenths * (1800 - tenths);
  const Millionths s = 4 * p * kUnit / (4050000 - p);
  return negative ? -s : s;
}

std::int64_t ISqrt(std::int64_t n) {
  std::int64_t r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The terrain: a grid of vertices in rows of `cols`, two triangles per cell,
// cells taken row by row until `faces` faces are made. The vertices stop at
// the last one a face uses: none is left unused, but for the one corner that
// an odd last triangle may leave.
struct Grid {
  std::int64_t cols, cell_rows, vertices, faces;
};

Grid MakeGrid(std::int64_t faces) {
  const std::int64_t cols = std::max<std::int64_t>(2, ISqrt(faces / 2) + 1);
  const std::int64_t last_cell = (faces + 1) / 2 - 1;
  const std::int64_t last_row = last_cell / (cols - 1);
  // The last cell's top right corner is the highest vertex any face uses.
  const std::int64_t vertices = (last_row + 1) * cols + last_cell % (cols - 1) + 2;
  return {cols, last_row + 1, vertices, faces};
}

// The terrain's heights: hills from about -270 to 570 units, with a little
// noise from a fixed sequence.
Point TerrainPoint(const Grid& g, std::int64_t v, std::uint64_t& state) {
  const Millionths step_x = 4000 * kUnit / (g.cols - 1);  // 4000 by 3000 units
  const Millionths step_y = 3000 * kUnit / g.cell_rows;
  const std::int64_t r = v / g.cols;
  const std::int64_t c = v % g.cols;
  state = state * 6364136223846793005u + 1442695040888963407u;
  const Millionths noise = static_cast<Millionths>((state >> 33) % 1000001) - 500000;
  const Millionths z = 300 * Sine(c * 71) + 120 * Sine(r * 53 + c * 17) + noise + 150 * kUnit;
  return {-2000 * kUnit + c * step_x, -1000 * kUnit + r * step_y, z};
}

// Face f of the grid: its corners, and which third of the rows it lies in.
Face TerrainFace(const Grid& g, std::int64_t f) {
  const char* bands[] = {"GRASS", "ROCK", "SNOW"};
  const std::int64_t cell = f / 2;
  const std::int64_t r = cell / (g.cols - 1);
  const std::int64_t a = r * g.cols + cell % (g.cols - 1);
  const char* material = bands[r * 3 / g.cell_rows];
  if (f % 2 == 0) return {a, a + 1, a + g.cols + 1, 1, 1, 0, material};
  return {a, a + g.cols + 1, a + g.cols, 0, 1, 1, material};
}

void PutTerrain(Out& out, const Grid& g) {
  PutHeader(out, "Terrain", g.vertices, g.faces);
  std::uint64_t state = 20240601;
  for (std::int64_t v = 0; v < g.vertices; ++v) PutVertex(out, v, TerrainPoint(g, v, state));
  out.Put("Face list:\r\n");
  for (std::int64_t f = 0; f < g.faces; ++f) PutFace(out, f, TerrainFace(g, f));
  out.Put("\r\n");
}

// The same terrain as a plainer exporter writes it: four decimals, and the
// material text on the face line itself (one letter per band).
void PutTerrain4(Out& out, const Grid& g) {
  PutHeader(out, "Terrain", g.vertices, g.faces);
  std::uint64_t state = 20240601;
  for (std::int64_t v = 0; v < g.vertices; ++v) PutVertex4(out, v, TerrainPoint(g, v, state));
  out.Put("Face list:\r\n");
  for (std::int64_t f = 0; f < g.faces; ++f) {
    const Face t = TerrainFace(g, f);
    PutShortFace(out, f, t.a, t.b, t.c,
                 t.material[0] == 'G'   ? "G"
                 : t.material[0] == 'R' ? "R"
                                        : "S");
  }
  out.Put("\r\n");
}

// Boxes on a square grid, of sizes that vary from box to box: each a mesh
// of 8 vertices and 12 faces (fewer for the last one, if FACES asks so),
// every face with its material and one of two smoothing groups (the sides
// and the lids).
void PutBoxes(Out& out, std::int64_t faces) {
  const Corner corners[8] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                             {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
  struct BoxFace {
    int a, b, c, ab, bc, ca, group;
  };
  const BoxFace box[12] = {{0, 2, 1, 1, 1, 0, 2}, {0, 3, 2, 0, 1, 1, 2}, {4, 5, 6, 1, 1, 0, 2},
                           {4, 6, 7, 0, 1, 1, 2}, {0, 1, 5, 1, 1, 0, 1}, {0, 5, 4, 0, 1, 1, 1},
                           {1, 2, 6, 1, 1, 0, 1}, {1, 6, 5, 0, 1, 1, 1}, {2, 3, 7, 1, 1, 0, 1},
                           {2, 7, 6, 0, 1, 1, 1}, {3, 0, 4, 1, 1, 0, 1}, {3, 4, 7, 0, 1, 1, 1}};
  const char* materials[] = {"GRAYCEMENT", "REDBRICK", "COPPER", "r200g140b95a1"};
  const std::int64_t count = (faces + 11) / 12;
  const std::int64_t side = ISqrt(count - 1) + 1;
  char name[32];
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t n = std::min<std::int64_t>(12, faces - 12 * i);
    std::snprintf(name, sizeof name, "Box%lld", static_cast<long long>(i));
    PutHeader(out, name, 8, n);
    const Point origin = {(i % side) * 40 * kUnit, (i / side) * 40 * kUnit, 0};
    const Point half = {(5 + i % 7) * kUnit, (5 + i % 5) * kUnit, (4 + i % 11) * kUnit + 123456};
    for (int v = 0; v < 8; ++v) {
      const Corner& c = corners[v];
      PutVertex(out, v,
                {origin.x + c.x * half.x, origin.y + c.y * half.y, origin.z + c.z * half.z});
    }
    out.Put("Face list:\r\n");
    for (std::int64_t f = 0; f < n; ++f) {
      const BoxFace& b = box[f];
      Face face{b.a, b.b, b.c, b.ab, b.bc, b.ca, materials[(i + f / 4) % 4], b.group};
      PutFace(out, f, face);
    }
    out.Put("\r\n");
  }
}

// FACES as a decimal count from 1 to 2147483647 (the converter's largest
// mesh count), or -1.
std::int64_t ParseFaces(const char* text) {
  std::int64_t n = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || n > 2147483647) return -1;
    n = n * 10 + (*p - '0');
  }
  return *text == '\0' || n < 1 || n > 2147483647 ? -1 : n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view shape = "export";
  if (argc == 5 && std::string_view(argv[1]) == "--shape") {
    shape = argv[2];
    argv += 2;
    argc -= 2;
  }
  const std::int64_t faces = argc == 3 ? ParseFaces(argv[1]) : -1;
  if (faces < 0 || (shape != "export" && shape != "terrain" && shape != "small")) {
    std::fprintf(stderr,
                 "usage: make_scene [--shape export|terrain|small] FACES OUT.asc  (FACES from 1 "
                 "to 2147483647)\n");
    return 1;
  }
  const char* path = argv[2];
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) Fail(path, "cannot create", errno);
  std::setvbuf(file, nullptr, _IONBF, 0);  // Out does the buffering
  Out out(file, path);
  if (shape == "export") {
    PutSceneStart(out);
    PutSmallMeshes(out);
    PutTerrain(out, MakeGrid(faces));
  } else if (shape == "terrain") {
    PutTerrain4(out, MakeGrid(faces));
  } else {
    PutBoxes(out, faces);
  }
  out.Finish();
  return 0;
}

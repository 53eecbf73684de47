// What the reader keeps for the whole run, from line to line: the current
// mesh and its box, the material catalogue, and the values of the last lines.
// The writer reads these structs; only the reader changes them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "run/carray.h"
#include "run/vec3.h"
#include "scene/dkb_names.h"

struct Corners {  // vertex indices of a face's corners A, B, C
  std::int32_t a, b, c;
};

struct UV {  // a vertex's texture coordinates
  float u, v;
};

// What is known of each face.
enum FaceState : std::uint8_t {
  kNotRead = 0,   // no face line has stored it
  kStored = 1,    // its corners and material are stored
  kMissing = 2,   // its face line named a vertex outside the mesh
  kUnfilled = 3,  // it uses a vertex that no vertex line gave (set at completion)
  kLeftOut = 4,   // render-ready: the renderer would refuse it (set at completion)
};

// Render-ready: the material slot of a face that no Material: line named.
inline constexpr std::int32_t kNoMaterial = -1;
// Render-ready: Mesh::last_face after a face line that was ignored.
inline constexpr std::int64_t kIgnoredFace = -2;

// The box of every vertex read since it was last emptied. The empty box has
// its minima above and its maxima below any ordinary coordinate, so that the
// first vertex sets both bounds of every axis; both values are exact floats.
inline constexpr float kEmptyMax = -10000000.0f;
inline constexpr float kEmptyMin = 10000000.0f;

struct Bounds {
  float min_x = kEmptyMin, min_y = kEmptyMin, min_z = kEmptyMin;
  float max_x = kEmptyMax, max_y = kEmptyMax, max_z = kEmptyMax;
};

// The box of a single point.
inline Bounds BoundsOf(const Vec3& p) { return Bounds{p.x, p.y, p.z, p.x, p.y, p.z}; }

// Whether nothing has widened the box yet (nor any point of the DKB text's
// own box, which may lie beyond the empty box's bounds).
inline bool Empty(const Bounds& b) { return b.min_x > b.max_x; }

// Widens `b` to hold `by`. The empty box's bounds are no limits here: an
// empty `b` becomes `by`.
inline void Widen(Bounds& b, const Bounds& by) {
  if (Empty(b)) {
    b = by;
    return;
  }
  b.min_x = std::min(b.min_x, by.min_x);
  b.max_x = std::max(b.max_x, by.max_x);
  b.min_y = std::min(b.min_y, by.min_y);
  b.max_y = std::max(b.max_y, by.max_y);
  b.min_z = std::min(b.min_z, by.min_z);
  b.max_z = std::max(b.max_z, by.max_z);
}

// The current mesh. Its arrays are zeroed memory from calloc: pages that no
// line fills are never touched, so a header that claims millions of entries
// costs nothing until they are read.
struct Mesh {
  // The counts of the last mesh header line; they outlive the arrays.
  std::int64_t vertices = 0;
  std::int64_t faces = 0;

  bool open = false;     // a header has allocated the arrays, the mesh is not yet written
  long header_line = 0;  // input line of that header, for messages
  std::string name;      // how messages call it: mesh "Box", or the mesh of line 9

  CArray<Vec3> coords;
  CArray<Corners> tiplist;             // the "tip list": each face's corner vertices A, B, C
  CArray<std::int32_t> matlist;        // the material list: each face's slot in the table
  CArray<std::uint8_t> vertex_filled;  // 1 once a vertex line has given the vertex
  CArray<std::uint32_t> vertex_line;   // the input line of each vertex given, for messages
  CArray<std::uint8_t> face_state;     // a FaceState per face
  CArray<std::uint32_t> face_line;     // the input line of each face, for messages
  // The entries every vertex array and every face array (here and in
  // MeshNormals) has room for, when ReleaseMesh kept them for the next mesh:
  // small ones are zeroed again instead of freed and allocated anew. 0 when
  // none are kept.
  std::int64_t vertex_room = 0;
  std::int64_t face_room = 0;

  // Render-ready only.
  std::string object;               // the named object whose mesh this is
  CArray<std::uint32_t> smoothing;  // each face's smoothing groups: bit g-1 for group g; 0: flat
  std::int64_t last_face = -1;      // the face of the last face line, which Material: and
                                    // Smoothing: lines describe; -1 for none yet
  Bounds written;                   // the box of the corners of the faces written
  std::int64_t written_faces = 0;   // how many faces are written
  // Texture coordinates of each vertex, where the mesh has them (set before
  // its arrays are allocated).
  bool mapped = false;
  CArray<UV> uv;
};

// An input line as face_line and vertex_line keep it: lines past the 32-bit range are
// all named by its largest value.
inline std::uint32_t FaceLineOf(long line) {
  return line < 0 ? 0 : line > 0xffffffffL ? 0xffffffffu : static_cast<std::uint32_t>(line);
}

// Render-ready: the sum of the unit normals of the faces at a vertex that
// have one set of smoothing groups, a set other than that of the vertex's
// first smoothed face; the sums of one vertex are chained.
struct GroupSum {
  std::uint32_t groups;
  Vec3 sum;
  std::int32_t next;  // the vertex's next sum in MeshNormals::sums, -1 at the end
};

// Room for the normals of the current mesh, set aside by its header line (so
// that a mesh too large for memory fails before its first line) and filled by
// the writer when the mesh is written.
struct MeshNormals {
  CArray<Vec3> face_normals;
  CArray<Vec3> vertex_normals;

  // Render-ready: how the corners at each vertex get their normals. Most
  // vertices see faces of one set of smoothing groups: their corners share
  // the vertex normal, which sums the faces of the vertex's first set. The
  // corners of a vertex whose faces differ in their groups are worked out
  // one by one from that sum and the sums of its other sets.
  CArray<std::uint32_t> vertex_groups;      // the set of the first smoothed face at the vertex; for
                                            // a mixed vertex, once all are known, its index k
  CArray<std::uint8_t> vertex_kind;         // a VertexKind per vertex
  std::vector<std::uint32_t> mixed_groups;  // per mixed vertex k: its first set
  std::vector<std::int32_t> mixed_sums;     // per mixed vertex k: its first other sum, or -1
  std::deque<GroupSum> sums;                // the other sums of all mixed vertices (a deque:
                                            // growing never copies them)

  // The POV-Ray output: the index of each vertex in the list of the vertices
  // that written faces use, plus one; 0 for a vertex no written face uses.
  CArray<std::int32_t> vertex_place;
  // The POV-Ray output: each material slot's index in the texture list of the
  // mesh being written; -1 for a slot it does not use, as for every slot
  // between meshes, so that a mesh costs its own faces and not the table.
  std::vector<std::int32_t> texture_place;
};

enum VertexKind : std::uint8_t {
  kOneGroup = 0,     // its smoothed faces share one set of groups: the vertex normal serves them
  kMixedGroups = 1,  // their groups differ
  kCancelled = 2,    // its smoothed faces' normals cancel: each corner takes its face's normal
};

// True when face f is written: stored, and every corner's vertex was given.
inline bool Written(const Mesh& mesh, std::int64_t f) { return mesh.face_state[f] == kStored; }

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// An image map of a material: the image its definition names and how it
// lies on the surface.
struct MapImage {
  std::string file;     // as the definition names it; empty: no such map
  std::string found;    // the image as found beside the input, named as the scene text names it
                        // (relative to the main output's folder); empty if it was not found
  std::string kind;     // its format, as POV-Ray names it ("gif", "png", ...)
  float amount = 1.0f;  // how much of it shows, 0 to 1
  float u_scale = 1.0f, v_scale = 1.0f, u_offset = 0.0f, v_offset = 0.0f;
  float rotation = 0.0f;  // degrees
};

// What a material looks like. A material that a definition describes (a
// binary file's own, or a library's), or whose name is made of colour words,
// has every value of it; one known only by a name of neither kind has the
// colour the name gives (ColourOfName) and the rest as here.
struct Look {
  bool defined = false;  // every value is the material's own: from a definition or colour words
  Vec3 ambient{0, 0, 0};
  Vec3 diffuse{1, 1, 1};
  Vec3 specular{1, 1, 1};
  float shininess = 0.0f;       // 0 to 1: how small the highlight is
  float shine_strength = 0.0f;  // 0 to 1: how bright it is
  float transparency = 0.0f;    // 0 to 1
  float self_illum = 0.0f;      // 0 to 1
  bool metal = false;           // shaded as metal: the highlight takes the surface's colour
  bool two_sided = false;
  MapImage texture, bump, reflection, opacity;
};

// Named material definitions: a binary file's own, or those of a library
// given for an ASCII scene. Names are matched in any case.
struct MaterialDef {
  std::string name;
  Look look;
};
struct MaterialLibrary {
  std::string file;  // where the definitions come from, for messages
  std::vector<MaterialDef> defs;
  // Each name in lower case and its first definition: see IndexLibrary.
  std::unordered_map<std::string, std::size_t> index;
};

// The material catalogue: every distinct material name of the run, in the
// order of first appearance.
struct Materials {
  std::vector<std::string> material;  // the table: a name's slot is its index
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> slots;
  std::size_t listed = 0;  // internal mode: slots declared in the main output
  // The POV-Ray output: each slot's identifier, and all of them; and for a
  // material whose texture map was found, the identifier of its texture
  // with the image, for meshes with texture coordinates (empty for others).
  std::vector<std::string> pov_identifier;
  std::vector<std::string> pov_map_identifier;
  std::unordered_set<std::string> pov_taken;
  std::unordered_map<std::string, unsigned long> pov_next_suffix;  // see PovIdentifier
  // The slots of the last names registered, the latest first: faces repeat
  // a few names (a mesh's edge flags make most of them), and comparing with
  // these is cheaper than hashing. -1 where no name is yet.
  std::int32_t recent[4] = {-1, -1, -1, -1};
  // The material texts of the last face lines that brought a name not among
  // these, as the lines gave them (17 characters at most, zeros after them),
  // and their names' slots: most faces find their text here, with no name
  // made and no string compared. Slot -1 where no text is yet.
  struct RecentText {
    char text[24] = {};
    std::int32_t slot = -1;
  };
  RecentText recent_text[4];

  // Render-ready: `material` holds the names of the Material: lines, quotes
  // taken off, and each slot also has the identifier the DKB text calls it
  // by and the colour its name gives. The faces that no Material: line names
  // share one default material, a slot of its own without a name.
  std::vector<std::string> identifier;
  std::vector<Look> look;
  std::unordered_set<std::string> taken;                       // every identifier given
  std::unordered_map<std::string, unsigned long> next_suffix;  // see MakeIdentifier
  std::int32_t default_slot = -1;                              // -1 until a face needs it
  // The ambient share of every texture: the level of the scene's ambient
  // light, as 3D Studio lights every surface with it; below 0 until an
  // ambient line gives it (DKB's own 0.3 then).
  float ambient = -1.0f;
  // Render-ready: the definitions a material name is looked up in first;
  // null for none.
  const MaterialLibrary* library = nullptr;
  // Render-ready: the names that gave no colour, so that their materials
  // are white.
  std::vector<std::string> uncoloured;
};

// Render-ready: whether material slot `slot` is declared; the slots past
// what DKB can declare are written out in full at each triangle.
inline bool Declared(std::int32_t slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < kDkbOwnDeclarations;
}

// Render-ready: the camera and the lights, kept from their lines to the end
// of the input, when the scene's extent is known and they are written.
struct Viewpoint {
  std::string name;  // the named object it came under; empty for the one the program adds
  long line = 0;     // its camera line; 0 for the one the program adds
  Vec3 location{0, 0, 0};
  Vec3 target{0, 0, 0};
  float lens = 50.0f;  // focal length in mm of a 35 mm still camera
  Vec3 sky{0, 0, 1};   // what is up in the picture: z, unless the camera looks straight down or up
  float roll = 0.0f;   // bank angle in degrees about the line of sight
  bool sees = false;   // a vertex of a written mesh lies in its view
};

// A sphere around a mesh's written vertices.
struct Sphere {
  double centre[3] = {0, 0, 0};
  double radius = 0;
};

struct LightSource {
  std::string name;  // empty for the one the program adds
  Vec3 position{0, 0, 0};
  Vec3 colour{1, 1, 1};
  // A spotlight shines from its position towards its target, fully inside
  // the hotspot's cone and fading out to the falloff's (full angles in
  // degrees).
  bool spot = false;
  Vec3 target{0, 0, 0};
  float hotspot = 0.0f, falloff = 0.0f;
  bool shadows = false;  // casts shadows: 3D Studio's lights do not unless asked
};

// Render-ready and the POV-Ray output, which write a camera or light whole
// once its last line has come: the block whose lines are being read.
enum Block : std::uint8_t { kNoBlock, kCameraBlock, kLightBlock };

// The values of the last vertex line and the last face line: a value that a
// line does not supply keeps the one before it.
struct VertexValues {
  std::int64_t index = 0;
  Vec3 point{0, 0, 0};
};
struct FaceValues {
  std::int64_t index = 0, a = 0, b = 0, c = 0;
};

// The text dumps of small meshes waiting for their thread (writer/txt_queue.h).
struct TxtQueue;

struct Scene {
  TxtQueue* txt_queue = nullptr;  // the run's, where the conversion has one
  Vec3 colour{0, 0, 0};           // light colour, red green blue
  Vec3 position{0, 0, 0};         // camera or light position; after a target line, the direction
  Vec3 target{0, 0, 0};
  std::string object;                              // name of the current named object
  std::unordered_set<std::string> braced_objects;  // object names warned about
  VertexValues vertex;
  FaceValues face;
  long line = 0;  // number of the input line being handled, from 1
  // Whether a line of a 3D Studio ASCII scene has come yet: for the warning
  // about an input that holds no scene.
  bool scene_line_seen = false;

  Mesh mesh;
  MeshNormals normals;
  Bounds bounds;  // starts empty
  Materials materials;

  // Render-ready, and the POV-Ray output's block.
  Block block = kNoBlock;  // the camera or light whose lines are being read
  std::string block_name;  // the named object it came under
  long block_line = 0;     // its camera or direct light line
  float lens = 50.0f;      // of the camera being read (render-ready)
  // Render-ready, and the POV-Ray output of the default mode, which writes
  // the last camera only, as DKB looks through the last.
  long cameras = 0;  // camera blocks complete so far (the default mode: POV-Ray cameras written)
  std::vector<Viewpoint> viewpoints;  // each of them, in their order
  Viewpoint camera;                   // the one the scene is seen through, chosen at its end
  // The POV-Ray output of the default mode: where the camera written last
  // stands in the main output, which the next one blanks out, and whether an
  // earlier one could not be (the output is no file that can be rewritten).
  std::uint64_t pov_camera_at = 0, pov_camera_size = 0;
  // Render-ready only.
  std::vector<LightSource> lights;
  bool pov_cameras_stay = false;  // (the default mode's, above: here for the padding)
  bool ambient_given = false;
  Vec3 ambient{0, 0, 0};             // the colour of the last ambient line
  Bounds written;                    // the box of every face written
  std::vector<Sphere> mesh_spheres;  // of each written mesh, for the framing camera
  std::vector<Bounds> mesh_boxes;    // of each written mesh, for cameras that come after it
  bool background_given = false;
  Vec3 background{0, 0, 0};  // what rays that meet nothing show
};

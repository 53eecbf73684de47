#include "scene/pov_names.h"

#include <algorithm>
#include <iterator>

namespace {
// POV-Ray 3.7's reserved words: the parser's keyword table, which includes
// the function names, and the identifiers it declares itself. Sorted
// bytewise.
// clang-format off
constexpr std::string_view kReservedWords[] = {
    "aa_level", "aa_threshold", "abs", "absorption", "accuracy", "acos", "acosh", "adaptive",
    "adc_bailout", "agate", "agate_turb", "albedo", "all", "all_intersections", "alpha", "altitude",
    "always_sample", "ambient", "ambient_light", "angle", "anisotropy", "aoi", "aperture", "append",
    "arc_angle", "area_illumination", "area_light", "array", "asc", "ascii", "asin", "asinh",
    "assumed_gamma", "atan", "atan2", "atand", "atanh", "autostop", "average", "b_spline",
    "background", "bezier_spline", "bicubic_patch", "bitwise_and", "bitwise_or", "bitwise_xor",
    "black_hole", "blob", "blue", "blur_samples", "bmp", "bokeh", "bounded_by", "box", "boxed",
    "bozo", "break", "brick", "brick_size", "brightness", "brilliance", "bump_map", "bump_size",
    "bumps", "camera", "case", "caustics", "ceil", "cells", "charset", "checker", "chr", "circular",
    "clipped_by", "clock", "clock_delta", "clock_on", "collect", "color", "color_map", "colour",
    "colour_map", "component", "composite", "concat", "cone", "confidence", "conic_sweep",
    "conserve_energy", "contained_by", "control0", "control1", "coords", "cos", "cosh", "count",
    "crackle", "crand", "cube", "cubic", "cubic_spline", "cubic_wave", "cutaway_textures",
    "cylinder", "cylindrical", "datetime", "debug", "declare", "default", "defined", "degrees",
    "density", "density_file", "density_map", "dents", "deprecated", "df3", "difference", "diffuse",
    "dimension_size", "dimensions", "direction", "disc", "dispersion", "dispersion_samples",
    "dist_exp", "distance", "div", "double_illuminate", "dtag", "eccentricity", "else", "elseif",
    "emission", "end", "error", "error_bound", "evaluate", "exp", "expand_thresholds", "exponent",
    "exr", "exterior", "extinction", "face_indices", "facets", "fade_color", "fade_colour",
    "fade_distance", "fade_power", "falloff", "falloff_angle", "false", "fclose", "file_exists",
    "filter", "final_clock", "final_frame", "finish", "fisheye", "flatness", "flip", "floor",
    "focal_point", "fog", "fog_alt", "fog_offset", "fog_type", "fopen", "for", "form",
    "frame_number", "frequency", "fresnel", "function", "gamma", "gather", "gif", "global_lights",
    "global_settings", "gradient", "granite", "gray", "gray_threshold", "green", "hdr",
    "height_field", "hexagon", "hf_gray_16", "hierarchy", "hollow", "hypercomplex", "if", "ifdef",
    "iff", "ifndef", "image_height", "image_map", "image_pattern", "image_width", "importance",
    "include", "initial_clock", "initial_frame", "input_file_name", "inside", "inside_vector",
    "int", "interior", "interior_texture", "internal", "interpolate", "intersection", "intervals",
    "inverse", "ior", "irid", "irid_wavelength", "isosurface", "jitter", "jpeg", "julia",
    "julia_fractal", "lambda", "lathe", "leopard", "light_group", "light_source", "linear_spline",
    "linear_sweep", "ln", "load_file", "local", "location", "log", "look_at", "looks_like",
    "low_error_factor", "macro", "magnet", "major_radius", "mandel", "map_type", "marble",
    "material", "material_map", "matrix", "max", "max_extent", "max_gradient", "max_intersections",
    "max_iteration", "max_sample", "max_trace", "max_trace_level", "maximum_reuse", "media",
    "media_attenuation", "media_interaction", "merge", "mesh", "mesh2", "mesh_camera", "metallic",
    "method", "metric", "min", "min_extent", "minimum_reuse", "mm_per_unit", "mod", "mortar",
    "natural_spline", "nearest_count", "no", "no_bump_scale", "no_image", "no_radiosity",
    "no_reflection", "no_shadow", "noise_generator", "normal", "normal_indices", "normal_map",
    "normal_vectors", "now", "number_of_sides", "number_of_tiles", "number_of_waves", "object",
    "octaves", "off", "offset", "omega", "omnimax", "on", "once", "onion", "open", "orient",
    "orientation", "orthographic", "ovus", "panoramic", "parallel", "parametric", "pass_through",
    "pattern", "pavement", "perspective", "pgm", "phase", "phong", "phong_size", "photons", "pi",
    "pigment", "pigment_map", "pigment_pattern", "planar", "plane", "png", "point_at", "poly",
    "poly_wave", "polygon", "polynomial", "pot", "pow", "ppm", "precision", "precompute",
    "premultiplied", "pretrace_end", "pretrace_start", "prism", "prod", "projected_through", "pwr",
    "quadratic_spline", "quadric", "quartic", "quaternion", "quick_color", "quick_colour",
    "quilted", "radial", "radians", "radiosity", "radius", "rainbow", "ramp_wave", "rand", "range",
    "ratio", "read", "reciprocal", "recursion_limit", "red", "reflection", "reflection_exponent",
    "refraction", "render", "repeat", "rgb", "rgbf", "rgbft", "rgbt", "right", "ripples", "rotate",
    "roughness", "samples", "save_file", "scale", "scallop_wave", "scattering", "seed", "select",
    "shadowless", "sin", "sine_wave", "sinh", "sint16be", "sint16le", "sint32be", "sint32le",
    "sint8", "size", "sky", "sky_sphere", "slice", "slope", "slope_map", "smooth",
    "smooth_triangle", "solid", "sor", "spacing", "specular", "sphere", "sphere_sweep", "spherical",
    "spiral1", "spiral2", "spline", "split_union", "spotlight", "spotted", "sqr", "sqrt", "square",
    "srgb", "srgbf", "srgbft", "srgbt", "statistics", "steps", "str", "strcmp", "strength",
    "strlen", "strlwr", "strupr", "sturm", "substr", "subsurface", "sum", "superellipsoid",
    "switch", "sys", "t", "tan", "tanh", "target", "text", "texture", "texture_list", "texture_map",
    "tga", "thickness", "threshold", "tiff", "tightness", "tile2", "tiles", "tiling", "tolerance",
    "toroidal", "torus", "trace", "transform", "translate", "translucency", "transmit", "triangle",
    "triangle_wave", "triangular", "true", "ttf", "turb_depth", "turbulence", "type", "u",
    "u_steps", "uint16be", "uint16le", "uint8", "ultra_wide_angle", "undef", "union", "up",
    "use_alpha", "use_color", "use_colour", "use_index", "utf8", "uv_indices", "uv_mapping",
    "uv_vectors", "v", "v_steps", "val", "variance", "vaxis_rotate", "vcross", "vdot", "version",
    "vertex_vectors", "vlength", "vnormalize", "vrotate", "vstr", "vturbulence", "warning", "warp",
    "water_level", "waves", "while", "width", "wood", "wrinkles", "write", "x", "xyz", "y", "yes",
    "z",
};
// clang-format on

static_assert(std::is_sorted(std::begin(kReservedWords), std::end(kReservedWords)));
static_assert(std::size(kReservedWords) == 508);

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsPovReservedWord(std::string_view word) {
  return std::binary_search(std::begin(kReservedWords), std::end(kReservedWords), word);
}

namespace {
// The first of base_2, base_3, ... (the base cut to leave room for the
// suffix) that is neither reserved nor taken. The candidates of one number
// of digits are the base's stem of that length and the number, so `next`
// keeps, per stem and number of digits, where its search goes on: every
// candidate before that is taken for good. Names that collide again and again
// (x!!!!, x#!!!, ... are all x____) do not try the same candidates again.
std::string WithSuffix(const std::string& base, const std::unordered_set<std::string>& taken,
                       std::unordered_map<std::string, unsigned long>& next) {
  unsigned long low = 2, high = 10;  // the numbers of `digits` digits, from low to below high
  for (std::size_t digits = 1;; ++digits, low = high, high *= 10) {
    const std::string stem = base.substr(0, kPovNameMax - 1 - digits);
    unsigned long& n = next.try_emplace(stem + '/' + std::to_string(digits), low).first->second;
    for (; n < high; ++n) {
      std::string id = stem + '_' + std::to_string(n);
      if (!IsPovReservedWord(id) && taken.count(id) == 0) {
        ++n;
        return id;
      }
    }
  }
}
}  // namespace

std::string PovIdentifier(std::string_view name, std::unordered_set<std::string>& taken,
                          std::unordered_map<std::string, unsigned long>& next) {
  std::string base;
  if (name.empty()) base = "Unnamed";
  if (!name.empty() && IsDigitChar(name[0])) base = "_";
  for (char c : name) base += IsLetter(c) || IsDigitChar(c) ? c : '_';
  std::string id = base.substr(0, kPovNameMax);
  if (IsPovReservedWord(id) || taken.count(id) != 0) id = WithSuffix(base, taken, next);
  taken.insert(id);
  return id;
}

// The seven kinds of value-carrying input lines, each read the way one scanf
// format applied to the whole line reads it (the format is given with each).
// A value the line does not supply keeps what its variable held before;
// which values were supplied is not reported. "%d" values saturate at the
// 64-bit range instead of wrapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/vec3.h"

// "%*s %*s %*s %*4s %f %*6s %f %*5s %f":
// Ambient light color: Red=0.3 Green=0.3 Blue=0.3
void ScanAmbient(std::string_view line, Vec3& colour);

// "%*s %*s %*4s %f %*6s %f %*5s %f": Light color: Red=1 Green=1 Blue=1
void ScanLightColour(std::string_view line, Vec3& colour);

// "%*s %*s %s": Named object: "Camera01"
void ScanName(std::string_view line, std::string& name);

// "%*s %*2s %f %*2s %f %*2s %f": Position:  X:30 Y:-220 Z:138.087677
void ScanPoint(std::string_view line, Vec3& point);

// "%*s %*s %d %*s %d": Tri-mesh, Vertices: 16     Faces: 8
void ScanMeshHeader(std::string_view line, std::int64_t& vertices, std::int64_t& faces);

// "%*s %d %*s %*2s %f %*2s %f %*2s %f": Vertex 0:  X: -2500     Y: 3.5     Z: 16.175011
void ScanVertex(std::string_view line, std::int64_t& index, Vec3& point);

// "%*s %d %*s %*2s %d %*2s %d %*2s %d %*4s %17c":
// Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:0
// `material` is set to what "%17c" takes (fewer than 17 characters where the
// line ends sooner), or to empty when the line supplies none. It views
// memory that stays valid until the next call or until the line changes.
void ScanFace(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
              std::int64_t& c, std::string_view& material);

// The three ways ScanVertex and ScanFace read a line: first a fused scan of
// the line's common shape that finds its fields in masks of its bytes (for
// face lines of 16 to 63 bytes, vertex lines of 16 to 126, numbers of at
// most eight digits before and after the point), then a fused scan that
// walks the line; each returns false,
// having stored nothing, wherever the line is not of its shape. Last the
// chain of directives, which reads any line. Where a fused scan succeeds it
// stores what the chain stores.
bool ScanVertexMasked(std::string_view line, std::int64_t& index, Vec3& point);
bool ScanFaceMasked(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
                    std::int64_t& c, std::string_view& material);
bool ScanVertexFused(std::string_view line, std::int64_t& index, Vec3& point);
void ScanVertexDirectives(std::string_view line, std::int64_t& index, Vec3& point);
bool ScanFaceFused(std::string_view line, std::int64_t& index, std::int64_t& a, std::int64_t& b,
                   std::int64_t& c, std::string_view& material);
void ScanFaceDirectives(std::string_view line, std::int64_t& index, std::int64_t& a,
                        std::int64_t& b, std::int64_t& c, std::string_view& material);

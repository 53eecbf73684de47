// A mesh's text dump written on a thread of its own, beside the scene text;
// the dumps of small meshes queued for a thread in batches; and the long
// lists of a mesh's text put on two threads in chunks: every output, the
// console and the messages are the bytes of a run on one thread, in every
// mode and format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion.h"

namespace {
// A grid mesh of rows x columns squares, two faces each, with a Material:
// and Smoothing: line after each face; `stop` faces short of its count, and
// with a face on a vertex that no line gives.
std::string Grid(const std::string& name, int rows, int columns, int stop) {
  std::ostringstream s;
  const int vertices = (rows + 1) * (columns + 1);
  const int faces = 2 * rows * columns;
  s << "Named object: \"" << name << "\"\r\nTri-mesh, Vertices: " << vertices + 1
    << "     Faces: " << faces + 1 << "\r\nVertex list:\r\n";
  for (int v = 0; v < vertices; ++v) {
    // Heights that repeat seldom, so that the vertex texts differ.
    s << "Vertex " << v << ":  X: " << (v % (columns + 1)) * 2.5 << "     Y: -"
      << (v / (columns + 1)) * 1.25 << "     Z: " << (v * 7919 % 1000) / 8.0 << "\r\n";
  }
  s << "Face list:\r\n";
  int f = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns && f < faces - stop; ++c) {
      const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
      const int corners[2][3] = {{a, b, e}, {a, e, d}};
      for (const auto& t : corners) {
        s << "Face " << f << ":    A:" << t[0] << " B:" << t[1] << " C:" << t[2]
          << " AB:1 BC:1 CA:0\r\nMaterial:\"" << (f % 7 == 0 ? "RED" : "GREY")
          << "\"\r\nSmoothing:  " << 1 + f % 3 << "\r\n";
        ++f;
      }
    }
  }
  s << "Face " << f << ":    A:0 B:1 C:" << vertices << " AB:1 BC:1 CA:1\r\n\r\n";
  return s.str();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The generated scene, then the bundled examples and the real exports.
std::vector<std::string> Scenes() {
  std::vector<std::string> scenes{Grid("Terrain", 60, 80, 0) + Grid("Cut", 40, 40, 7) +
                                  Grid("Tiny", 1, 1, 0)};
  const std::filesystem::path source = SCENECVT_SOURCE_DIR;
  for (const char* folder : {"examples", "tests/corpus"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
      if (entry.path().extension() == ".asc") scenes.push_back(ReadFile(entry.path()));
    }
  }
  return scenes;
}

// Where two texts part, and a little of each from there; empty where they
// are the same. The outputs run to megabytes: a failure shows this, where
// both whole took the test's memory.
std::string Parting(const std::string& a, const std::string& b) {
  if (a == b) return "";
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  return "byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
         std::to_string(b.size()) + ": \"" + a.substr(at, 80) + "\" against \"" + b.substr(at, 80) +
         "\"";
}

// Every output, the console, the messages and the status.
void ExpectSame(const Converted& a, const Converted& b) {
  EXPECT_EQ(Parting(a.dat, b.dat), "") << "main output";
  EXPECT_EQ(Parting(a.inc, b.inc), "") << "declarations";
  EXPECT_EQ(Parting(a.txt, b.txt), "") << ".txt";
  EXPECT_EQ(Parting(a.console, b.console), "") << "console";
  EXPECT_EQ(Parting(a.diag, b.diag), "") << "messages";
  EXPECT_EQ(a.status, b.status);
}

TEST(TxtThread, WritesTheBytesOfARunWithoutIt) {
  const std::vector<std::string> scenes = Scenes();
  ASSERT_GT(scenes.size(), 5u);
  for (std::size_t k = 0; k < scenes.size(); ++k) {
    for (Format format : {kDkb, kPov}) {
      for (bool ready : {false, true}) {
        for (bool internal : {false, true}) {
          Settings serial{.format = format, .internal = internal, .render_ready = ready};
          serial.txt_thread_faces = INT64_MAX;
          serial.txt_batch_bytes = 0;
          const Converted a = ConvertText(scenes[k], serial);
          EXPECT_FALSE(a.txt.empty());
          // Each mesh's dump on a thread beside its scene text; each queued
          // and handed to the thread at once, or a few at a time; the large
          // meshes beside their text and the others queued.
          const struct {
            const char* name;
            std::int64_t thread_faces;
            std::size_t batch_bytes;
          } ways[] = {{"beside", 1, 0},
                      {"each queued", INT64_MAX, 1},
                      {"queued in batches", INT64_MAX, 3000},
                      {"both", 2000, 1}};
          for (const auto& way : ways) {
            SCOPED_TRACE("scene " + std::to_string(k) + (format == kPov ? " pov" : " dkb") +
                         (ready ? " render-ready" : "") + (internal ? " internal" : "") + ", " +
                         way.name);
            Settings threaded = serial;
            threaded.txt_thread_faces = way.thread_faces;
            threaded.txt_batch_bytes = way.batch_bytes;
            threaded.buffer = 300;  // the thread's stream flushes mid-line, often
            ExpectSame(a, ConvertText(scenes[k], threaded));
          }
        }
      }
    }
  }
}

// Chunks of one item, and of three (where chunks and the lists' ends fall
// apart), so that every list of every mesh is put on two threads.
TEST(ListChunks, WriteTheBytesOfARunOnOneThread) {
  const std::vector<std::string> scenes = Scenes();
  for (std::size_t k = 0; k < scenes.size(); ++k) {
    for (Format format : {kDkb, kPov}) {
      for (bool ready : {false, true}) {
        Settings one{.format = format, .render_ready = ready};
        one.txt_thread_faces = INT64_MAX;
        one.txt_batch_bytes = 0;
        one.chunk_items = INT64_MAX;
        const Converted a = ConvertText(scenes[k], one);
        for (std::int64_t chunk : {1, 3}) {
          SCOPED_TRACE("scene " + std::to_string(k) + (format == kPov ? " pov" : " dkb") +
                       (ready ? " render-ready" : "") + ", chunks of " + std::to_string(chunk));
          Settings two = one;
          two.chunk_items = chunk;
          two.buffer = 300;  // the output flushes between and inside the helper's chunks
          ExpectSame(a, ConvertText(scenes[k], two));
        }
      }
    }
  }
}
}  // namespace

// Runs a whole conversion inside a test: the input from a string, the three
// outputs into a temporary directory, the console and the warnings into
// strings.
#pragma once

#include <cstddef>
#include <string>

struct Converted {
  std::string dat, inc, txt;  // what each output holds at the end
  std::string console;        // the program's console text
  std::string diag;           // warnings and errors
  bool read_all = false;
};

struct Settings {
  bool internal = false;
  bool txt = true;
  bool debug = false;
  std::size_t buffer = 0;  // the outputs' buffer size; 0 for the program's own
};

// Runs the line loop and the final listing on `input`, as the program does
// after writing its header (which is not part of `dat` here).
Converted Convert(const std::string& input, Settings settings = {});

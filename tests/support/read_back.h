// Reading what a run wrote back into strings.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Everything `f` holds, from its start; `f` stays open.
std::string ReadBack(std::FILE* f);

// Everything the file at `path` holds; empty if it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The lines of `text` that begin with `prefix`, in their order.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix);

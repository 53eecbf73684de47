// Arrays from the C allocator (calloc, malloc, realloc), freed on release.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeMemory {
  void operator()(void* p) const { std::free(p); }
};

template <class T>
using CArray = std::unique_ptr<T[], FreeMemory>;

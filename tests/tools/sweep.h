// The driver shared by the tools that check a function on every 32-bit
// pattern: the command line [THREADS [FIRST LAST]] and the threads that share
// the range out in small slices.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

struct Sweep {
  unsigned threads = std::thread::hardware_concurrency();
  std::uint64_t first = 0;
  std::uint64_t last = 0xffffffffu;
};

// Reads [THREADS [FIRST LAST]] (FIRST and LAST inclusive, hex allowed:
// "0x7f800000"). On a wrong list prints the usage line of `tool` and
// returns false.
inline bool ReadSweep(int argc, char** argv, const char* tool, Sweep& sweep) {
  if (argc > 1) sweep.threads = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 0));
  if (argc > 3) {
    sweep.first = std::strtoull(argv[2], nullptr, 0);
    sweep.last = std::strtoull(argv[3], nullptr, 0);
  }
  if (sweep.threads == 0) sweep.threads = 1;
  if (argc == 3 || argc > 4 || sweep.first > sweep.last || sweep.last > 0xffffffffu) {
    std::fprintf(stderr, "usage: %s [THREADS [FIRST LAST]]\n", tool);
    return false;
  }
  return true;
}

// Calls check(from, to, tally) on slices of the sweep's range, from all its
// threads, and returns the sum of their tallies. The slices are small and
// interleaved so that every thread gets its share of the slow values (huge
// numbers) and all finish together.
template <class Tally, class Check>
Tally RunSweep(const Sweep& sweep, Check check) {
  constexpr std::uint64_t kSlice = 1 << 20;
  std::atomic<std::uint64_t> next{sweep.first};
  std::vector<Tally> tallies(sweep.threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < sweep.threads; ++t) {
    pool.emplace_back([&, t] {
      for (;;) {
        const std::uint64_t from = next.fetch_add(kSlice);
        if (from > sweep.last) break;
        const std::uint64_t to = sweep.last - from < kSlice ? sweep.last : from + kSlice - 1;
        Tally part;
        check(from, to, part);
        tallies[t].Add(part);
      }
    });
  }
  for (std::thread& th : pool) th.join();
  Tally total;
  for (const Tally& t : tallies) total.Add(t);
  return total;
}

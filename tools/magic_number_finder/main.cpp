// Writes engine 3's magic numbers source:
//   gorvel_magic_number_finder <output .cpp> [seed]
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tools/magic_number_finder/magic_finder.h"

// Runs the search before it opens the output, then prints the table sizes that the found widths
// imply; it returns 2 for wrong usage and 1 for a failed write.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: " << argv[0] << " <output .cpp> [seed]\n";
    return 2;
  }
  const gorvel::magic::u64 seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : gorvel::magic::kDefaultSeed;
  const gorvel::magic::MagicSet set = gorvel::magic::FindMagics(seed);
  std::ofstream out(argv[1], std::ios::binary);
  out << gorvel::magic::RenderMagicSource(set, seed);
  // Closing flushes the buffer, so the test below also catches a write that fails only at the end.
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << '\n';
    return 1;
  }
  long rookEntries = 0;
  long bishopEntries = 0;
  for (int s = 0; s < 64; ++s) {
    // An index width of 12 adds 1 << 12 = 4096 entries.
    rookEntries += 1L << set.rookIndexBits[s];
    bishopEntries += 1L << set.bishopIndexBits[s];
  }
  std::cout << "rook entries " << rookEntries << ", bishop entries " << bishopEntries << ", total "
            << rookEntries + bishopEntries << "\n";
  return 0;
}

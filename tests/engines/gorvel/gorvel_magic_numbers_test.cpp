// The committed magic numbers are what the finder produces from its seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/magic_number_finder/magic_finder.h"

namespace {

// Searches for the magic numbers again from the default seed and compares the rendered source with
// the committed file byte for byte, then checks the index widths of sample squares.
TEST(GorvelMagicNumbers, CommittedSourceMatchesAFreshSearch) {
  std::ifstream in(BRELO_SOURCE_DIR "/engines/gorvel/gorvelchess/magic_numbers.cpp", std::ios::binary);
  ASSERT_TRUE(in) << "magic_numbers.cpp not found";
  std::ostringstream committed;
  committed << in.rdbuf();
  const auto set = gorvel::magic::FindMagics(gorvel::magic::kDefaultSeed);
  EXPECT_EQ(committed.str(), gorvel::magic::RenderMagicSource(set, gorvel::magic::kDefaultSeed))
      << "rebuild with: cmake --build <dir> --target gorvel_magic_numbers";
}

TEST(GorvelMagicNumbers, UsualWidths) {
  struct Case {
    int square;
    bool rook;
    int bits;
  };
  // Edge squares that end a ray do not count: a rook on a1 (0) has 6 + 6 = 12 bits, on b1 (1) 5 +
  // 6 = 11.
  const Case cases[] = {{0, true, 12}, {1, true, 11},  {28, true, 10}, {0, false, 6},
                        {1, false, 5}, {28, false, 9}, {18, false, 7}, {9, false, 5}};
  for (const Case& c : cases) EXPECT_EQ(gorvel::magic::UsualIndexBits(c.square, c.rook), c.bits) << c.square;
}

}  // namespace

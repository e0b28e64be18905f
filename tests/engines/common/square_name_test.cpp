// Square names and coordinate move text, as every engine reads and writes them.
#include <gtest/gtest.h>

#include "engines/common/move_text.h"
#include "engines/common/square_name.h"

namespace {

// Squares count along the ranks from a1 = 0, so h1 is 7 and h8 is 63; numbers outside 0 to 63 give
// an empty name.
TEST(SquareName, NamesEverySquareAndReadsItBack) {
  for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(chess::ParseSquare(chess::SquareName(sq)), sq);
  EXPECT_EQ(chess::SquareName(0), "a1");
  EXPECT_EQ(chess::SquareName(7), "h1");
  EXPECT_EQ(chess::SquareName(63), "h8");
  EXPECT_EQ(chess::SquareName(-1), "");
  EXPECT_EQ(chess::SquareName(64), "");
  // The characters just outside a to h, '`' and 'i', test both ends of the range.
  for (const char* text : {"", "a", "i1", "a9", "a0", "`1", "A1", "1a", "e4 ", "e44"})
    EXPECT_EQ(chess::ParseSquare(text), -1) << text;
}

// Only the shape counts, without a board: "e2e2" passes.
TEST(MoveText, AcceptsOnlyCoordinateMoves) {
  for (const char* text : {"e2e4", "a1h8", "e7e8q", "e7e8r", "e7e8b", "e7e8n", "e2e2"})
    EXPECT_TRUE(chess::WellFormedMoveText(text)) << text;
  for (const char* text :
       {"", "e2", "e2e", "e2e4e", "e7e8k", "e7e8Q", "E2E4", "e2-e4", "e2e9", "i2e4", "0000", "e2e4qq"})
    EXPECT_FALSE(chess::WellFormedMoveText(text)) << text;
}

}  // namespace

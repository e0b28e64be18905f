// Option list, console output and the piece tables built from the options.
#include <gtest/gtest.h>

#include <string>

#include "tarvo_test_util.h"

namespace {

using namespace tarvo_test;

// Checks a fresh engine's options, its line output and its piece tables, each test on an engine of
// its own. The first two tests put a lambda in console and judge the engine by the text it
// collects. The last reads table entries through Pget, changes a weight with option_set and
// rebuilds the tables with pst_init.
TEST(TarvoOptions, DefaultsLookupsAndReadings) {
  TarvoChess t;
  std::string out;
  t.console = [&out](std::string_view line) { out += line; };
  EXPECT_EQ(t.option_get_int("Hash"), 16);
  EXPECT_EQ(t.option_get_int("History Threshold"), 60);
  EXPECT_EQ(t.option_get("nullMove Pruning"), "Fail High");
  EXPECT_EQ(t.option_find("Passed Pawns"), 19);
  EXPECT_EQ(t.option_find("Futility"), -1);
  EXPECT_FALSE(t.option_set("Futility", "true"));

  // option_set accepts "YES" and "on" as well, but they read as false: the match is
  // case-sensitive.
  for (const auto& [value, expected] :
       {std::pair{"true", true}, {"yes", true}, {"1", true}, {"YES", false}, {"on", false}}) {
    ASSERT_TRUE(t.option_set("Ponder", value));
    EXPECT_EQ(t.option_get_bool("Ponder"), expected) << value;
  }
  // Still empty, so the failed option_find and option_set above printed nothing; of these calls
  // only option_get reports an unknown name.
  EXPECT_EQ(out, "");
  EXPECT_EQ(t.option_get("Nonsense"), "");
  EXPECT_EQ(out, "my-error: option_get(): unknown option : Nonsense\n");
}

TEST(TarvoOptions, SendHoldsBackProgressReports) {
  TarvoChess t;
  std::string out;
  t.console = [&out](std::string_view line) { out += line; };
  t.send("info depth 3");
  t.send("readyok");
  EXPECT_EQ(out, "readyok\n");
}

TEST(TarvoPieceTables, DefaultWeightsBlackMirrorsAndValues) {
  TarvoChess t;
  EXPECT_EQ(t.king_safety_weight, 256);
  EXPECT_EQ(t.Pget(0, t.sq64(t.square_from_string("e4")), 0), 5 + 20);
  EXPECT_EQ(t.Pget(2, t.sq64(t.square_from_string("a8")), 0), -20 - 20 + 5 - 100);
  EXPECT_EQ(t.Pget(10, t.sq64(t.square_from_string("g1")), 0), 40 + 10);
  EXPECT_EQ(t.Pget(10, t.sq64(t.square_from_string("g1")), 1), -12 - 36);
  // Odd piece numbers are the black twins. sq ^ 56 flips the rank and keeps the file, so 12
  // becomes 52.
  for (int piece = 0; piece < 12; piece += 2)
    for (int sq = 0; sq < 64; ++sq)
      for (int phase = 0; phase < 2; ++phase) EXPECT_EQ(t.Pget(piece + 1, sq ^ 56, phase), -t.Pget(piece, sq, phase));
  EXPECT_EQ(t.Pget(1, 52, 0), -t.Pget(0, 12, 0));
  EXPECT_EQ(t.piece_value[tarvo::WN], 325);
  EXPECT_EQ(t.piece_value[tarvo::BQ], 1000);
  EXPECT_EQ(t.piece_value[tarvo::Edge], 0);

  // A doubled weight doubles the tables it scales.
  ASSERT_TRUE(t.option_set("Piece Activity", "200"));
  // Read after option_set but before pst_init, so the doubling has to come from the rebuild.
  const i64 knight = t.Pget(2, 0, 1);
  t.pst_init();
  EXPECT_EQ(t.Pget(2, 0, 1), 2 * knight);
}

}  // namespace

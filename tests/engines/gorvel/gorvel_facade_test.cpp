// Engine 3 behind the UCI front end: what only this engine refuses.
#include <gtest/gtest.h>

#include "engines/gorvel/gorvel_facade.h"

namespace {

TEST(GorvelFacade, MorePiecesOfAKindThanAGameHasAreRefused) {
  const auto engine = uci::MakeGorvelFacade();
  ASSERT_EQ(engine->SetPosition("", {"e2e4"}), "");
  const std::string before = engine->Fen();
  // Eleven white queens: the shared reader takes them, the board cannot.
  const std::string eleven = "k7/8/8/8/8/8/1QQQQQQQ/1QQQQK2 b - - 0 1";
  EXPECT_EQ(engine->SetPosition(eleven, {}), "malformed FEN '" + eleven + "': too many pieces of one kind");
  EXPECT_EQ(engine->Fen(), before);
  // Ten, as after nine promotions, fit.
  const std::string ten = "k7/8/8/8/8/8/2QQQQQQ/1QQQQK2 b - - 0 1";
  EXPECT_EQ(engine->SetPosition(ten, {}), "");
  EXPECT_EQ(engine->Fen(), ten);
}

}  // namespace

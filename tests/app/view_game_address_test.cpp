// The View page's address: moves, side and engine after the page's own.
#include "app/view_game_address.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/game_decisions.h"
#include "app/rules/move.h"

namespace {

// The base already ends in "?m=", so the record follows it directly and the other parameters are
// joined with "&".
TEST(ViewGameAddress, AddsTheSideAndTheEngineAfterTheMoves) {
  struct Case {
    const char* what;
    const char* record;
    bool humanWhite;
    // 1, 2 and 3 stand for zaz, tarvo and gorvel. Any other number, such as 4 below, leaves the
    // engine parameter out.
    std::int64_t engine;
    const char* address;
  };
  // In the last case "&", "=" and "#" become %26, %3D and %23. Unescaped, the record could add a
  // second "you" parameter, and its "#" would turn the rest into a fragment.
  const Case cases[] = {
      {"White against ZAZ", "e2e4_e7e5_", true, 1, "file:///data/view.html?m=e2e4_e7e5_&you=w&engine=zaz"},
      {"Black against Tarvo", "e2e4_", false, 2, "file:///data/view.html?m=e2e4_&you=b&engine=tarvo"},
      {"before the first move", "", true, 3, "file:///data/view.html?m=&you=w&engine=gorvel"},
      {"a promotion letter", "a7a8n_", true, 3, "file:///data/view.html?m=a7a8n_&you=w&engine=gorvel"},
      {"no such engine", "e2e4_", false, 4, "file:///data/view.html?m=e2e4_&you=b"},
      {"the record stays data", "e2e4&you=w#", true, 1, "file:///data/view.html?m=e2e4%26you%3Dw%23&you=w&engine=zaz"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewGameAddress("file:///data/view.html?m=", c.record, c.humanWhite, c.engine), c.address) << c.what;
}

// The FEN goes after the engine, with its slashes written as %2F and its spaces as %20, so that it
// stays one value.
TEST(ViewGameAddress, AGameFromASetUpPositionGivesItsStart) {
  EXPECT_EQ(ViewGameAddress("file:///data/view.html?m=", "e7e5_", true, 1,
                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
            "file:///data/"
            "view.html?m=e7e5_&you=w&engine=zaz&fen=rnbqkbnr%2Fpppppppp%2F8%2F8%2F4P3%2F8%2FPPPP1PPP%2FRNBQKBNR%20b%"
            "20KQkq%20e3%200%201");
}

TEST(ViewGameAddress, NamesTheSidesHumansPlay) {
  const struct {
    const char* what;
    bool humanWhite;
    // The fields are the two-player flag, White's name and Black's name. With the flag set,
    // "players=two" replaces both the side and the engine, though an engine number is still
    // passed. An empty name adds no parameter.
    ViewPlayers players;
    const char* address;
  } cases[] = {
      {"two players, unnamed", true, {true, "", ""}, "v?m=e2e4_&players=two"},
      {"two players, named",
       false,
       {true, "Alice Liddell", "Bob"},
       "v?m=e2e4_&players=two&white=Alice%20Liddell&black=Bob"},
      {"against an engine, the human's name", false, {false, "", "Bob"}, "v?m=e2e4_&you=b&engine=zaz&black=Bob"},
      {"the engine's side keeps the engine's name",
       true,
       {false, "Alice", "Bob"},
       "v?m=e2e4_&you=w&engine=zaz&white=Alice"},
      {"a name stays data", true, {true, "A&fen=x", ""}, "v?m=e2e4_&players=two&white=A%26fen%3Dx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ViewGameAddress("v?m=", "e2e4_", c.humanWhite, 1, "", c.players), c.address) << c.what;
}

TEST(ViewGameAddress, KeepsAConfiguredAddress) {
  EXPECT_EQ(ViewGameAddress("https://example.org/view.html?m=", "e2e4_", false, 2),
            "https://example.org/view.html?m=e2e4_&you=b&engine=tarvo");
}

// Each end the players make, as the decisions word it, has its name on the
// View page.
TEST(ViewEnd, NamesEachEndThePlayersMake) {
  // The four knight moves bring back the initial position, so it recurs after every fourth
  // half-move, with no capture or pawn move on the way.
  const auto played = [](int plies) {
    ChessGame game;
    const char* dance[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < plies; ++i) game.Play(*rules::ParseCoordinates(dance[i % 4]));
    return game;
  };
  struct Case {
    const char* what;
    std::function<void(ChessGame&, GameDecisions&)> end;
    const char* name;
    // Cases that give no count play 40 half-moves, ten rounds of the dance.
    int plies = 40;
  };
  const Case cases[] = {
      {"still going", [](ChessGame&, GameDecisions&) {}, ""},
      {"White resigned",
       [](ChessGame& g, GameDecisions& d) {
         // Resigning takes two calls on the same GameDecisions, and the flag says whether White is
         // the one resigning.
         d.resign(g, true);
         d.resign(g, true);
       },
       "resigned-w"},
      {"Black resigned",
       [](ChessGame& g, GameDecisions& d) {
         d.resign(g, false);
         d.resign(g, false);
       },
       "resigned-b"},
      {"agreed", [](ChessGame& g, GameDecisions& d) { d.draw(g, false, 0, "ZAZ"); }, "agreed"},
      {"claimed: repetition",
       [](ChessGame& g, GameDecisions& d) {
         g.Judge("3 fold Repetition");
         d.draw(g, true, std::nullopt, "ZAZ");
       },
       "claimed-repetition"},
      {"claimed: fifty moves",
       [](ChessGame& g, GameDecisions& d) {
         // The 40 half-moves played are short of the 100 that the rule needs, so the verdict has
         // to come from the words handed to Judge.
         g.Judge("50 Move rule");
         d.draw(g, true, std::nullopt, "ZAZ");
       },
       "claimed-fifty"},
      {"the engine claimed",
       [](ChessGame& g, GameDecisions& d) {
         // This case plays only 2 half-moves: after 40 the initial position would have occurred
         // eleven times, and settleWithoutClaim would have a fivefold repetition to settle on.
         g.Judge("50 Move rule");
         d.settleWithoutClaim(g, true, 0, "Tarvo");
       },
       "engine-claimed-fifty", 2},
      {"White's flag", [](ChessGame& g, GameDecisions& d) { d.flagFell(g, 0); }, "time-w"},
      {"Black's flag", [](ChessGame& g, GameDecisions& d) { d.flagFell(g, 1); }, "time-b"},
  };
  for (const Case& c : cases) {
    // Each case gets its own game and decisions, so a first resign or draw call cannot carry over
    // into the next.
    ChessGame game = played(c.plies);
    GameDecisions decisions;
    c.end(game, decisions);
    EXPECT_EQ(ViewEnd(game), c.name) << c.what << ": " << game.Words();
  }
  // After 16 half-moves the initial position has stood at 0, 4, 8, 12 and 16, five times in all,
  // so the game is settled with no claim and no words given to Judge.
  ChessGame fivefold = played(16);
  GameDecisions decisions;
  ASSERT_TRUE(decisions.settleWithoutClaim(fivefold, false, std::nullopt, "ZAZ"));
  EXPECT_EQ(ViewEnd(fivefold), "fivefold") << fivefold.Words();

  // The end is the last parameter, and the empty start and default players before it add nothing
  // to the address.
  EXPECT_EQ(ViewGameAddress("file:///v.html?m=", "e2e4_", true, 1, "", {}, "resigned-w"),
            "file:///v.html?m=e2e4_&you=w&engine=zaz&end=resigned-w");
}

}  // namespace

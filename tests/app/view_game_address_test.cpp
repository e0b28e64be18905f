// The View page's address: moves, side and engine after the page's own.
#include "app/view_game_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewGameAddress, AddsTheSideAndTheEngineAfterTheMoves) {
  struct Case {
    const char* what;
    const char* record;
    bool humanWhite;
    std::int64_t engine;
    const char* address;
  };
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

TEST(ViewGameAddress, AGameFromASetUpPositionGivesItsStart) {
  EXPECT_EQ(ViewGameAddress("file:///data/view.html?m=", "e7e5_", true, 1,
                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
            "file:///data/"
            "view.html?m=e7e5_&you=w&engine=zaz&fen=rnbqkbnr%2Fpppppppp%2F8%2F8%2F4P3%2F8%2FPPPP1PPP%2FRNBQKBNR%20b%"
            "20KQkq%20e3%200%201");
}

TEST(ViewGameAddress, KeepsAConfiguredAddress) {
  EXPECT_EQ(ViewGameAddress("https://example.org/view.html?m=", "e2e4_", false, 2),
            "https://example.org/view.html?m=e2e4_&you=b&engine=tarvo");
}

}  // namespace

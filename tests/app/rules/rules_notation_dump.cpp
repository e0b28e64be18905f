// Prints the whole games of the rules' tests as the rules write them, one
// JSON object a line: name, coordinates, SAN, the end after each half-move in
// words, and the result token. The view page's agreement test reads it.
#include <cstdio>
#include <sstream>
#include <string>

#include "app/rules/game.h"
#include "app/rules/game_end.h"
#include "app/rules/san.h"
#include "tests/app/rules/whole_games.h"

namespace {

std::string Json(const std::string& text) {
  std::string s = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + '"';
}

}  // namespace

int main() {
  for (const rules_test::WholeGame& w : rules_test::WholeGames()) {
    rules::Game game;
    std::string coordinates;
    std::string sans;
    std::string ends;
    std::istringstream in(w.moves);
    for (std::string token; in >> token;) {
      const std::optional<rules::Move> move = rules::ParseCoordinates(token);
      const std::string san = move ? rules::ToSan(game.Current(), *move) : "";
      if (san.empty() || !game.Play(*move)) {
        std::fprintf(stderr, "%s: %s is not a legal move\n", w.name, token.c_str());
        return 1;
      }
      coordinates += (coordinates.empty() ? "" : ",") + Json(token);
      sans += (sans.empty() ? "" : ",") + Json(san);
      ends += (ends.empty() ? "" : ",") + Json(rules::EndText(rules::EndOf(game)));
    }
    const rules::GameEnd end = rules::EndOf(game);
    std::printf("{\"name\":%s,\"moves\":[%s],\"san\":[%s],\"ends\":[%s],\"end\":%s,\"result\":%s}\n",
                Json(w.name).c_str(), coordinates.c_str(), sans.c_str(), ends.c_str(),
                Json(rules::EndText(end)).c_str(), Json(rules::ResultToken(end)).c_str());
  }
  return 0;
}

// Whole games for the rules' tests, from the standard start, as coordinates:
// mates and stalemate, both castlings, en passant, every promotion,
// disambiguation by file, rank and square, checks, and draws by repetition,
// by the fifty-move rule and by a dead position. The random ones were played
// by a seeded random mover that favours captures, checks and pawn moves.
#pragma once

#include <vector>

namespace rules_test {

// Supplies a fixed table of complete games as text, each with a label. The table is built on the
// first request, and callers loop over it by reference, replaying each game through the move
// parser and the rules. Nothing here checks legality: a bad move shows up in the replay, as a test
// failure in the PGN writer's tests or an error exit in the notation dump. Both walk the whole
// table, so an added entry takes part in both.
struct WholeGame {
  // Labels the game in failure messages and becomes a JSON string in the notation dump. The dump
  // escapes only quotes and backslashes, so a line break in a name would split its one-line
  // record.
  const char* name;
  // A move is the from square, the to square and, for a promotion, a small letter for the new
  // piece, as in g7h8n. Castling is written as the king's step alone: e1g1 also takes the h1 rook
  // to f1. En passant names the square the pawn lands on, so e5d6 after d7d5 removes the pawn on
  // d5.
  const char* moves;  // coordinates, one blank apart
};

// As a static local of an inline function, the table is shared by all source files of a program
// that include the header, and it is built once even if threads race to the first call.
inline const std::vector<WholeGame>& WholeGames() {
  // Adjacent literals join with nothing between them, so the blank before a closing quote
  // separates moves: without it b7b5 and c4b3 would be read as one token. Each move must be legal
  // in the position the earlier ones leave, so a change early in a game affects all that follows.
  // In the knights game the opening position is the first occurrence, the fourth half-move brings
  // the second and the eighth the third.
  static const std::vector<WholeGame> games = {
      {"scholar's mate", "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7"},
      {"fool's mate", "f2f3 e7e5 g2g4 d8h4"},
      {"castling both ways, en passant, a promotion, rooks named by their file",
       "e2e4 g8f6 e4e5 d7d5 e5d6 e7e6 g1f3 f8e7 f1c4 e8g8 d6c7 b8c6 e1g1 a7a6 c7d8q f8d8 d2d4 b7b5 "
       "c4b3 c8b7 b1c3 a8c8 c1e3 c6a5 d1e2 a5b3 a2b3 c8c7 f1d1 d8c8 d1d2 h7h6 a1d1"},
      {"under-promotions and a knight named by its square, a rook by its rank",
       "h2h4 a7a6 h4h5 a6a5 h5h6 a5a4 h6g7 a4a3 g7h8n a3b2 b1c3 b2a1r h8g6 a1b1 g6f4 b1a1 f4h5 a1b1 "
       "h5g3 b1a1 g1f3 a1b1 f3d4 b1a1 d4b3 a1b1 b3c5 b1a1 c3e4 a1a2 e4f6 e7f6 g3f5 a2c2 c5d3 c2d2 "
       "c1d2 d8e7 f5e7 f8e7 e2e4 d7d5 e4d5 e7b4 d2b4 b8c6 d5c6 b7c6"},
      {"the shortest stalemate",
       "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6 "
       "c8e6"},
      {"knights out and back to a third repetition", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"},
      {"a third occurrence in check is no draw, the next one is",
       "e2e4 e7e5 b1c3 e8e7 c3d5 e7e8 d5c3 e8e7 c3d5 e7e8 d5c3 e8e7 c3d5 e7e8"},
      {"random play: every promotion, long castling, mate",
       "b2b4 h7h5 c1a3 f7f6 c2c3 c7c6 e2e3 b7b6 f2f3 h5h4 f1d3 g7g6 g2g4 a7a5 e1f2 h4h3 d3c2 d7d5 "
       "g1h3 h8h3 h1g1 h3f3 d1f3 c8g4 f3g4 f6f5 f2g2 e7e5 c2a4 d8g5 g2f3 b8a6 b4b5 g5f4 g4f4 f8a3 "
       "b5a6 e5e4 f4e4 f5e4 f3g3 a3d6 g3h3 e8c8 a6a7 d5d4 g1g3 d4d3 h3h4 b6b5 h2h3 b5a4 a7a8b c6c5 "
       "a2a3 d6e7 g3g5 e7g5 h4g4 c5c4 h3h4 g5e3 a8e4 g6g5 e4f5 c8b8 d2e3 d3d2 e3e4 d2d1n h4h5 g8f6 "
       "g4g5 f6h5 g5h5 d8h8 f5h7 d1c3 b1c3 h8h7 h5g6 h7h6 g6h6 b8a7 c3a4 c4c3 h6h5 c3c2 a1e1 c2c1r "
       "e1e3 c1c5 h5g4 c5g5 g4f3 g5f5 e4f5 a7a6 e3e6 a6b7 f3f4 b7a8 f5f6 a8b7 a4c5 b7b8 a3a4 b8a7 "
       "f6f7 a7b8 f7f8q b8a7 f8f7 a7a8 e6e8"},
      {"random play: short castling, files and ranks named, the fifty-move rule",
       "g2g3 g8h6 a2a3 c7c5 d2d3 g7g5 g3g4 h6f5 b1c3 e7e6 e2e4 e6e5 e4f5 a7a5 h2h3 a5a4 b2b3 d8a5 "
       "b3b4 e5e4 f2f4 c5b4 e1d2 f7f6 d3e4 h7h5 f4g5 b8a6 h3h4 a8b8 h1h3 b4c3 h3c3 b7b5 g4h5 a5c3 "
       "d2c3 f8g7 f1e2 e8g8 e2b5 b8b5 d1d5 b5d5 e4d5 d7d6 g5g6 c8f5 c3d4 f5c2 h5h6 g7h6 c1h6 c2d1 "
       "h6f8 f6f5 a1d1 g8f8 h4h5 f5f4 g6g7 f8f7 g7g8b f7g8 g1f3 g8g7 d1f1 g7f6 h5h6 a6b4 f1h1 b4d5 "
       "h6h7 d5b6 h7h8r d6d5 h1h6 f6f5 h6h5 f5g4 f3h2 g4g3 h8d8 f4f3 h5d5 b6d5 d8g8 g3h2 g8g1 f3f2 "
       "g1g2 h2g2 d4d5 f2f1n d5c5 g2g3 c5c6 g3f4 c6c7 f1h2 c7d6 f4g5 d6e7 g5h4 e7f6 h2g4 f6e6 g4f6 "
       "e6f6 h4g4 f6f7 g4h3 f7f8 h3g2 f8g8 g2f2 g8h8 f2g3 h8g8 g3h4 g8h8 h4h5 h8g7 h5g4 g7f7 g4g3 "
       "f7g6 g3g4 g6f7 g4f5 f7e7 f5g5 e7e8 g5g4 e8f8 g4h5 f8f7 h5g4 f7f8 g4f3 f8e8 f3f4 e8e7 f4e3 "
       "e7f7 e3e2 f7g7 e2f2 g7h8 f2g1 h8g7 g1f1 g7f8 f1g2 f8g8 g2h1 g8h7 h1h2 h7h6 h2h3 h6g7 h3g4 "
       "g7h6 g4h4 h6h7 h4h3 h7h8 h3g4 h8g8 g4h5 g8g7 h5h4 g7f8 h4g5 f8g8 g5g4 g8f7 g4h3 f7g7 h3g2 "
       "g7h7 g2h2 h7g7 h2h3 g7g8 h3h4 g8f7 h4g4 f7g6 g4h3 g6g7 h3g2 g7f8 g2h2 f8g8 h2g2 g8h8 g2f2 "
       "h8h7 f2g2 h7h8 g2f2 h8h7 f2e2 h7g7 e2d1 g7g6 d1e1 g6g7 e1f1 g7f8 f1e1 f8e8 e1e2 e8f7 e2e1 "
       "f7g7 e1f1 g7h6 f1g1 h6h7 g1h1 h7g7 h1h2 g7f8 h2g2 f8g8 g2g3 g8f8 g3h2 f8g8 h2h1 g8f8 h1g1 "
       "f8e8 g1f1 e8f7 f1e2 f7g8 e2d1 g8h8 d1d2 h8g8 d2e3 g8h7 e3e4 h7g7 e4d5 g7g6 d5c4 g6f6 c4d3 "
       "f6g7 d3e3 g7h6 e3d3 h6h7 d3e4 h7g6 e4e3 g6g5 e3e4 g5h4 e4e3 h4h5 e3e2 h5g5 e2f1 g5g4 f1f2 "
       "g4f4 f2e1 f4e4 e1f2 e4d4 f2g2 d4d5 g2g1 d5c4 g1h2 c4c3 h2g3 c3c2 g3f4 c2d2 f4f5 d2c1 f5e5 "
       "c1d2 e5f6 d2c2 f6f7 c2c3 f7f8 c3d2 f8f7 d2d1 f7e7 d1c1 e7f7 c1c2 f7e6 c2c1 e6f7 c1b1 f7e8 "
       "b1c2 e8d8 c2d2 d8d7 d2e1 d7c8 e1d2 c8c7 d2d1 c7d6 d1c1 d6e6 c1b1 e6d6 b1a2 d6c5 a2b1 c5d4 "
       "b1c2 d4d5 c2b1 d5c6 b1a1 c6c7 a1a2 c7d8 a2b1 d8d7 b1b2 d7c6 b2a1 c6b5 a1a2 b5c6 a2b2 c6d5 "
       "b2a2 d5e4 a2b2 e4f5 b2a1 f5e4 a1a2 e4e5 a2b1 e5d5 b1a1 d5d6 a1b1 d6d5 b1a1 d5d6 a1a2 d6e5 "
       "a2b2 e5d5 b2c2 d5d4 c2b1 d4c3 b1a2 c3d2 a2a1 d2e3 a1a2 e3d4 a2a1 d4e5 a1b2 e5f4 b2b1 f4g4 "
       "b1c1 g4h4 c1d2 h4g5 d2e3 g5g4 e3e2 g4h3 e2d1 h3h4 d1c1 h4g4 c1b2 g4g5 b2c3 g5h5 c3c2 h5g6 "
       "c2c1 g6g5 c1b1 g5g4"},
      {"random play: en passant and mate",
       "h2h4 h7h6 g2g3 g7g6 f2f4 a7a5 b2b4 g6g5 a2a4 b7b6 d2d4 g5g4 f4f5 a5b4 a4a5 f8g7 e1d2 e8f8 "
       "a5a6 b6b5 f5f6 e7e5 e2e3 b8a6 d4d5 c8b7 c2c4 b4c3 b1c3 g7f6 d1f3 f8e8 f3e2 b7d5 a1a6 e8f8 "
       "f1g2 d8b8 g2d5 e5e4 a6f6 c7c5 e2h2 b8g3 c3b5 a8e8 f6f7"},
      {"random play: captures down to bare kings",
       "b2b4 h7h5 h2h3 a7a5 b4a5 a8a5 c2c3 a5a2 a1a2 b8c6 e2e3 c6d4 c3d4 g7g5 d1h5 h8h5 f1a6 b7a6 a2a6 c8a6 "
       "g2g4 h5h3 h1h3 f7f5 g4f5 f8g7 h3h8 g7h8 d2d3 a6d3 e3e4 h8d4 c1g5 d3e4 g5e7 e8e7 g1f3 e4f3 b1d2 d4f2 "
       "e1f2 d7d5 d2f3 d8d6 f2e3 d6c5 e3d2 g8h6 f3e1 h6f5 e1f3 c5d4 f3d4 f5d4 d2e3 e7e8 e3d4 e8f7 d4d5 c7c6 "
       "d5c6"},
      {"random play: stalemate",
       "e2e4 h7h5 d1g4 g7g5 d2d3 e7e5 a2a3 c7c6 g4d7 c8d7 d3d4 b7b6 a3a4 d7f5 g2g4 g8e7 e4f5 e7f5 "
       "b1c3 f7f6 f2f4 h8g8 c3e2 c6c5 g1h3 b6b5 d4e5 g5f4 e2c3 d8d1 c3d1 b5b4 e5e6 f8h6 a1a2 h5h4 "
       "e6e7 b4b3 d1e3 e8e7 e1f2 f4e3 f2e1 f5g7 f1c4 e3e2 c2b3 h6c1 a4a5 a7a6 c4a6 b8a6 a2a3 c5c4 "
       "g4g5 c4c3 g5f6 e7f6 h1f1 e2f1q e1f1 f6e5 b3b4 c3b2 a3d3 b2b1q h3g5 b1d3 f1f2 d3d2 f2g1 h4h3 "
       "g5e6 a6b4 a5a6 b4a6 e6g7 g8g7 g1f1 a6b4"},
  };
  // The reference stays valid until static objects are destroyed at exit, so callers need no copy.
  return games;
}

}  // namespace rules_test

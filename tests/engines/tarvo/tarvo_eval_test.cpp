// The evaluation and its material and pawn analyses: colour symmetry, terms
// fixed by the rules (pawn structure, king shelter, trapped bishops), the
// game phase and material scores, and caches that answer as a fresh
// analysis does.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engines/tarvo/tarvo_knowledge_util.h"
#include "tests/engines/tarvo/tarvo_test_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

// The same position with the colours exchanged: ranks mirrored, case
// swapped, the other side to move.
std::string ColourFlip(const std::string& fen) {
  // Reads the six FEN fields by blanks, so a text without its two counters would come back with
  // empty fields at the end. The counters are carried over unchanged.
  std::istringstream in(fen);
  std::string placement, turn, castle, ep, half, full;
  in >> placement >> turn >> castle >> ep >> half >> full;
  std::vector<std::string> ranks;
  std::string rank;
  for (char c : placement) {
    if (c == '/') {
      ranks.push_back(rank);
      rank.clear();
    } else {
      // Digits pass through this untouched: they are not upper case, and toupper leaves them as
      // they are. Only the letters change side, so "4K2R" becomes "4k2r".
      rank += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                          : static_cast<char>(std::toupper(c));
    }
  }
  // No slash follows the last rank, so it is still waiting in the buffer when the loop ends.
  ranks.push_back(rank);
  std::string out;
  // Only the order of the ranks is reversed. Files stay where they are, so kings stay on the
  // e-file and castling keeps its wing.
  for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  std::string flipped_castle;
  // Walking the letters in the order K, Q, k, q keeps the result in the usual FEN order. For "kq"
  // the letters K and Q find their counterparts and the result is "KQ".
  for (char c : std::string("KQkq")) {
    const char other = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                   : static_cast<char>(std::toupper(c));
    if (castle.find(other) != std::string::npos) flipped_castle += c;
  }
  if (flipped_castle.empty()) flipped_castle = "-";
  std::string flipped_ep = ep;
  // Mirrors the rank digit: for e3, '8' - '3' is 5 and '1' + 5 gives e6.
  if (ep != "-") flipped_ep[1] = static_cast<char>('1' + ('8' - ep[1]));
  return out + " " + (turn == "w" ? "b" : "w") + " " + flipped_castle + " " + flipped_ep + " " + half + " " + full;
}

// Each entry needs all six FEN fields, because ColourFlip reads them. The mirror tests and the
// cache test share this list, so a position added here is checked by all of them.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr3r/pp1q1ppp/2n1b3/3p4/3P4/2PB1N2/P1Q2PPP/R4RK1 b - - 3 15",
    "8/5pk1/6p1/8/2B5/6P1/5PK1/3b4 w - - 0 40",
    "8/8/3k4/3p4/3P4/4K3/8/8 w - - 0 50",
    "4r1k1/1Bq2ppp/p7/1p6/3Q4/P7/1P3PPP/3R2K1 b - - 0 25",
    "6k1/5ppp/8/1P6/8/8/5PPP/3R2K1 w - - 0 30",
    "r1bqk2r/pppp1Bpp/2n2n2/2b1p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 0 4",
    "8/8/8/k7/P7/8/8/1B2K1n1 w - - 0 1",
    "8/8/8/8/8/k7/1p6/1K1Q4 b - - 0 1",
};

// evalpos answers from the view of the side to move. Exchanging the colours and the turn together
// therefore leaves the number itself unchanged, with no change of sign.
TEST(TarvoEvalTest, ColourFlippedPositionScoresTheSameForTheSideToMove) {
  for (const char* fen : kPositions) {
    QuietEngine q;
    // Set returns the engine's own input board, which the next Set overwrites, so the score is
    // kept as a value before the flipped position is loaded.
    const i64 score = q.engine.evalpos(q.Set(fen));
    const std::string flipped = ColourFlip(fen);
    EXPECT_EQ(q.engine.evalpos(q.Set(flipped)), score) << fen << " / " << flipped;
  }
}

// Each term gives a colour in the mirrored position what it gave the other
// colour here: checked term by term and phase by phase, over the positions
// above and the positions of random games.
void ExpectTermsMirror(QuietEngine& q, const std::string& fen) {
  tarvo::eval_terms_t here, there;
  q.engine.evalpos_terms(q.Set(fen), here);
  const std::string flipped = ColourFlip(fen);
  q.engine.evalpos_terms(q.Set(flipped), there);
  // A table of member pointers lets one loop compare every listed term and name the failing one. A
  // term added to eval_terms_t is compared here only once it has a row.
  const struct {
    const char* name;
    const tarvo::eval_term_t tarvo::eval_terms_t::*term;
  } terms[] = {
      {"material", &tarvo::eval_terms_t::material},
      {"piece-square", &tarvo::eval_terms_t::piece_square},
      {"pawns", &tarvo::eval_terms_t::pawns},
      {"mobility", &tarvo::eval_terms_t::mobility},
      {"king safety", &tarvo::eval_terms_t::king_safety},
      {"passed pawns", &tarvo::eval_terms_t::passed_pawns},
      {"patterns", &tarvo::eval_terms_t::patterns},
  };
  for (const auto& t : terms) {
    for (int c = 0; c < 2; ++c) {
      // Index 0 is White and 1 is Black, so what a colour got here must be found under 1 - c in
      // the mirrored position.
      EXPECT_EQ((here.*t.term).opening[c], (there.*t.term).opening[1 - c]) << t.name << " opening " << fen;
      EXPECT_EQ((here.*t.term).endgame[c], (there.*t.term).endgame[1 - c]) << t.name << " endgame " << fen;
    }
  }
  // The scales belong to a colour and change places. The phase depends on the men of both sides
  // together and stays equal. The total is counted for White, so its sign turns, unlike the result
  // of evalpos.
  EXPECT_EQ(here.scale[0], there.scale[1]) << fen;
  EXPECT_EQ(here.scale[1], there.scale[0]) << fen;
  EXPECT_EQ(here.phase, there.phase) << fen;
  EXPECT_EQ(here.total, -there.total) << fen;
}

TEST(TarvoEvalTest, EveryTermScoresTheColourMirroredPositionWithTheSignTurned) {
  QuietEngine q;
  for (const char* fen : kPositions) ExpectTermsMirror(q, fen);
  tarvo::TarvoChess& t = q.engine;
  int positions = 0;
  tarvo_test::ForRandomPositions(t, 3, 80, [&](const tarvo::board_t& board) {
    // The position travels as FEN because ExpectTermsMirror loads both it and its mirror image
    // into the engine's input board.
    ExpectTermsMirror(q, tarvo_test::Fen(t, board));
    ++positions;
  });
  // Without this bound the test would also pass if the random games yielded hardly any positions.
  EXPECT_GT(positions, 1000);
}

TEST(TarvoEvalTest, StartPositionIsLevelAndNoiseStaysInItsRange) {
  QuietEngine q;
  tarvo::board_t& board = q.Set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // Taken while the noise is still off. With a true score of 0, the values read below are the
  // noise alone.
  EXPECT_EQ(q.engine.evalpos(board), 0);
  q.engine.eval_noise = true;
  bool varied = false;
  // One sample to compare with. The range checks would accept a constant, so the loop also asks
  // that at least one of 200 further values differs from it.
  const i64 first = q.engine.evalpos(board);
  for (int i = 0; i < 200; ++i) {
    const i64 v = q.engine.evalpos(board);
    EXPECT_GE(v, -4);
    EXPECT_LE(v, 5);
    varied |= v != first;
  }
  EXPECT_TRUE(varied);
}

TEST(TarvoEvalTest, MaterialAnalysis) {
  struct Case {
    const char* fen;
    i64 recognizer, flags, phase, opening, endgame;
  };
  // The phase runs from 0 with all men on the board to 256 with bare kings, as a rounded share of
  // 24. Two rooks leave 20 of the 24 points: (20 * 256 + 12) / 24 = 213. Two bishops leave 22,
  // which gives 235. Opening and endgame are White minus Black, so in the last two rows the equal
  // pieces cancel and one pawn remains, worth 80 and 90.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, 0, 0, 0},
      {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", 1, 1, 256, 0, 0},
      {"8/8/4k3/8/8/3K4/3R4/6r1 w - - 0 1", 11, 0, (20 * 256 + 12) / 24, 0, 0},
      {"8/4k3/8/8/8/3K4/3BB3/8 w - - 0 1", 0, 0, (22 * 256 + 12) / 24, 700, 700},
      {"6k1/8/8/8/2b5/8/1PB5/6K1 w - - 0 1", 26, 2, (22 * 256 + 12) / 24, 80, 90},
      {"6k1/8/8/8/8/8/1P6/R5Kr w - - 0 1", 24, 0, (20 * 256 + 12) / 24, 80, 90},
  };
  for (const Case& c : cases) {
    QuietEngine q;
    tarvo::material_info_t m;
    // Calls the computation directly, past the cache, so the values cannot come from an earlier
    // lookup.
    q.engine.material_comp_info(m, q.Set(c.fen));
    EXPECT_EQ(m.recognizer, c.recognizer) << c.fen;
    EXPECT_EQ(m.flags, c.flags) << c.fen;
    EXPECT_EQ(m.phase, c.phase) << c.fen;
    EXPECT_EQ(m.opening, c.opening) << c.fen;
    EXPECT_EQ(m.endgame, c.endgame) << c.fen;
  }
  // Rook and pawn against rook: the pawn side keeps its chances, the rook
  // side barely any.
  QuietEngine q;
  tarvo::material_info_t m;
  q.engine.material_comp_info(m, q.Set("6k1/8/8/8/8/8/1P6/R5Kr w - - 0 1"));
  // Index 0 is White, who has the pawn here.
  EXPECT_EQ(m.draw_scale[0], 16);
  EXPECT_EQ(m.draw_scale[1], 2);
}

TEST(TarvoEvalTest, PawnStructure) {
  struct Case {
    const char* fen;
    i64 opening, endgame, white_passed, black_passed;
    const char* why;
  };
  // Scores are White minus Black, and passed_files has one bit per file, a-file lowest. Two pawns
  // on the a-file still set one bit. In the last row c4 meets no black pawn on the b-, c- or
  // d-file and sets 1 << 2, while d3 and e5 stop each other from being passed. The faults of both
  // sides enter that row's score, and it ends in White's favour.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0, 0, 0, "start"},
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", -20, -20, 1, 0, "isolated open a-pawn, passed"},
      {"4k3/8/8/8/8/P7/P7/4K3 w - - 0 1", -40, -60, 1, 0, "doubled isolated pawns"},
      {"4k3/8/8/4n3/4P3/8/8/4K3 w - - 0 1", -20, -20, 1 << 4, 0, "blocked by a piece, still passed"},
      {"4k3/8/8/4p3/2P5/3P4/8/4K3 w - - 0 1", 4, 10, 1 << 2, 0, "backward d-pawn, isolated e-pawn"},
  };
  for (const Case& c : cases) {
    QuietEngine q;
    tarvo::pawn_info_t p;
    q.engine.pawn_comp_info(p, q.Set(c.fen));
    EXPECT_EQ(p.opening, c.opening) << c.why;
    EXPECT_EQ(p.endgame, c.endgame) << c.why;
    EXPECT_EQ(p.passed_files[0], c.white_passed) << c.why;
    EXPECT_EQ(p.passed_files[1], c.black_passed) << c.why;
  }
}

TEST(TarvoEvalTest, FixedTerms) {
  QuietEngine q;
  tarvo::eval_terms_t terms;
  q.engine.evalpos_terms(q.Set("4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1"), terms);
  EXPECT_EQ(terms.patterns.opening[0], -100) << "trapped bishop";
  EXPECT_EQ(terms.patterns.endgame[0], -100);
  EXPECT_EQ(terms.patterns.opening[1], 0);

  // A full pawn shelter still counts 11 when the enemy has queen and pieces.
  q.engine.evalpos_terms(q.Set("r2qk2r/8/8/8/8/8/5PPP/6K1 w - - 0 1"), terms);
  // The three pawns before the king on g1 do not bring the penalty to zero. Black's bare king gets
  // none, since White has no queen to use against it.
  EXPECT_EQ(terms.king_safety.opening[0], -11);
  EXPECT_EQ(terms.king_safety.opening[1], 0) << "White has no queen: Black's king safety does not matter";
}

TEST(TarvoEvalTest, CachedAnalysesMatchFreshOnes) {
  QuietEngine q;
  for (const char* fen : kPositions) {
    tarvo::board_t& board = q.Set(fen);
    tarvo::material_info_t first, second, fresh;
    q.engine.material_get_info(first, board);
    // Read after the first lookup, which may have filled the entry. One engine serves all
    // positions and its counters keep growing, so only the step of one is tested.
    const i64 hits = q.engine.material.read_hit;
    q.engine.material_get_info(second, board);
    EXPECT_EQ(q.engine.material.read_hit, hits + 1);
    q.engine.material_comp_info(fresh, board);
    // Compares the structs byte for byte, so a field added to material_info_t must be set alike by
    // the cached and the direct path, padding included.
    EXPECT_EQ(std::memcmp(&second, &fresh, sizeof fresh), 0) << fen;

    tarvo::pawn_info_t p_first, p_second, p_fresh;
    q.engine.pawn_get_info(p_first, board);
    const i64 pawn_hits = q.engine.pawn.read_hit;
    q.engine.pawn_get_info(p_second, board);
    EXPECT_EQ(q.engine.pawn.read_hit, pawn_hits + 1);
    q.engine.pawn_comp_info(p_fresh, board);
    EXPECT_EQ(std::memcmp(&p_second, &p_fresh, sizeof p_fresh), 0) << fen;
  }
  // Clearing resets the counters as well as the stored analyses.
  q.engine.material_clear();
  q.engine.pawn_clear();
  EXPECT_EQ(q.engine.material.read_nb, 0);
  EXPECT_EQ(q.engine.pawn.used, 0);
}

}  // namespace

namespace {

TEST(TarvoEvalTest, ReportShowsEveryTermAndTheScore) {
  tarvo_test::QuietEngine q;
  // The noise is on while the report is written and off for the score it is compared with, so the
  // report has to show the score without noise.
  q.engine.eval_noise = true;
  const std::string report = q.engine.eval_report(q.Set("4k3/B7/1p6/8/8/8/P7/4K3 b - - 0 1"));
  // One bishop leaves 23 of the 24 phase points: (23 * 256 + 12) / 24 = 245.
  for (const char* term : {"Material", "Piece-square", "Pawns", "Mobility", "King safety", "Passed pawns", "Patterns",
                           "Draw scale", "Phase 245/256"}) {
    EXPECT_NE(report.find(term), std::string::npos) << term << "\n" << report;
  }
  q.engine.eval_noise = false;
  const tarvo::i64 score = q.engine.evalpos(q.engine.input_board);
  EXPECT_NE(report.find("cp for White, " + std::to_string(score) + " cp for the side to move (Black)"),
            std::string::npos)
      << report;
}

}  // namespace

// Engine 3's evaluation: the terms on small positions, the exact zeros, the
// game stage, the noise and colour symmetry.
#include <cctype>

#include "tests/engines/gorvel/controlled_gorvel.h"

namespace gorveltest {
namespace {

using gorvel::Black;
using gorvel::EvScope;
using gorvel::White;

// Loads positions by FEN and asks the evaluator for single terms or for the whole score. A term
// adds its result to an EvScope for one colour, and the tests compare both numbers in it with sums
// worked out by hand. The pawn, shield, rook, bishop and mobility terms are asked only after
// InitPawnEvaluation has run on the loaded position, so a new Load calls for a new run. The
// fixture's default draw of 10 makes the noise zero, which lets whole scores be compared exactly.
class Evaluation : public ControlledGorvel {};

// The same position with colours and ranks swapped.
std::string Mirror(const std::string& fen) {
  std::vector<std::string> fields;
  std::string field;
  // The added space closes the last field, which would otherwise never be pushed.
  for (char c : fen + ' ') {
    if (c == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  auto swapCase = [](std::string s) {
    for (char& c : s)
      c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                      : static_cast<char>(std::toupper(c));
    return s;
  };
  std::vector<std::string> ranks;
  std::string rank;
  for (char c : fields[0] + '/') {
    if (c == '/') {
      // Putting each rank in front of the earlier ones turns the board upside down. The files keep
      // their order, so king side stays king side.
      ranks.insert(ranks.begin(), rank);
      rank.clear();
    } else {
      rank += c;
    }
  }
  std::string placement;
  for (const std::string& r : ranks) placement += (placement.empty() ? "" : "/") + swapCase(r);
  std::string castling = fields[2] == "-" ? "-" : "";
  // Walks the letters in FEN order, so that the result is well formed: "Kkq" becomes "kKQ" by the
  // swap and is written as "KQk".
  for (char c : std::string("KQkq")) {
    if (fields[2] != "-" && swapCase(fields[2]).find(c) != std::string::npos) castling += c;
  }
  std::string ep = fields[3];
  // Turns the rank over: d6 gives '1' + '8' - '6' = '3', so d3.
  if (ep != "-") ep[1] = static_cast<char>('1' + '8' - ep[1]);
  // The move number is kept while the side to move changes, so the twin stands one ply away from
  // the original.
  return placement + (fields[1] == "w" ? " b " : " w ") + castling + " " + ep + " " + fields[4] + " " + fields[5];
}

TEST_F(Evaluation, StartPositionIsNoiseOnly) {
  // An even position gives 1 and not 0; exact zero is kept for recognised draws.
  EXPECT_EQ(e.evaluator.GetFastEvaluation(), 1);
  // Without a source set by the test the engine draws its own noise. Fifty draws from -10 to 10
  // are likely to include a zero, which also has to come out as something else.
  e.rnd.source = nullptr;
  for (int i = 0; i < 50; ++i) {
    const int v = e.evaluator.GetEvaluation();
    EXPECT_NE(v, 0);
    EXPECT_GE(v, -10);
    EXPECT_LE(v, 10);
  }
}

TEST_F(Evaluation, RecognisedDrawsAreExactlyZero) {
  // Bare kings, a lone knight, and a fifty-move count of 100. In the last one White is a pawn up,
  // so only the draw rule can give zero.
  for (const char* fen :
       {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/2N1K3 b - - 0 1", "4k3/8/8/8/8/8/P7/4K3 w - - 100 80"}) {
    Load(fen);
    EXPECT_EQ(e.evaluator.GetFastEvaluation(), 0) << fen;
    EXPECT_EQ(e.evaluator.GetEvaluation(), 0) << fen;
  }
}

TEST_F(Evaluation, PawnStructure) {
  struct Case {
    const char* fen;
    int color;
    int mg, eg;
    const char* what;
  };
  // The bonus for a passed pawn grows by 10/20 with each rank: 10/20 on e2, 20/40 on e3, 30/60 on
  // e4 and 40/80 on e5. An own pawn in front does not stop a pawn from being passed, as the first
  // row shows. For Black, e7 counts like e2 and e6 like e3.
  const std::vector<Case> cases = {
      // e4 doubled -10/-10, both isolated -20/-20, both passed +10/+20 and +30/+60.
      {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", White, -10 - 40 + 10 + 30, -10 - 40 + 20 + 60, "doubled, isolated, passed"},
      {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", White, -20 + 40, -20 + 80, "passed on e5"},
      // A Black pawn on d6 is ahead of e5: not passed; on d5 it is level: still passed.
      {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", White, -20, -20, "blocked by a pawn ahead"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", White, -20 + 40, -20 + 80, "a pawn level does not count"},
      // d2 behind e3: d2 is backward (-8) and passed (+10/+20); e3 passed (+20/+40).
      {"4k3/8/8/8/8/4P3/3P4/4K3 w - - 0 1", White, -8 + 10 + 20, -8 + 20 + 40, "backward"},
      {"4k3/4p3/4p3/8/8/8/8/4K3 b - - 0 1", Black, -10 - 40 + 10 + 20, -10 - 40 + 20 + 40,
       "Black counts from its side"},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    e.evaluator.InitPawnEvaluation();
    EvScope s;
    e.evaluator.EvaluatePawns(c.color, s);
    EXPECT_EQ(s.mg, c.mg) << c.what;
    EXPECT_EQ(s.eg, c.eg) << c.what;
  }
}

TEST_F(Evaluation, KingShieldRooksAndBishops) {
  struct Case {
    const char* fen;
    int shield, rookMg, rookEg, bishops;
    const char* what;
  };
  // A full shield is worth 30, and a g-pawn one step up costs 5. Missing g and h pawns cost 20
  // together; the f-pawn adds 10 but costs nothing when gone, hence -10 with it and -20 in the row
  // without pawns. A rook gets 15/10 on an open file and 10/10 on a half-open one. Two rooks add
  // 20/20 on one file or 5/10 on one rank, and the seventh rank gives 15/15.
  const std::vector<Case> cases = {
      {"4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", 30, 0, 0, 0, "full shield"},
      {"4k3/8/8/8/8/6P1/5P1P/6K1 w - - 0 1", 25, 0, 0, 0, "g-pawn one step up"},
      {"4k3/8/8/8/8/8/5P2/6K1 w - - 0 1", -10, 0, 0, 0, "g and h pawns missing"},
      {"4k3/8/8/8/8/8/PPP5/1K6 w - - 0 1", 30, 0, 0, 0, "queen side"},
      {"4k3/8/8/8/8/8/3PPP2/4K3 w - - 0 1", 0, 0, 0, 0, "king in the centre"},
      {"4k3/8/8/8/8/8/5PPP/5RK1 w - - 0 1", 30, 0, 0, 0, "rook behind own pawn"},
      {"4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", 0, 10, 10, 0, "half-open file"},
      {"4k3/R7/8/8/8/8/8/R3K3 w - - 0 1", 0, 15 + 15 + 20 + 15, 10 + 10 + 20 + 15, 0,
       "doubled on an open file, one on the seventh"},
      {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", -20, 15 + 15 + 5, 10 + 10 + 10, 0, "rooks on one rank"},
      {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 0, 0, 0, 50, "bishop pair"},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    e.evaluator.InitPawnEvaluation();
    EvScope shield, rooks, bishops;
    e.evaluator.EvaluatePawnShield(White, shield);
    e.evaluator.EvaluateRook(White, rooks);
    e.evaluator.EvaluateBishop(White, bishops);
    EXPECT_EQ(shield.mg, c.shield) << c.what;
    EXPECT_EQ(rooks.mg, c.rookMg) << c.what;
    EXPECT_EQ(rooks.eg, c.rookEg) << c.what;
    EXPECT_EQ(bishops.mg, c.bishops) << c.what;
  }
}

TEST_F(Evaluation, MobilityAndKingAttack) {
  struct Case {
    const char* fen;
    int mg, eg, attacks, attack;
    const char* what;
  };
  // The divisions drop the fraction: 2 * 160 / 100 is 3, 3 * 320 / 100 is 9, and the last row's
  // attack of 9.375 counts as 9. The attack is added to both numbers on top of the mobility.
  const std::vector<Case> cases = {
      // 10 squares: (10 - 8) * 160 / 100 and * 320 / 100; h8's zone untouched.
      {"7k/8/8/8/8/8/8/R3K3 w - - 0 1", 3, 6, 0, 0, "rook, no attack"},
      // 13 squares; g8 and g7 hit: 2 * 8 * 50 * 125 / 10000 = 10.
      {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", 8 + 10, 16 + 10, 2, 10, "rook on the king's zone"},
      // A knight on f6: 8 squares, (8 - 5) * 320 / 100 = 9; it hits g8 and h7
      // (4 each), the g6 pawn h7 (2): 10 * 75 * 125 / 10000 = 9.
      {"7k/8/5NP1/8/8/8/8/K7 w - - 0 1", 9 + 9, 9 + 9, 3, 9, "knight and pawn"},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    e.evaluator.InitPawnEvaluation();
    EvScope s;
    e.evaluator.EvaluateMobility(White, s);
    EXPECT_EQ(s.mg, c.mg) << c.what;
    EXPECT_EQ(s.eg, c.eg) << c.what;
    // The counters are filed under the side whose king is attacked, so White's run fills Black's
    // entry.
    EXPECT_EQ(e.evaluator.nrKingBox1Attacks[Black], c.attacks) << c.what;
    EXPECT_EQ(e.evaluator.totalKingBox1Attack[Black], c.attack) << c.what;
  }
}

TEST_F(Evaluation, CastlingAndDevelopment) {
  struct Case {
    const char* fen;
    int mg;
    const char* what;
  };
  // The move number sets the weight of development: moves 1, 5 and 9 with White to move are plies
  // 0, 8 and 16, where it is 1, 0.5 and 0. At move 20, ply 38, nothing of it is left, so those
  // rows show castling alone, at -10 for each right that is gone.
  const std::vector<Case> cases = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", -15 - 10, "start"},
      // Ply 8: half weight, truncated towards zero: 0.5 * (-10 - 15) = -12.
      {"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR w KQkq - 0 5", -12, "blocked d-pawn"},
      {"rnbqkbnr/pppppppp/8/8/8/3N4/PPPPPPPP/R1BQKBNR w KQkq - 0 9", 0, "from ply 16 nothing"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 20", -20, "both rights gone"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 20", -10, "one right gone"},
  };
  for (const Case& c : cases) {
    Load(c.fen);
    EvScope s;
    e.evaluator.EvaluateNotInEvalTT(White, s);
    EXPECT_EQ(s.mg, c.mg) << c.what;
    EXPECT_EQ(s.eg, 0) << c.what;
  }
  Load("4k3/8/8/8/8/8/8/5RK1 w - - 0 20");
  // Set by hand, because a FEN cannot say that a side has castled. The flag decides over the
  // missing rights, which would otherwise give -20.
  e.board.hasCastled[White] = true;
  EvScope castled;
  e.evaluator.EvaluateCastling(White, castled);
  EXPECT_EQ(castled.mg, 30);
}

TEST_F(Evaluation, GameStage) {
  Load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  e.evaluator.CalculateGameStage();
  EXPECT_DOUBLE_EQ(e.evaluator.endgameWeight, 0.0);
  // Queens and one pair of rooks off.
  Load("1nb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/1NB1KBNR w Kk - 0 1");
  e.evaluator.CalculateGameStage();
  // The weight runs in a straight line from 0 at a material of 8190 to 1 at 2600, a span of 5590.
  // Here 8190 - 1950 - 1000 = 5240 is left, which gives 1 - 2640 / 5590, about 0.53.
  EXPECT_DOUBLE_EQ(e.evaluator.endgameWeight, 1.0 - (8190.0 - 2 * 975 - 2 * 500 - 2600) / 5590);
  Load("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1");
  e.evaluator.CalculateGameStage();
  EXPECT_DOUBLE_EQ(e.evaluator.endgameWeight, 1.0);
  // More than the starting material: below 0, not clamped.
  Load("qqqqkqqq/pppppppp/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1");
  e.evaluator.CalculateGameStage();
  EXPECT_LT(e.evaluator.endgameWeight, 0.0);
}

TEST_F(Evaluation, StagedScoreRoundsHalvesAwayFromZero) {
  // At equal weights the pairs average to 0.5, -0.5 and 15. Rounding both halves outwards gives a
  // score and its negative the same size, which the mirror tests below rely on.
  e.evaluator.endgameWeight = 0.5;
  EXPECT_EQ(e.evaluator.CalcStagedScore(1, 0), 1);
  EXPECT_EQ(e.evaluator.CalcStagedScore(-1, 0), -1);
  EXPECT_EQ(e.evaluator.CalcStagedScore(10, 20), 15);
}

TEST_F(Evaluation, NoiseIsDrawnAtEveryFullEvaluation) {
  Load("4k3/8/8/8/4P3/8/8/4K3 w - - 0 10");
  noiseDraw = 10;
  const int base = e.evaluator.GetEvaluation();
  for (int draw : {0, 20, 3}) {
    // The draws stand for noise of -10, +10 and -7. That each one shows at once means the noise is
    // not stored with an earlier score of the same position.
    noiseDraw = draw;
    EXPECT_EQ(e.evaluator.GetEvaluation(), base + draw - 10);
  }
  EXPECT_EQ(e.evaluator.GetFastEvaluation(), e.evaluator.GetFastEvaluation());
}

TEST_F(Evaluation, ColourMirrorScoresTheSame) {
  for (const char* fen :
       {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 10",
        "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 b - - 0 12", "8/5pk1/6p1/3R4/8/6P1/r4PK1/8 w - - 0 40",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 30", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}) {
    Load(fen);
    // The score is seen from the side to move. The mirror swaps both the colours and the turn, so
    // the two scores must be equal and not opposite.
    const int score = e.evaluator.GetEvaluation();
    Load(Mirror(fen));
    EXPECT_EQ(e.evaluator.GetEvaluation(), score) << fen << " / " << Mirror(fen);
  }
}

// Term by term: in the colour-mirrored twin each colour scores what the other
// scored in the position, so every term's White-minus-Black turns its sign.
// The twin keeps the position's ply, which the development term reads.
TEST_F(Evaluation, EveryTermScoresTheMirroredTwinWithTheSignTurned) {
  using gorvel::Evaluator;
  struct Term {
    const char* name;
    void (*score)(Evaluator&, int, EvScope&);
  };
  const Term terms[] = {
      {"pawns", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluatePawns(c, s); }},
      {"pawn shield", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluatePawnShield(c, s); }},
      {"rooks", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluateRook(c, s); }},
      {"bishops", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluateBishop(c, s); }},
      {"queens", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluateQueen(c, s); }},
      {"mobility and king attack",
       [](Evaluator& ev, int c, EvScope& s) {
         ev.EvaluateMobility(c, s);
         // The attack on the other king, kept aside, belongs to the term.
         s.mg += 1000 * ev.nrKingBox1Attacks[1 - c];
         s.eg += ev.totalKingBox1Attack[1 - c];
       }},
      {"castling", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluateCastling(c, s); }},
      {"development", [](Evaluator& ev, int c, EvScope& s) { ev.EvaluateDevelopment(c, s); }},
  };
  const char* positions[] = {
      "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
      "r1bq1rk1/pp3ppp/2n1pn2/2bp4/2P5/2N1PN2/PPQ2PPP/R1B1KB1R w KQ - 0 7",
      "r3k2r/ppp2ppp/2n5/3q4/3P4/2N5/PP3PPP/R2QK2R w Kkq - 0 6",
      "2r2rk1/1p1q1ppp/p2p1n2/3Pp3/1P2P3/P4N2/2Q2PPP/2RR2K1 b - - 0 22",
      "6k1/1R3ppp/8/1P6/p7/8/5PPP/6K1 w - - 0 35",
      "1k6/ppp5/8/8/8/8/5PPP/6K1 w - - 0 30",
      "6k1/5ppp/4pN2/8/8/5Q2/5PPP/6K1 b - - 0 30",
      "2kr3r/ppp2p1p/2n3p1/8/3P4/2PB4/P4PPP/R4RK1 w - - 0 18",
  };
  for (const char* fen : positions) {
    SCOPED_TRACE(fen);
    // Filled term by term, White before Black; the second pass walks the same order and counts i
    // along with it.
    std::vector<EvScope> scores;
    Load(fen);
    const int ply = e.board.halfMoveNr;
    e.evaluator.InitPawnEvaluation();
    for (const Term& t : terms) {
      for (const int c : {White, Black}) {
        EvScope s;
        t.score(e.evaluator, c, s);
        scores.push_back(s);
      }
    }
    // The sums of all terms, White minus Black. (The score itself turns a
    // zero into 1 before the side to move's sign, so an even position is
    // not exactly mirrored; ColourMirrorScoresTheSame covers the rest.)
    e.evaluator.GetEvaluation();
    // Copied now, because the evaluation of the twin overwrites both fields.
    const int mg = e.evaluator.mgScore;
    const int eg = e.evaluator.egScore;

    Load(Mirror(fen));
    // In the first position "w ... 3" is ply 4 but its twin's "b ... 3" is ply 5, where
    // development would weigh a little less and the numbers could differ for that reason alone.
    e.board.halfMoveNr = ply;
    e.evaluator.InitPawnEvaluation();
    std::size_t i = 0;
    for (const Term& t : terms) {
      for (const int c : {White, Black}) {
        EvScope s;
        // The twin is asked for the other colour, so White's stored score meets the one Black gets
        // there.
        t.score(e.evaluator, 1 - c, s);
        EXPECT_EQ(s.mg, scores[i].mg) << t.name << (c == White ? ", White" : ", Black");
        EXPECT_EQ(s.eg, scores[i].eg) << t.name << (c == White ? ", White" : ", Black");
        ++i;
      }
    }
    e.evaluator.GetEvaluation();
    EXPECT_EQ(e.evaluator.mgScore, -mg);
    EXPECT_EQ(e.evaluator.egScore, -eg);
  }
}

}  // namespace
}  // namespace gorveltest

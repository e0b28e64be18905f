// Positional table and incremental move scoring.
#include <algorithm>
#include <cctype>

#include "tests/engines/zaz/controlled_zaz.h"

namespace zazeval {
namespace {

using zaz::BISHOP;
using zaz::BLACK;
using zaz::KING;
using zaz::KNIGHT;
using zaz::MOVETYPE;
using zaz::PAWN;
using zaz::QUEEN;
using zaz::ROOK;
using zaz::WHITE;

class Evaluation : public ControlledZaz {
 protected:
  // The state FindMove prepares before it analyses the root.
  void Analyse() {
    z.programColor = z.player;
    z.pawnBits = {};
    z.ply = 1;
    z.CalcPVTable();
  }

  // The generated move with these coordinates (and promotion piece).
  MOVETYPE Move(const std::string& text) {
    z.InitMovGen();
    for (i64 i = 1; i <= z.genCount; ++i) {
      const MOVETYPE& m = z.genList[U(i)];
      if (ZAZ::sq2str(m.fromsquare) + ZAZ::sq2str(m.tosquare) != text.substr(0, 4)) continue;
      if (text.size() == 5 && m.movpiece != 2 + static_cast<i64>(std::string("qrbn").find(text[4]))) continue;
      return m;
    }
    ADD_FAILURE() << "no move " << text;
    return {};
  }
};

TEST_F(Evaluation, InitialPositionIsBalanced) {
  Analyse();
  EXPECT_EQ(z.totalMaterial, 19712);
  EXPECT_EQ(z.materialBalance, 0);
  EXPECT_EQ(z.gamePhase, 45);
  EXPECT_FALSE(z.mating);
  EXPECT_EQ(z.rootValue, 0);
  // Centre pawns gain by advancing; the blocked bishops' squares cost 20.
  EXPECT_GT(z.posValue[WHITE][PAWN][U(Sq("e4"))], z.posValue[WHITE][PAWN][U(Sq("e2"))]);
  EXPECT_LT(z.posValue[WHITE][BISHOP][U(Sq("d3"))], z.posValue[WHITE][BISHOP][U(Sq("c4"))]);
}

// Mirroring the board top to bottom and swapping the colours must give the
// side to move the same value: every colour-relative table is read the
// right way round.
std::string Mirror(const std::string& fen) {
  std::string placement = fen.substr(0, fen.find(' '));
  std::vector<std::string> ranks;
  for (std::size_t start = 0;;) {
    const std::size_t slash = placement.find('/', start);
    ranks.push_back(placement.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::reverse(ranks.begin(), ranks.end());
  std::string out;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    for (char c : ranks[i]) {
      const unsigned char u = static_cast<unsigned char>(c);
      out += std::isalpha(u) ? static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u)) : c;
    }
    if (i + 1 < ranks.size()) out += '/';
  }
  const char side = fen[fen.find(' ') + 1];
  return out + (side == 'w' ? " b - - 0 1" : " w - - 0 1");
}

TEST_F(Evaluation, MirroredPositionsHaveTheSameValue) {
  for (const char* fen : {
           "r1bqkb1r/pp3ppp/2n1pn2/2pp4/3P4/2P1PN2/PP1N1PPP/R1BQKB1R w - - 0 1",
           "2r3k1/pp3ppp/4p3/3pP3/1P1P4/P4N2/5PPP/2R3K1 b - - 0 1",
           "8/5pk1/6p1/3P4/1p6/1P3PK1/8/8 w - - 0 1",
           "4k3/8/8/2p5/8/8/PP6/4K3 w - - 0 1",
       }) {
    Fen(fen);
    Analyse();
    const i64 value = z.rootValue;
    const i64 material = z.totalMaterial;
    Fen(Mirror(fen));
    Analyse();
    EXPECT_EQ(z.rootValue, value) << fen;
    EXPECT_EQ(z.totalMaterial, material) << fen;
  }
}

TEST_F(Evaluation, KingAndRookAgainstKingSwitchesToMatingTables) {
  Fen("8/8/8/3k4/8/8/8/R3K3 w - - 0 1");
  Analyse();
  ASSERT_TRUE(z.mating);
  EXPECT_EQ(z.gamePhase, 0);
  // The lone king is pushed from the centre to the edge and the corner.
  EXPECT_EQ(z.posValue[BLACK][KING][U(Sq("e4"))], 128);
  EXPECT_EQ(z.posValue[BLACK][KING][U(Sq("a8"))], 128 - 48 - 36 - 16);
  // The stronger king is drawn towards it.
  EXPECT_EQ(z.posValue[WHITE][KING][U(Sq("e4"))], 128 - 4 * 2);
  EXPECT_EQ(z.posValue[WHITE][KING][U(Sq("a1"))], 128 - 4 * 7 - 16);
  // Pieces carry no positional value there.
  EXPECT_EQ(z.posValue[WHITE][ROOK][U(Sq("d4"))], 0);
}

TEST_F(Evaluation, EndgameWithoutMatingCentralisesKings) {
  Fen("4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1");
  Analyse();
  ASSERT_FALSE(z.mating);
  ASSERT_EQ(z.gamePhase, 0);
  EXPECT_EQ(z.posValue[WHITE][KING][U(Sq("e4"))], 0);
  EXPECT_EQ(z.posValue[WHITE][KING][U(Sq("a1"))], -12);
  EXPECT_EQ(z.posValue[BLACK][KING][U(Sq("h8"))], -12);
}

TEST_F(Evaluation, EnPassantScoresThePawnOnItsRealSquare) {
  Fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  Analyse();
  const MOVETYPE ep = Move("e5d6");
  ASSERT_TRUE(ep.special);
  const i64 base = z.StatEvalu(ep);
  // Only the value of the taken pawn's own square d5 counts, not d6's.
  z.posValue[BLACK][PAWN][U(Sq("d5"))] += 1000;
  z.posValue[BLACK][PAWN][U(Sq("d6"))] += 5000;
  EXPECT_EQ(z.StatEvalu(ep), base + 1000);
}

TEST_F(Evaluation, PromotionPawnChangeIsMeasuredAgainstThePreviousPly) {
  // Doubled isolated b-pawns cost 68; after the promotion one isolated
  // pawn is left, costing 20.
  Fen("4k3/1P6/8/8/8/8/1P6/4K3 w - - 0 1");
  Analyse();
  ASSERT_EQ(z.pawnstrval(0, WHITE), -68);
  const MOVETYPE promotion = Move("b7b8q");
  const i64 expected = z.PiecePosVal(QUEEN, WHITE, Sq("b8")) - z.PiecePosVal(PAWN, WHITE, Sq("b7")) + 48;
  EXPECT_EQ(z.StatEvalu(promotion), expected);
  // Stale bits at the current ply do not matter.
  z.pawnBits[WHITE][1] = {0xff, 0xff};
  EXPECT_EQ(z.StatEvalu(promotion), expected);
  EXPECT_EQ(z.StatEvalu(Move("b7b8n")) - z.StatEvalu(promotion),
            z.PiecePosVal(KNIGHT, WHITE, Sq("b8")) - z.PiecePosVal(QUEEN, WHITE, Sq("b8")));
}

TEST_F(Evaluation, PawnCapturesTrackFilesOfBothSides) {
  // exd5: White's isolated pawn moves from the e- to the d-file (no
  // change); Black loses its isolated pawn and with it a penalty of 20,
  // which counts against White.
  Fen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  Analyse();
  const MOVETYPE capture = Move("e4d5");
  const i64 positional = z.PiecePosVal(PAWN, BLACK, Sq("d5")) + z.PiecePosVal(PAWN, WHITE, Sq("d5")) -
                         z.PiecePosVal(PAWN, WHITE, Sq("e4"));
  EXPECT_EQ(z.StatEvalu(capture), positional - 20);
  EXPECT_EQ(z.pawnBits[WHITE][1].one, 1 << 3);
  EXPECT_EQ(z.pawnBits[BLACK][1].one, 0);
}

TEST_F(Evaluation, SideBehindIsDiscouragedFromExchangingPieces) {
  Fen("4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1");
  Analyse();
  const MOVETYPE capture = Move("d1d5");
  z.mainValue = 0;
  const i64 neutral = z.StatEvalu(capture);
  struct Case {
    i64 programColor;
    i64 mainValue;
    i64 change;
  };
  for (const Case& c : {Case{WHITE, -300, -32}, Case{WHITE, 300, 0}, Case{BLACK, 300, -32}, Case{BLACK, -300, 0},
                        Case{WHITE, -255, 0}}) {
    z.programColor = c.programColor;
    z.mainValue = c.mainValue;
    EXPECT_EQ(z.StatEvalu(capture) - neutral, c.change) << c.programColor << " " << c.mainValue;
  }
}

}  // namespace
}  // namespace zazeval

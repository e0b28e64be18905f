// Game-end rules, status texts, move notation and the move parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/rules/repetition_cases.h"
#include "tests/engines/zaz/zaz_test_util.h"

namespace {

using zaz::i64;
using zaztest::Play;

TEST(ZazComment, ReportsMateStalemateAndCheck) {
  struct Case {
    const char* fen;
    std::vector<const char*> moves;
    const char* text;
  };
  // The cases also fix which text wins when several apply. In the last one king and bishop face a
  // bare king, which cannot be mated either, yet the stalemate is what gets reported.
  const Case cases[] = {
      {"", {"f2f3", "e7e5", "g2g4", "d8h4"}, "CheckMate! 0-1"},
      {"", {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"}, "CheckMate! 1-0"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, "StaleMate! 1/2-1/2"},
      {"", {"e2e4", "f7f6", "d1h5"}, "Check!"},
      {"", {"e2e4"}, ""},
      // Neither side can mate: the game is over, in check or after 100 quiet half-moves too.
      {"4k3/8/8/8/8/8/4r3/4K1N1 w - - 0 1", {"e1e2"}, "Dead position 1/2-1/2"},
      {"4k3/8/8/8/8/8/8/3BK3 w - - 0 1", {"d1a4"}, "Dead position 1/2-1/2"},
      {"8/8/4k3/8/8/3K4/8/8 w - - 100 80", {}, "Dead position 1/2-1/2"},
      {"k7/2K5/8/2B5/8/8/8/8 w - - 0 1", {"c5b6"}, "StaleMate! 1/2-1/2"},
  };
  for (const Case& c : cases) {
    zaz::ZAZ z;
    // An empty FEN stands for the initial position that a new object already holds.
    if (*c.fen != '\0') zaztest::SetUp(z, c.fen);
    for (const char* m : c.moves) ASSERT_NE(z.DoMoveByStr(m), "") << m;
    // Comment has to look for replies to tell mate from check, so the snapshots before and after
    // make sure that asking for the text leaves the game untouched.
    const auto before = zaztest::Take(z);
    EXPECT_EQ(z.Comment(), c.text);
    EXPECT_TRUE(zaztest::SameState(before, zaztest::Take(z)));
  }
}

TEST(ZazComment, MateAnnouncementAndResignationFollowTheLastSearchValue) {
  struct Case {
    i64 mainValue;
    i64 programColor;
    const char* text;
  };
  // After 1.e4 Black is to move; the engine made the last move when it plays White.
  const Case cases[] = {
      {31616, zaz::WHITE, "Mate in 1 move!"},
      {31360, zaz::WHITE, "Mate in 2 moves!"},
      {31872, zaz::WHITE, ""},
      {-3000, zaz::WHITE, "White resigns"},
      {-3000, zaz::BLACK, ""},
      {-2176, zaz::WHITE, ""},
      {-25500, zaz::WHITE, ""},
  };
  for (const Case& c : cases) {
    zaz::ZAZ z;
    Play(z, {"e2e4"});
    // No search runs in this test. The value and the engine's colour are set by hand after the
    // move, and Comment reads them as if a search had just ended.
    z.mainValue = c.mainValue;
    z.programColor = c.programColor;
    EXPECT_EQ(z.Comment(), c.text) << c.mainValue;
  }
}

TEST(ZazComment, FiftyMoveRuleAtOneHundredReversibleHalfMoves) {
  zaz::ZAZ z;
  // The clock of the set-up is carried on: 97 plus two quiet moves is 99, still without a text,
  // and the next knight move makes 100.
  zaztest::SetUp(z, "4k3/8/8/8/8/8/8/R3K1N1 w Q - 97 60");
  Play(z, {"g1f3", "e8d7"});
  EXPECT_EQ(z.FiftyMoveCnt(), 99);
  EXPECT_EQ(z.Comment(), "");
  Play(z, {"f3g5"});
  EXPECT_EQ(z.FiftyMoveCnt(), 100);
  EXPECT_EQ(z.Comment(), "50 Move rule");
  // Check comes first.
  Play(z, {"d7e7", "a1a7"});
  // The count has gone past 100 by now, and the rook on a7 attacks the king on e7 along the open
  // rank.
  EXPECT_EQ(z.Comment(), "Check!");
  // Castling is not reversible.
  zaztest::SetUp(z, "4k3/8/8/8/8/8/8/R3K1N1 w Q - 99 60");
  Play(z, {"e1c1"});
  EXPECT_EQ(z.FiftyMoveCnt(), 0);
}

// A capture restarts the count even when it ends a run of quiet piece
// moves; otherwise the draw would be called early.
TEST(ZazComment, ACaptureAfterQuietMovesRestartsTheFiftyMoveCount) {
  struct Case {
    const char* fen;
    i64 beforeCapture;
    const char* fenClock;
  };
  // Three quiet knight moves give 3 from the initial position and 96 + 3 = 99 from the set-up. If
  // the capture counted as quiet, the second case would reach 100 and report the draw. The
  // full-move number is 3 because Black has completed two moves.
  const Case cases[] = {
      {"", 3, " 0 3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 96 1", 99, " 0 3"},
  };
  for (const Case& c : cases) {
    zaz::ZAZ z;
    if (*c.fen != '\0') zaztest::SetUp(z, c.fen);
    Play(z, {"g1f3", "b8c6", "f3e5"});
    EXPECT_EQ(z.FiftyMoveCnt(), c.beforeCapture) << c.fen;
    Play(z, {"c6e5"});
    EXPECT_EQ(z.FiftyMoveCnt(), 0) << c.fen;
    const std::string fen = z.GetFen();
    // Four characters cover the half-move clock and the move number only while both have a single
    // digit.
    EXPECT_EQ(fen.substr(fen.size() - 4), c.fenClock) << fen;
    EXPECT_EQ(z.Comment(), "") << c.fen;
  }
}

TEST(ZazRepetition, KnightShufflesCountOccurrences) {
  // From the initial position and from a set-up with a running clock: the
  // history below a set-up never completes a repetition.
  for (const char* fen : {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 12 7"}) {
    zaz::ZAZ z;
    if (*fen != '\0') zaztest::SetUp(z, fen);
    // The current position counts as its own first occurrence, so the result starts at 1 and not
    // at 0.
    EXPECT_EQ(z.Repetition(false), 1);
    Play(z, {"g1f3", "g8f6", "f3g1"});
    EXPECT_EQ(z.Repetition(false), 1);
    Play(z, {"f6g8"});
    EXPECT_EQ(z.Repetition(false), 2);
    // With true the result is still 2 at the third occurrence below, where false gives 3. A
    // threefold repetition can therefore be told only from the false form.
    EXPECT_EQ(z.Repetition(true), 2);
    Play(z, {"g1f3"});
    EXPECT_EQ(z.Repetition(false), 2);
    EXPECT_EQ(z.Repetition(true), 2);
    EXPECT_EQ(z.Comment(), "");
    Play(z, {"g8f6", "f3g1", "f6g8"});
    EXPECT_EQ(z.Repetition(false), 3);
    EXPECT_EQ(z.Repetition(true), 2);
    EXPECT_EQ(z.Comment(), "3 fold Repetition");
  }
}

// The same position: the same side to move, the same pieces on the same
// squares, the same castling rights and the same legal en-passant capture.
TEST(ZazRepetition, ComparesPositionsByTheRules) {
  for (const rules_test::RepetitionCase& c : rules_test::RepetitionCases()) {
    SCOPED_TRACE(c.what);
    zaz::ZAZ z;
    if (*c.fen != '\0') zaztest::SetUp(z, c.fen);
    for (const char* m : c.moves) ASSERT_NE(z.DoMoveByStr(m), "") << m;
    const auto before = zaztest::Take(z);
    EXPECT_EQ(z.Repetition(false), c.count);
    // Any count below three expects an empty text, so the shared cases must not end in check, mate
    // or another reported state.
    EXPECT_EQ(z.Comment(), c.count >= 3 ? "3 fold Repetition" : "");
    EXPECT_TRUE(zaztest::SameState(before, zaztest::Take(z)));
  }
}

TEST(ZazRepetition, DifferentRoutesAndIrreversibleMoves) {
  zaz::ZAZ z;
  // The same position reached by another knight route still counts.
  Play(z, {"g1f3", "g8f6", "f3g5", "f6g4", "g5f3", "g4f6", "f3g1", "f6g8"});
  // The initial position stands at the start and again after the eighth half-move, which makes two
  // occurrences.
  EXPECT_EQ(z.Repetition(false), 2);
  // Same pieces, other squares: no repetition.
  zaz::ZAZ y;
  Play(y, {"b1c3", "b8c6", "g1f3", "g8f6", "c3b1", "c6b8", "f3g1"});
  // White's knights are all home again, but Black's king's knight is still on f6, and this
  // arrangement with Black to move has not occurred before.
  EXPECT_EQ(y.Repetition(false), 1);
  // A pawn move cuts the history.
  zaz::ZAZ x;
  Play(x, {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8"});
  // The two occurrences are the position after e7e5 and the one after the four knight moves that
  // follow. The shuffle before e2e4 adds nothing.
  EXPECT_EQ(x.Repetition(false), 2);
}

TEST(ZazNotation, MoveStrForEveryKindOfMove) {
  struct Case {
    const char* fen;
    const char* move;
    const char* text;
  };
  // Both en-passant cases expect an "x" although the target square is empty, so the capture cannot
  // be read from that square alone. The queen on a8 gives check along the rank, yet the text
  // carries no check sign.
  const Case cases[] = {
      {"", "e2e4", "e2-e4"},
      {"", "g1f3", "Ng1-f3"},
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "e5d6", "e5xd6"},
      {"rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2", "e4d3", "e4xd3"},
      {"rnbqkbnr/ppp1pppp/8/7Q/3p4/8/PPPP1PPP/RNB1KBNR w KQkq - 0 3", "h5d5", "Qh5-d5"},
      {"rnbqkbnr/ppp1pppp/8/3p3Q/8/8/PPPP1PPP/RNB1KBNR w KQkq - 0 3", "h5d5", "Qh5xd5"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", "a7-a8=Q"},
      {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", "a7xb8=N"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
  };
  for (const Case& c : cases) {
    zaz::ZAZ z;
    if (*c.fen != '\0') zaztest::SetUp(z, c.fen);
    EXPECT_EQ(z.DoMoveByStr(c.move), c.text) << c.move;
  }
  zaz::ZAZ z;
  // The empty move has no squares to print and yields a question mark instead of a move text.
  EXPECT_EQ(z.MoveStr(zaz::ZAZ::emptyMove), "?");
}

TEST(ZazNotation, DoMoveByStrChoosesThePromotionPiece) {
  struct Case {
    const char* text;
    i64 piece;
  };
  // Without a letter the pawn becomes a queen, so "e7e8" and "e7e8q" play the same move.
  for (const Case c : {Case{"e7e8", zaz::QUEEN}, Case{"e7e8q", zaz::QUEEN}, Case{"e7e8r", zaz::ROOK},
                       Case{"e7e8b", zaz::BISHOP}, Case{"e7e8n", zaz::KNIGHT}}) {
    zaz::ZAZ z;
    zaztest::SetUp(z, "k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_NE(z.DoMoveByStr(c.text), "") << c.text;
    // A square's index is 16 times the rank plus the file, both from 0, so e8 is 7 * 16 + 4 =
    // 0x74.
    EXPECT_EQ(z.board[0x74].piece, c.piece) << c.text;
  }
}

// Text that names no generated move plays nothing.
TEST(ZazNotation, BadTextPlaysNoMove) {
  // The list mixes text that is too short or too long, characters just outside a to h and 1 to 8,
  // capitals, and well-formed moves that cannot be played. The literal with \xff is split in two
  // because the escape would otherwise take in the digit 4 as well.
  const char* texts[] = {"",
                         "e",
                         "e2",
                         "e2e",
                         "e2e5",
                         "i2i4",
                         "e9e4",
                         "e0e4",
                         "`2e4",
                         "E2E4",
                         "e2e4x",
                         "e2e4q",
                         "e7e8",
                         "22e4",
                         "e2\xff"
                         "4",
                         " e2e4"};
  for (const char* t : texts) {
    zaz::ZAZ z;
    const auto before = zaztest::Take(z);
    EXPECT_EQ(z.DoMoveByStr(t), "") << '"' << t << '"';
    EXPECT_TRUE(zaztest::SameState(before, zaztest::Take(z))) << t;
  }
  zaz::ZAZ z;
  zaztest::SetUp(z, "k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
  // King and pawn are not promotion pieces, so these letters refuse the move and do not fall back
  // to a queen. The pawn must still stand on e7, index 0x64.
  EXPECT_EQ(z.DoMoveByStr("e7e8k"), "");
  EXPECT_EQ(z.DoMoveByStr("e7e8p"), "");
  EXPECT_EQ(z.board[0x64].piece, zaz::PAWN);
}

TEST(ZazNotation, SquareTextsRoundTripAndRejectOffBoardText) {
  // Ranks lie 16 apart but use only 8 indices, so the loop also meets the gaps, such as 8 to 15,
  // where the text must be empty. The last index, 119, is 7 * 16 + 7, the square h8.
  for (i64 x = 0; x < 120; ++x) {
    if (!zaz::OnBoard(x)) {
      EXPECT_EQ(zaz::ZAZ::sq2str(x), "") << x;
      continue;
    }
    EXPECT_EQ(zaz::ZAZ::sqByAt(zaz::ZAZ::sq2str(x)), x);
  }
  EXPECT_EQ(zaz::ZAZ::sq2str(0), "a1");
  EXPECT_EQ(zaz::ZAZ::sq2str(119), "h8");
  for (const char* t : {"", "a", "i1", "a9", "a0", "`1", "A1", "h", "1a"}) EXPECT_LT(zaz::ZAZ::sqByAt(t), 0) << t;
  // Only the first two characters are read and the rest is ignored: e4 is 3 * 16 + 4 = 0x34.
  EXPECT_EQ(zaz::ZAZ::sqByAt("e4xyz"), 0x34);
}

}  // namespace

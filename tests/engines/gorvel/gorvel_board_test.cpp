// Engine 3's board: set-up, the primitive edits, the state stack, making
// and taking back moves, draws and the move lookup.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/engines/gorvel/gorvel_test_util.h"

namespace {

using gorvel::Black;
using gorvel::Move;
using gorvel::White;
using gorveltest::Sq;

// Checks the board by driving it through its own edits and moves and reading its fields back. Each
// test starts with a fresh engine whose board is reached through a reference, while the board's
// messages land in a list the tests can compare. Most tests follow one pattern: take a snapshot,
// make a move, look at the fields it should have changed, take the move back and compare with the
// snapshot. Moves must be taken back in reverse order, and also after MakeMove has returned false,
// because the move then still stands on the board.
class GorvelBoard : public testing::Test {
 protected:
  GorvelBoard() {
    b.logPrint = [this](const std::string& line) { log.push_back(line); };
  }
  std::unique_ptr<gorvel::Engine> pb = std::make_unique<gorvel::Engine>();
  // Refers into the object pb owns, so pb has to be declared first: members are initialised in the
  // order of their declaration.
  gorvel::Board& b = pb->board;
  std::vector<std::string> log;
};

// No position is loaded here: a newly built engine already holds the starting position, with one
// entry on its state stack before any move.
TEST_F(GorvelBoard, StartPosition) {
  EXPECT_EQ(b.totalPieces[White], 16);
  EXPECT_EQ(b.totalPieces[Black], 16);
  EXPECT_EQ(b.material[White], b.material[Black]);
  EXPECT_EQ(b.pstScore[White], b.pstScore[Black]);
  EXPECT_EQ(b.colorToMove, White);
  EXPECT_EQ(b.canCastleShort, (std::array<bool, 2>{true, true}));
  EXPECT_EQ(b.canCastleLong, (std::array<bool, 2>{true, true}));
  EXPECT_EQ(b.epSquare, -1);
  EXPECT_EQ(b.halfMoveNr, 0);
  EXPECT_EQ(b.KingSquare(White), Sq("e1"));
  EXPECT_EQ(b.KingSquare(Black), Sq("e8"));
  EXPECT_EQ(b.stateStack.size(), 1u);
  EXPECT_TRUE(gorveltest::Consistent(b));
}

TEST_F(GorvelBoard, RemovingFromTheMiddleOfAListMovesTheLastEntryIn) {
  // White pawns are listed a2 .. h2.
  ASSERT_EQ(b.pieceList[White][gorvel::Pawn][2], Sq("c2"));
  // c2 has index 2 and h2 the last index, 7. Removal copies h2 into slot 2, sets slot 7 to -1 and
  // lowers the count to 7, so the list stays without gaps.
  b.RemovePieceFromBoard(Sq("c2"));
  EXPECT_EQ(b.pieceList[White][gorvel::Pawn][2], Sq("h2"));
  // The square keeps its piece's index in the list, so this has to follow when the entry moves, or
  // a later removal from h2 would clear the wrong slot.
  EXPECT_EQ(b.squareContent[Sq("h2")].listIndex, 2);
  EXPECT_EQ(b.pieceList[White][gorvel::Pawn][7], -1);
  EXPECT_EQ(b.pieceCount[White][gorvel::Pawn], 7);
  EXPECT_TRUE(gorveltest::Consistent(b));
  b.AddNewPieceToBoard(White, gorvel::Pawn, Sq("c2"));
  // The pawn is appended at the end and does not return to slot 2, so the order of a list depends
  // on the edits made before.
  EXPECT_EQ(b.pieceList[White][gorvel::Pawn][7], Sq("c2"));
  EXPECT_TRUE(gorveltest::Consistent(b));
  // An occupied square refuses the new piece with a message and leaves the pawn, the lists and the
  // counts as they were.
  b.AddNewPieceToBoard(White, gorvel::Queen, Sq("c2"));
  EXPECT_EQ(log, std::vector<std::string>{"Square is not empty"});
  EXPECT_TRUE(gorveltest::Consistent(b));
}

TEST_F(GorvelBoard, StateStackRestoresTheIrreversibleFields) {
  const auto before = gorveltest::Take(b);
  b.StoreBoardState();
  // The fields are written directly, without a move, so only the stored state can bring them back.
  b.epSquare = 20;
  b.fiftyMoveNr = 7;
  b.canCastleLong[Black] = false;
  b.hasCastled[White] = true;
  b.lastPawnMovePly = 3;
  b.RestoreBoardState();
  EXPECT_EQ(gorveltest::Take(b), before);
}

TEST_F(GorvelBoard, DrawnByMaterial) {
  struct Case {
    const char* fen;
    bool drawn;
  };
  // Knights alone never suffice here, even two on each side, but a bishop with a knight does.
  // Bishops count by the colour of their squares: g2, f1 and f7 are all light, so that is a draw,
  // while a bishop on e7 stands on a dark square and the game goes on.
  const Case cases[] = {
      {"8/8/8/4k3/8/8/8/4K3 w - - 0 1", true},
      {"8/8/8/4k3/8/8/8/4KN2 w - - 0 1", true},
      {"8/8/8/4k3/8/8/8/3NKN2 w - - 0 1", true},
      {"8/8/8/4k3/8/8/8/3BKN2 w - - 0 1", false},
      {"8/8/8/4k3/8/8/8/3BK3 b - - 0 1", true},
      {"8/8/8/3bk3/8/8/8/3BK3 w - - 0 1", true},
      {"8/8/8/3bk3/8/8/8/2BBK3 w - - 0 1", false},
      {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", false},
      {"8/8/8/4k3/8/8/8/3RK3 w - - 0 1", false},
      {"8/8/8/2nnk3/8/8/8/3NKN2 w - - 0 1", true},
      // Bishops all on squares of one colour, however many.
      {"8/8/8/4k3/8/8/6B1/4KB2 w - - 0 1", true},
      {"8/5b2/8/4k3/8/8/6B1/4KB2 w - - 0 1", true},
      {"8/4b3/8/4k3/8/8/6B1/4KB2 w - - 0 1", false},
  };
  for (const Case& c : cases) {
    gorveltest::SetUp(b, c.fen);
    EXPECT_EQ(b.IsDrawnByMaterial(), c.drawn) << c.fen;
  }
}

TEST_F(GorvelBoard, ZugzwangWhenOnlyKingAndPawnsAreLeft) {
  gorveltest::SetUp(b, "8/8/8/4k3/8/8/4P3/4K2N b - - 0 1");
  // The answer is for the side to move: Black has a bare king, while White, asked after the
  // toggle, still has a knight.
  EXPECT_TRUE(b.HasZugZwang());
  b.ToggleMoveColor();
  EXPECT_FALSE(b.HasZugZwang());
}

TEST_F(GorvelBoard, DoubleStepOpensEnPassantForOneMove) {
  const Move e2e4 = b.FindMoveOnBoard("e2e4");
  EXPECT_EQ(e2e4.moveType, gorvel::PawnDoubleStep);
  ASSERT_TRUE(b.MakeMove(e2e4));
  // The field holds the square the pawn passed over, not e4 where it stands. Any next move clears
  // it, so taking that move back has to fetch it from the state stack.
  EXPECT_EQ(b.epSquare, Sq("e3"));
  const Move g8f6 = b.FindMoveOnBoard("g8f6");
  ASSERT_TRUE(b.MakeMove(g8f6));
  EXPECT_EQ(b.epSquare, -1);
  b.UnMakeMove(g8f6);
  EXPECT_EQ(b.epSquare, Sq("e3"));
}

TEST_F(GorvelBoard, EnPassantCaptureAndItsTakeBack) {
  gorveltest::Play(b, {"e2e4", "a7a6", "e4e5", "d7d5"});
  const auto before = gorveltest::Take(b);
  const Move ep = b.FindMoveOnBoard("e5d6");
  EXPECT_EQ(ep.moveType, gorvel::EnPassant);
  EXPECT_EQ(ep.captureInfo, gorvel::EnPassantCapture);
  ASSERT_TRUE(b.MakeMove(ep));
  EXPECT_EQ(b.squareContent[Sq("d5")].pieceType, -1);
  // The captured pawn stands beside the target square: the capturer lands on d6 and d5 is emptied.
  // The take-back must therefore put the pawn on d5.
  EXPECT_EQ(b.capturedSquare, Sq("d5"));
  EXPECT_EQ(b.fiftyMoveNr, 0);
  b.UnMakeMove(ep);
  EXPECT_EQ(gorveltest::Take(b), before);
}

TEST_F(GorvelBoard, CornerRookCaptureClearsTheOwnersRight) {
  gorveltest::SetUp(b, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  const Move take = b.FindMoveOnBoard("h1h8");
  ASSERT_TRUE(b.MakeMove(take));
  // One move ends two rights: Black's short one because its rook was taken on h8, White's because
  // the capturing rook came from h1.
  EXPECT_FALSE(b.canCastleShort[Black]);
  EXPECT_TRUE(b.canCastleLong[Black]);
  EXPECT_FALSE(b.canCastleShort[White]);  // the rook left h1
  EXPECT_TRUE(b.canCastleLong[White]);
  b.UnMakeMove(take);
  EXPECT_TRUE(b.canCastleShort[Black]);
  EXPECT_TRUE(b.canCastleShort[White]);
}

TEST_F(GorvelBoard, CastlingLegalityLooksAtTheKingsPath) {
  struct Case {
    const char* fen;
    const char* move;
    bool legal;
  };
  // The king's start, crossing and target squares must be free of attack. A rook on b8 hits only
  // b1, which the rook crosses and the king does not, so e1c1 stays legal.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
      {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},   // f1 attacked
      {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},  // g1 attacked
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},   // only b1 attacked
      {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},   // d1 attacked
      {"4k3/8/8/8/8/8/8/R3K1rR w KQ - 0 1", "e1c1", false},   // in check
      {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", "e8g8", false},  // g8 attacked
      {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", "e8c8", true},
  };
  for (const Case& c : cases) {
    gorveltest::SetUp(b, c.fen);
    const auto before = gorveltest::Take(b);
    const Move m = b.FindMoveOnBoard(c.move);
    // The lookup finds castling even when it is illegal, out of check for example; only MakeMove
    // decides on legality.
    ASSERT_NE(m.moveType, gorvel::NoMoveKind) << c.fen << " " << c.move;
    EXPECT_EQ(b.MakeMove(m), c.legal) << c.fen << " " << c.move;
    // The turn has passed by now, so enemyColor is the side that castled. The flag is set for
    // illegal castling too, since the move stays made until UnMakeMove.
    EXPECT_TRUE(b.hasCastled[b.enemyColor]);
    EXPECT_TRUE(gorveltest::Consistent(b));
    b.UnMakeMove(m);
    EXPECT_EQ(gorveltest::Take(b), before) << c.fen;
  }
}

TEST_F(GorvelBoard, AMoveIntoCheckIsIllegalAndStaysMade) {
  gorveltest::SetUp(b, "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
  const Move pinned = b.FindMoveOnBoard("e2d3");
  // The bishop on e2 shields the king on e1 from the rook on e7, and d3 opens the file. False
  // reports this, but the bishop is on d3 and Black is to move until the caller takes the move
  // back.
  EXPECT_FALSE(b.MakeMove(pinned));
  EXPECT_EQ(b.squareContent[Sq("d3")].pieceType, gorvel::Bishop);
  EXPECT_EQ(b.colorToMove, Black);
  b.UnMakeMove(pinned);
  EXPECT_EQ(b.squareContent[Sq("e2")].pieceType, gorvel::Bishop);
  EXPECT_FALSE(b.IsInCheck());
}

TEST_F(GorvelBoard, PromotionsAndTheirTakeBack) {
  gorveltest::SetUp(b, "3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1");
  const auto before = gorveltest::Take(b);
  // Four characters mean a queen; a fifth picks the piece, in either case of letter.
  EXPECT_EQ(b.FindMoveOnBoard("e7e8").moveType, gorvel::PromoteQueen);
  EXPECT_EQ(b.FindMoveOnBoard("e7e8n").moveType, gorvel::PromoteKnight);
  EXPECT_EQ(b.FindMoveOnBoard("e7e8R").moveType, gorvel::PromoteQueen + 1);
  const Move takeRook = b.FindMoveOnBoard("e7d8b");
  // The capture code is the captured type plus eight times the capturing type, and the capturer
  // counts as a pawn although it becomes a bishop.
  EXPECT_EQ(takeRook.captureInfo, gorvel::Rook + 8 * gorvel::Pawn);
  ASSERT_TRUE(b.MakeMove(takeRook));
  EXPECT_EQ(b.squareContent[Sq("d8")].pieceType, gorvel::Bishop);
  EXPECT_EQ(b.pieceCount[White][gorvel::Pawn], 0);
  EXPECT_TRUE(gorveltest::Consistent(b));
  b.UnMakeMove(takeRook);
  EXPECT_EQ(gorveltest::Take(b), before);
}

TEST_F(GorvelBoard, MoveLookupRefusesWhatIsNotGenerated) {
  for (const char* text : {"e2e5", "e1e2", "e7e8", "", "e2", "i2i4", "e2e4x"}) {
    EXPECT_EQ(b.FindMoveOnBoard(text), gorvel::MoveDo::NoMove) << text;
  }
  // Only the last text gets as far as its fifth character, read as a promotion piece, and logs a
  // message. It is refused although e2e4 itself can be played. The other texts fail silently.
  EXPECT_EQ(log, std::vector<std::string>{"invalid PieceChar : x"});
}

TEST_F(GorvelBoard, UnknownKindsOnlyPassTheTurn) {
  const auto before = gorveltest::Take(b);
  const Move bogus{0, 0, 10, gorvel::NoCapture, 0};
  for (const Move& m : {bogus, gorvel::MoveDo::NoMove}) {
    b.MakeMove(m);
    EXPECT_EQ(b.colorToMove, Black);
    EXPECT_EQ(b.allPieces, before.allPieces);
    b.UnMakeMove(m);
    EXPECT_EQ(gorveltest::Take(b), before);
  }
  // Two moves, each reported once when made and once when taken back.
  EXPECT_EQ(log.size(), 4u);
  for (const auto& line : log) EXPECT_EQ(line, "Invalid special move nr");
  const Move null = gorvel::MoveDo::NullMove;
  EXPECT_TRUE(b.MakeMove(null));
  EXPECT_EQ(b.colorToMove, Black);
  b.UnMakeMove(null);
  EXPECT_EQ(gorveltest::Take(b), before);
}

TEST_F(GorvelBoard, PracticalDraws) {
  // Knights out and back twice: the last move repeats an earlier one.
  gorveltest::Play(b, {"e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"});
  EXPECT_FALSE(b.IsPracticallyDrawn());  // ten moves: too few to look
  gorveltest::Play(b, {"g1f3"});
  // The eleventh move, g1f3, matches the third and the seventh with no pawn move or capture in
  // between.
  EXPECT_TRUE(b.IsPracticallyDrawn());
  gorveltest::Play(b, {"d7d6"});
  // A pawn move cannot be undone in play, so the position is new.
  EXPECT_FALSE(b.IsPracticallyDrawn());

  gorveltest::SetUp(b, "4k3/8/8/8/8/8/4P3/4K3 w - - 99 80");
  EXPECT_FALSE(b.IsPracticallyDrawn());
  // The king move raises the counter from 99 to 100, where the draw begins.
  gorveltest::Play(b, {"e1d1"});
  EXPECT_TRUE(b.IsPracticallyDrawn());
  gorveltest::SetUp(b, "4k3/8/8/8/8/8/8/4KN2 w - - 0 1");
  EXPECT_TRUE(b.IsPracticallyDrawn());
}

// The repetition test counts from the last plain pawn move; a set-up with a
// later move number must not shift where it looks.
TEST_F(GorvelBoard, RepetitionAfterASetUpAtAnyMoveNumber) {
  // The only pawn move is the first, e2e3. The eleventh move equals the third and the seventh, so
  // the answer must turn at the same point for each move number.
  for (const char* moveNumber : {"1", "2", "40"}) {
    gorveltest::SetUp(b, std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 ") + moveNumber);
    gorveltest::Play(b, {"e2e3", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6"});
    EXPECT_FALSE(b.IsPracticallyDrawn()) << moveNumber;
    gorveltest::Play(b, {"g1f3"});
    EXPECT_TRUE(b.IsPracticallyDrawn()) << moveNumber;
  }
}

// Before any pawn move or capture the look-back reaches the game's very
// first move: a game that plays it again has come back to a position it had.
TEST_F(GorvelBoard, RepeatingTheFirstMoveBeforeAnyPawnMoveIsARepetition) {
  // Only the last move, g1f3, equals an earlier one: the first.
  const std::vector<const char*> moves = {"g1f3", "b8c6", "b1c3", "g8f6", "a1b1", "a8b8",
                                          "b1a1", "b8a8", "f3g1", "f6g8", "g1f3"};
  // The last set-up begins with a half-move clock of 12, so after eleven moves the clock reads 23,
  // more than the moves played. Counting back by the clock alone would run past the first move.
  for (const char* fen : {gorvel::kStartFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 30",
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 12 30"}) {
    gorveltest::SetUp(b, fen);
    gorveltest::Play(b, {moves.begin(), moves.end() - 1});
    EXPECT_FALSE(b.IsPracticallyDrawn()) << fen;
    gorveltest::Play(b, {moves.back()});
    EXPECT_TRUE(b.IsPracticallyDrawn()) << fen;
  }
}

// A double step, a capture or a promotion since the earlier move means the
// position cannot have come back, however equal the last move looks.
TEST_F(GorvelBoard, NoRepetitionAcrossAnIrreversibleMove) {
  struct Line {
    const char* fen;
    std::vector<const char*> moves;
  };
  // Each line has eleven moves, and its last equals an earlier one from before the double step at
  // move 6, the capture at move 7 or the promotion at move 7. In the second line the rook on a8
  // keeps the draw by material from answering instead.
  const Line lines[] = {
      {gorvel::kStartFen, {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "a7a5", "f3g1", "b8c6", "b1a3", "c6b8", "g1f3"}},
      {"r3k3/8/8/8/4p3/8/8/4K2N w - - 0 1",
       {"h1g3", "e8d8", "g3h1", "d8e8", "h1g3", "e8d8", "g3e4", "d8e8", "e4g3", "e8d8", "g3h1"}},
      {"4k3/1P6/8/8/8/8/8/4K2N w - - 0 1",
       {"h1g3", "e8d8", "g3h1", "d8e8", "h1g3", "e8d8", "b7b8q", "d8e7", "g3h1", "e7e6", "h1g3"}},
  };
  for (const Line& line : lines) {
    gorveltest::SetUp(b, line.fen);
    gorveltest::Play(b, line.moves);
    EXPECT_FALSE(b.IsPracticallyDrawn()) << line.fen;
  }
}

// Random games: every make is undone exactly, down to the state stack.
TEST_F(GorvelBoard, TakingBackRandomGamesRestoresEverything) {
  // The fixed seed plays the same games on each run, so a failing game and ply can be found again.
  std::mt19937 rng(7);
  for (int game = 0; game < 40; ++game) {
    b.FEN_To_Board();
    // Holds one entry more than played: entry n is the board after n moves, with the start at 0.
    std::vector<gorveltest::Snapshot> states{gorveltest::Take(b)};
    std::vector<Move> played;
    for (int ply = 0; ply < 200; ++ply) {
      const auto legal = gorveltest::LegalMoves(b);
      // Compared after the legal moves were gathered, so anything that left changed on the board
      // shows here and not as a fault of the next move.
      ASSERT_EQ(gorveltest::Take(b), states.back()) << "game " << game << " ply " << ply;
      // An empty list must end the game before the modulo below, which would divide by zero.
      if (legal.empty() || b.fiftyMoveNr >= 100) break;
      const Move m = legal[rng() % legal.size()];
      ASSERT_TRUE(b.MakeMove(m));
      ASSERT_TRUE(gorveltest::Consistent(b)) << gorvel::MoveText(m);
      played.push_back(m);
      states.push_back(gorveltest::Take(b));
    }
    while (!played.empty()) {
      b.UnMakeMove(played.back());
      played.pop_back();
      // The snapshot of the move just undone goes first, so back() is the board before that move.
      states.pop_back();
      ASSERT_EQ(gorveltest::Take(b), states.back()) << "game " << game << " undo to " << played.size();
    }
  }
}

}  // namespace

// Moves read from text: every form that is read, and every refusal with the
// words the panel shows.
#include "app/rules/move_reader.h"

#include <gtest/gtest.h>

namespace {

using rules::MoveSyntax;

// Feeds typed move text and a FEN position to ReadMove and compares both of its outputs, the move
// it fills in and the reason it returns. The positions below are shared by two tables, one of
// texts that are read and one of texts that are refused. Each row of either table goes through
// Check, which decides from the row's empty or filled move field which outcome to expect. Rows use
// the keyboard syntax unless they ask for SAN, which is stricter.
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Two white knights reach d2; castling both ways is open.
constexpr const char* kKnights = "r3k2r/8/8/8/8/1N3N2/8/R3K2R w KQkq - 0 1";
// The b2 pawn can take on c3, and so can the bishop on a5... once the pawn is gone.
constexpr const char* kPawnOrBishop = "4k3/8/8/B7/8/2n5/1P6/4K3 w - - 0 1";
// With no pawn on b2, "bxc3" can only mean the bishop, which reaches c3 from a5 through b4.
constexpr const char* kBishopOnly = "4k3/8/8/B7/8/2n5/8/4K3 w - - 0 1";
// White pawns about to promote, straight and by taking.
constexpr const char* kPromotion = "3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1";
// The d6 field is what makes exd6 possible: the square itself is empty and the pawn taken stands
// on d5.
constexpr const char* kEnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
// The queens on a5, h5 and h2 all reach e5. The file tells a5 apart and the rank tells h2 apart,
// but h5 shares its rank with one and its file with the other, so it needs its whole square.
constexpr const char* kThreeQueens = "2k5/8/8/Q6Q/8/8/7Q/4K3 w - - 0 1";

// A row fills either move or reason and leaves the other empty. The syntax comes last with a
// default so that most rows can omit it.
struct Case {
  const char* what;
  const char* fen;
  const char* text;
  const char* move;    // the coordinates read, or "" for a refusal
  const char* reason;  // the refusal, or "" for a move
  MoveSyntax syntax = MoveSyntax::keyboard;
};

// A failed ASSERT returns from this function only, so the caller's loop still goes on to the
// remaining rows.
void Check(const Case& c) {
  rules::Position p;
  ASSERT_EQ(rules::Position::FromFen(c.fen, p), "") << c.what;
  // Starts from a value that no real move has. A read must replace it, and a refusal that wrote
  // even one field would show.
  rules::Move m{-1, -1, 'x'};
  const std::string reason = rules::ReadMove(p, c.text, m, c.syntax);
  // The reason is compared for successes too, where it must be empty. EXPECT lets the move be
  // checked as well when the reason differs.
  EXPECT_EQ(reason, c.reason) << c.what;
  if (*c.move != '\0')
    EXPECT_EQ(rules::ToCoordinates(m), c.move) << c.what;
  else
    EXPECT_EQ(m, (rules::Move{-1, -1, 'x'})) << c.what << ": a refusal leaves the move alone";
}

TEST(RulesMoveReader, ReadsEachForm) {
  // The two "bxc3" rows fix the order of preference for a lower-case b: the pawn wins when it can
  // take, and the bishop is tried otherwise. Check signs and annotations may follow a move without
  // changing it. Results are always coordinates, so castling shows as the king's two-square step,
  // e1g1 or e1c1, and a promotion ends in a lower-case letter.
  const Case cases[] = {
      {"pawn push", kStart, "e4", "e2e4", ""},
      {"piece", kStart, "Nf3", "g1f3", ""},
      {"lower-case piece", kStart, "nf3", "g1f3", ""},
      {"coordinates", kStart, "g1f3", "g1f3", ""},
      {"blanks around it", kStart, "  e4 \t", "e2e4", ""},
      {"annotations after it", kStart, "e4!?", "e2e4", ""},
      {"check sign", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "Ra8+", "a1a8", ""},
      {"file disambiguation", kKnights, "Nbd2", "b3d2", ""},
      {"full disambiguation", kKnights, "Nf3d2", "f3d2", ""},
      {"short castling", kKnights, "O-O", "e1g1", ""},
      {"long castling", kKnights, "O-O-O", "e1c1", ""},
      {"castling with zeros", kKnights, "0-0", "e1g1", ""},
      {"castling in lower case", kKnights, "o-o-o", "e1c1", ""},
      {"castling as coordinates", kKnights, "e1g1", "e1g1", ""},
      {"pawn capture", kPawnOrBishop, "bxc3", "b2c3", ""},
      {"lower-case b is the bishop when the pawn cannot", kBishopOnly, "bxc3", "a5c3", ""},
      {"capital B is always the bishop", kPawnOrBishop, "Bxc3", "a5c3", ""},
      {"lower-case bishop move", kBishopOnly, "bb4", "a5b4", ""},
      {"x left out after a piece", kBishopOnly, "Bc3", "a5c3", ""},
      {"en passant", kEnPassant, "exd6", "e5d6", ""},
      {"promotion", kPromotion, "e8=Q", "e7e8q", ""},
      {"under-promotion", kPromotion, "e8=N", "e7e8n", ""},
      {"promotion without =", kPromotion, "e8N", "e7e8n", ""},
      {"promotion letter in lower case", kPromotion, "e8=r", "e7e8r", ""},
      {"capturing promotion", kPromotion, "exd8=B+", "e7d8b", ""},
      {"coordinates with promotion", kPromotion, "e7e8n", "e7e8n", ""},
      {"coordinates with a capital promotion letter", kPromotion, "e7d8Q", "e7d8q", ""},
      {"black castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O", "e8g8", ""},
      {"SAN only: capitals", kStart, "Nf3", "g1f3", "", MoveSyntax::san},
      {"SAN only: zeros", kKnights, "0-0-0", "e1c1", "", MoveSyntax::san},
  };
  for (const Case& c : cases) Check(c);
}

TEST(RulesMoveReader, RefusesWithReasons) {
  // Refusals repeat the text as typed, but the suggested moves are proper SAN: "nd2" still offers
  // Nbd2 or Nfd2. A text with the form of a move gets a reason about the position, any other is
  // "not a move". Quoted text is cut after 20 characters, not bytes: N and eleven two-byte letters
  // are 23 bytes but 12 characters, so they stay whole. The literal with \x01 is split in two
  // because a hex escape would otherwise take in the 4 that follows.
  const Case cases[] = {
      {"ambiguous", kKnights, "Nd2", "", "Nd2 fits two knights: Nbd2 or Nfd2"},
      {"ambiguous in lower case", kKnights, "nd2", "", "nd2 fits two knights: Nbd2 or Nfd2"},
      {"ambiguous among three", kThreeQueens, "Qe5", "", "Qe5 fits three queens: Q2e5, Qae5 or Qh5e5"},
      {"illegal", kStart, "e5", "", "e5 is not a legal move here"},
      {"illegal piece move", kStart, "Nd4", "", "Nd4 is not a legal move here"},
      {"no such piece", kStart, "Qh5", "", "Qh5 is not a legal move here"},
      {"illegal coordinates", kStart, "e2e5", "", "e2e5 is not a legal move here"},
      {"castling not allowed", kStart, "O-O", "", "O-O is not a legal move here"},
      {"king step is not castling", kKnights, "Kg1", "", "Kg1 is not a legal move here"},
      {"pawn capture without a piece to take", kStart, "exd3", "", "exd3 is not a legal move here"},
      {"piece capture without a piece to take", kStart, "Nxf3", "", "Nxf3 takes nothing on f3"},
      {"typed piece capture without a piece to take", kPromotion, "kxf2", "", "kxf2 takes nothing on f2"},
      {"SAN only: capture without a piece to take", kKnights, "Rxa4", "", "Rxa4 takes nothing on a4", MoveSyntax::san},
      {"neither pawn nor bishop", kStart, "bxc3", "", "bxc3 is not a legal move here"},
      {"promotion without its piece", kPromotion, "e8", "", "e8 needs its promotion piece: e8=Q, e8=R, e8=B or e8=N"},
      {"capturing promotion without its piece", kPromotion, "exd8+", "",
       "exd8+ needs its promotion piece: exd8=Q, exd8=R, exd8=B or exd8=N"},
      {"coordinates without the piece", kPromotion, "e7e8", "",
       "e7e8 needs its promotion piece: e7e8q, e7e8r, e7e8b or e7e8n"},
      {"promotion on a plain move", kStart, "e4=Q", "", "e4=Q is not a legal move here"},
      {"not a move", kStart, "xq9", "", "\"xq9\" is not a move"},
      {"a word", kStart, "hello", "", "\"hello\" is not a move"},
      {"only signs", kStart, "+!", "", "\"+!\" is not a move"},
      {"pawn capture needs its x", kPawnOrBishop, "Pc3", "", "\"Pc3\" is not a move"},
      {"a piece does not promote", kStart, "Nf3=Q", "", "\"Nf3=Q\" is not a move"},
      {"upper-case file", kStart, "E4", "", "\"E4\" is not a move"},
      {"nothing", kStart, "   ", "", "no move given"},
      {"control characters are not shown", kStart,
       "e\x01"
       "4",
       "", "\"e?4\" is not a move"},
      {"long text is cut", kStart, "abcdefghijklmnopqrstuvwxyz", "",
       "\"abcdefghijklmnopqrst\xE2\x80\xA6\" is not a move"},
      {"long text is cut between characters", kStart,
       "N\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "",
       "\"N\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\" is not a move"},
      {"SAN only: no lower-case pieces", kStart, "nf3", "", "\"nf3\" is not a move", MoveSyntax::san},
      {"SAN only: no coordinates", kStart, "g1f3", "", "\"g1f3\" is not a move", MoveSyntax::san},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace

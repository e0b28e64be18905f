// The opening book: the lookup's rules on small texts, the facts of the
// committed book, and the builder that makes it.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engines/gorvel/chessopenings/zq_openings.h"
#include "tools/opening_book_builder/book_builder.h"

namespace gorvel {
namespace {

// Runs the opening lookup on small hand-written texts and on the built-in book, replays that book
// move by move, and rebuilds it from the opening files to compare. The texts are strings of
// tokens: a four-character move with a weight digit, "-n" to step back n moves, a lone dot to
// return to the root, and a three-character label closed by its own dot. A default-built
// zq_openings carries the committed book; BookOf swaps in a test's pieces, so both go through the
// same lookup.
zq_openings BookOf(std::vector<std::string> pieces) {
  zq_openings book;
  book.bookTxt = std::move(pieces);
  return book;
}

TEST(BookLookup, FollowsTheTextsRules) {
  struct Case {
    const char* what;
    std::vector<std::string> text;
    std::string moves;
    std::string answer;
  };
  // In the third row e7e5 and c7c5 both hang under e2e4, because -1 steps back one move; -2 and
  // the dot then lead to the root, so d2d4 and d7d5 stay out of the answer.
  const std::vector<Case> cases = {
      {"equal weights: the last one in the text first", {"e2e42-1d2d42-1g1f32"}, "", "g1f3 (2) d2d4 (2) e2e4 (2) "},
      {"highest weight first, then the fixed order",
       {"a2a31-1b2b43-1c2c42-1d2d43"},
       "",
       "d2d4 (3) b2b4 (3) c2c4 (2) a2a3 (1) "},
      {"back and root tokens", {"e2e45e7e52-1c7c54-2.d2d43d7d51"}, "e2e4", "c7c5 (4) e7e5 (2) "},
      {"the state carries over between pieces", {"e2e45", "e7e52-1", "c7c54"}, "e2e4", "c7c5 (4) e7e5 (2) "},
      {"a move met again keeps its first weight", {"e2e45e7e52.e2e45e7e59-1c7c51"}, "e2e4", "e7e5 (2) c7c5 (1) "},
      {"the longest labelled line classifies", {"e2e45B00.e7e51C20.g1f31"}, "e2e4e7e5", "g1f3 (1) ECO C20"},
      {"equal labelled lines: the first one wins", {"e2e45B00.B01.e7e51"}, "e2e4", "e7e5 (1) ECO B00"},
      {"a label at the root never counts", {"A00.e2e45"}, "", "e2e4 (5) "},
      {"a label without a continuation gives nothing", {"e2e45B00.e7e51C20."}, "e2e4e7e5", ""},
      {"a game that leaves the book", {"e2e45e7e51"}, "d2d4", ""},
      {"a game longer than every line", {"e2e45e7e51"}, "e2e4e7e5g1f3", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BookOf(c.text).zq_Opening(c.moves), c.answer) << c.what;
}

TEST(CommittedBook, KeepsItsStatedOpenings) {
  const zq_openings book;
  const std::string start = book.zq_Opening("");
  EXPECT_EQ(start.substr(0, 18), "e2e4 (5) d2d4 (3) ");
  // An entry takes nine characters, as in "e2e4 (5) ", so this asks for exactly 15 first moves.
  EXPECT_EQ(start.size(), 15u * 9) << start;
  EXPECT_EQ(start.find("ECO"), std::string::npos);

  const std::string afterE4 = book.zq_Opening("e2e4");
  EXPECT_EQ(afterE4.substr(0, 18), "c7c5 (4) e7e5 (2) ");
  EXPECT_EQ(afterE4.substr(afterE4.size() - 7), "ECO B00");

  EXPECT_EQ(book.zq_Opening("e2e4c7c5").substr(0, 4), "g1f3");
  EXPECT_EQ(book.zq_Opening("a2a3a7a6"), "");
}

TEST(CommittedBook, PiecesHoldWholeTokens) {
  const zq_openings book;
  ASSERT_FALSE(book.bookTxt.empty());
  std::string whole;
  for (const std::string& piece : book.bookTxt) {
    EXPECT_LE(piece.size(), book::kPieceSize);
    whole += piece;
  }
  // The splitter has to find the same boundaries again, so text moved from one piece to its
  // neighbour shows up here.
  EXPECT_EQ(book::SplitIntoPieces(whole, book::kPieceSize), book.bookTxt);
  // Looked up piece by piece or as one text, every answer is the same.
  const zq_openings joined = BookOf({whole});
  for (const char* moves : {"", "e2e4", "d2d4g8f6c2c4", "e2e4e7e5g1f3b8c6f1b5", "c2c4e7e5"}) {
    EXPECT_EQ(book.zq_Opening(moves), joined.zq_Opening(moves)) << moves;
  }
}

// Replays every line of the text with engine 1: each move must be legal.
TEST(CommittedBook, EveryMoveIsLegal) {
  const zq_openings book;
  zaz::ZAZ z;
  z.output = [](const std::string&) {};
  z.ResetGame();
  // Lives outside the piece loop, since a line may go on in the next piece.
  std::size_t depth = 0;
  std::size_t moves = 0;
  for (const std::string& piece : book.bookTxt) {
    // The loop head takes no step: each branch moves p past its whole token, and one that did not
    // would loop forever.
    for (std::size_t p = 0; p < piece.size();) {
      const char c = piece[p];
      if (c == '-') {
        std::size_t back = 0;
        for (++p; p < piece.size() && std::isdigit(static_cast<unsigned char>(piece[p])); ++p) {
          back = back * 10 + static_cast<std::size_t>(piece[p] - '0');
        }
        ASSERT_LE(back, depth) << "climbs above the root";
        for (std::size_t i = 0; i < back; ++i) z.UndoMove();
        depth -= back;
      } else if (c == '.') {
        z.ResetGame();
        depth = 0;
        ++p;
      } else if (c >= 'a' && c <= 'h') {
        const std::string move = piece.substr(p, 4);
        ASSERT_NE(z.DoMoveByStr(move), "") << move << " after " << z.GetFen();
        ASSERT_GE(piece[p + 4], '1');
        ASSERT_LE(piece[p + 4], '9');
        ++depth;
        ++moves;
        p += 5;
      } else {
        ASSERT_EQ(piece.find('.', p), p + 3);
        // Skips the label with its closing dot; left behind, that dot would be read as a return to
        // the root.
        p += 4;
      }
    }
  }
  // Keeps the replay from passing on a book that is nearly empty.
  EXPECT_GT(moves, 1000u);
}

TEST(BookBuilder, RebuildsTheCommittedBook) {
  zaz::book::BuildStats readStats;
  const auto lines =
      zaz::book::ReadOpeningLines(zaz::book::OpeningFiles(BRELO_SOURCE_DIR "/tools/openings"), readStats);
  book::BookStats stats;
  const auto pieces = book::SplitIntoPieces(book::BuildBookText(lines, stats), book::kPieceSize);
  // front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(stats.problems.empty()) << stats.problems.front();
  EXPECT_EQ(pieces, zq_openings().bookTxt);

  // Binary mode keeps the line endings as they are, so the comparison below holds byte for byte.
  std::ifstream committed(BRELO_SOURCE_DIR "/engines/gorvel/chessopenings/zq_openings_book.cpp", std::ios::binary);
  ASSERT_TRUE(committed);
  std::stringstream text;
  text << committed.rdbuf();
  EXPECT_EQ(text.str(), book::RenderBookSource(pieces));
}

TEST(BookBuilder, ReadsLinesUpToTheFirstBadMove) {
  auto line = [](const char* eco, std::vector<std::string> san) {
    return zaz::book::OpeningLine{"test", eco, "", std::move(san)};
  };
  book::BookStats stats;
  // The X00 line is cut at Ke3, but its e4 still counts, which makes three lines with e4 against
  // one with d4. Its Nc6 comes after the cut and is neither written nor reported.
  const std::string text = book::BuildBookText({line("C20", {"e4", "e5"}), line("C40", {"e4", "e5", "Nf3"}),
                                                line("X00", {"e4", "e5", "Ke3", "Nc6"}), line("A40", {"d4"})},
                                               stats);
  // d4: round(5 × 1 / 3) = 2; after 1.e4 the fixed weights apply.
  EXPECT_EQ(text, "d2d42A40..e2e45e7e52C20.g1f35C40.");
  EXPECT_EQ(stats.linesCut, 1u);
  ASSERT_EQ(stats.problems.size(), 1u);
  EXPECT_NE(stats.problems.front().find("Ke3"), std::string::npos);
}

}  // namespace
}  // namespace gorvel

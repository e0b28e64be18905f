// Builds engine 3's opening book text from named opening lines.
//
// Every line is read move by move with engine 1's generator (each move must
// be legal in its position); a line stops at the first move that cannot be
// read, and the builder reports it.
//
// Shape of the book:
// - the fifteen first moves with the most lines (ties by move text) form the
//   root; lines that start with any other move are left out;
// - weight of a move: max(1, round(5 × n / top)), n the number of lines
//   through it and top the largest n among its alternatives; after 1.e4 the
//   replies c7c5 and e7e5 weigh 4 and 2 and the others 1;
// - alternatives are written lowest first, so that the lookup lists them by
//   falling weight, then by falling n, then by move text;
// - a move gets the ECO code of the first named line that ends with it;
// - "." returns to the root, "-N" climbs N half-moves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/opening_library_builder/library_builder.h"

namespace gorvel::book {

struct BookStats {
  std::size_t lines = 0;         // lines read
  std::size_t linesUsed = 0;     // lines that reached the book
  std::size_t linesLeftOut = 0;  // first move outside the root
  std::size_t linesCut = 0;      // ended early at an unreadable move
  std::size_t moveTokens = 0;
  std::size_t backTokens = 0;
  std::size_t rootTokens = 0;
  std::size_t markers = 0;
  std::size_t distinctCodes = 0;
  std::size_t maxDepth = 0;  // half-moves of the longest line
  std::size_t characters = 0;
  std::vector<std::string> problems;
};

constexpr std::size_t kRootMoves = 15;
constexpr std::size_t kPieceSize = 2000;

std::string BuildBookText(const std::vector<zaz::book::OpeningLine>& lines, BookStats& stats);

// Cuts the text into pieces of at most `pieceSize` characters, each ending
// where a token ends.
std::vector<std::string> SplitIntoPieces(const std::string& text, std::size_t pieceSize);

// The C++ source of zq_openings_book.cpp holding `pieces`.
std::string RenderBookSource(const std::vector<std::string>& pieces);

}  // namespace gorvel::book

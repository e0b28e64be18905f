// Builds ZAZ's byte-coded opening tree from named opening lines.
//
// Input: tab-separated files with a header line and the columns eco, name,
// pgn (the line in algebraic notation with move numbers, "1. e4 c5 2. Nf3").
// Every move is found among the engine's own generated moves (InitMovGen,
// legality test, disambiguation), so each stored move number is the move's
// 0-based position in the generator's list of its position and the move is
// legal there.
//
// Shape of the tree:
// - root: 1.e4 1.d4 1.Nf3 1.c4 1.f4, marker, 1.b3 1.g3 1.b4 1.g4; lines
//   that start with any other move are left out;
// - the replies to each root move are the fixed lists in kRootReplies (in
//   that order, the marker where shown); lines through any other reply are
//   left out, and a listed reply that no line plays is stored without
//   continuations;
// - everywhere else: the weight of a move is the number of named lines that
//   pass through it. Alternatives are stored by falling weight, ties in
//   generator order. The first alternative, and each further one among the
//   first seven whose weight is at least a quarter of the first one's, may be
//   chosen by the engine; the others stand behind the marker and are only
//   recognised when the game plays them.
// - The tree's first line (kFirstLine: the closed Spanish to 7.Bb3 O-O) comes
//   first at each of its levels, whatever the weights say.
// - A line ends early where its next move cannot be stored (a move number
//   above 62, since 63 is the marker) or cannot be read; the builder reports
//   those.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engines/zaz/zazchess/zaz.h"

namespace zaz::book {

struct OpeningLine {
  std::string source;  // "file:line" for messages
  std::string eco;
  std::string name;
  std::vector<std::string> san;
};

struct BuildStats {
  std::size_t lines = 0;         // lines read
  std::size_t linesUsed = 0;     // lines that reached the tree
  std::size_t linesLeftOut = 0;  // first or second move outside the fixed lists
  std::size_t linesCut = 0;      // ended early (unreadable or unstorable move)
  std::size_t bytes = 0;
  std::size_t entries = 0;  // move entries (neither the root byte nor markers)
  std::size_t markers = 0;
  std::size_t maxDepth = 0;  // plies of the longest stored line
  std::vector<std::string> problems;
};

// Reads the lines of the given files, in the order given.
std::vector<OpeningLine> ReadOpeningLines(const std::vector<std::string>& paths, BuildStats& stats);

// Finds the legal move of z's position that the algebraic `text` names, with
// its generator number; false with a reason otherwise.
bool MatchSan(ZAZ& z, std::string text, i64& moveNo, MOVETYPE& move, std::string& why);

// The library bytes: byte 0 is the root (255), then the root list.
std::vector<std::uint8_t> BuildOpeningLibrary(const std::vector<OpeningLine>& lines, BuildStats& stats);

// The C++ source of opening_library_data.cpp holding `bytes`.
std::string RenderLibrarySource(const std::vector<std::uint8_t>& bytes);

// The sorted *.tsv files of a folder.
std::vector<std::string> OpeningFiles(const std::string& folder);

}  // namespace zaz::book

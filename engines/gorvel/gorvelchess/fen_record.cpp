/*
 * Copies a position field by field between the shared FEN record and the engine's board. In both
 * directions a letter's index in one of two strings is the piece type, so their order must match
 * the piece constants.
 */
#include "engines/gorvel/gorvelchess/fen_record.h"

#include <string_view>

namespace gorvel {

namespace {

// By piece type: king, queen, rook, bishop, knight, pawn.
constexpr std::string_view kWhiteLetters = "KQRBNP";
constexpr std::string_view kBlackLetters = "kqrbnp";

}  // namespace

BoardSetup SetupOf(const chess::FenPosition& position) {
  BoardSetup setup;
  // A letter found in neither string leaves the square at BoardSetup's defaults.
  for (int s = 0; s < 64; ++s) {
    const char letter = position.At(s);
    if (const auto t = kWhiteLetters.find(letter); t != std::string_view::npos) {
      setup.color[s] = White;
      setup.type[s] = static_cast<int>(t);
    } else if (const auto u = kBlackLetters.find(letter); u != std::string_view::npos) {
      setup.color[s] = Black;
      setup.type[s] = static_cast<int>(u);
    }
  }
  setup.colorToMove = position.whiteToMove ? White : Black;
  setup.canCastleShort = {position.whiteShortCastle, position.blackShortCastle};
  setup.canCastleLong = {position.whiteLongCastle, position.blackLongCastle};
  setup.epSquare = position.enPassant;
  setup.fiftyMoveNr = position.halfMoveClock;
  // Half moves count from 0: full move 3 with Black to move gives 2 * 2 + 1 = 5.
  setup.halfMoveNr = 2 * (position.fullMoveNumber - 1) + (position.whiteToMove ? 0 : 1);
  return setup;
}

chess::FenPosition FenRecordOf(const Board& board) {
  chess::FenPosition position;
  for (int s = 0; s < 64; ++s) {
    const SquareContentInfo& info = board.squareContent[s];
    // The negative type of an empty square has to be caught first, because the type is the string
    // index afterwards.
    position.squares[s] = info.pieceType < 0         ? '.'
                          : info.pieceColor == White ? kWhiteLetters[info.pieceType]
                                                     : kBlackLetters[info.pieceType];
  }
  position.whiteToMove = board.colorToMove == White;
  position.whiteShortCastle = board.canCastleShort[White];
  position.whiteLongCastle = board.canCastleLong[White];
  position.blackShortCastle = board.canCastleShort[Black];
  position.blackLongCastle = board.canCastleLong[Black];
  position.enPassant = board.epSquare;
  position.halfMoveClock = board.fiftyMoveNr;
  // Division drops the side to move: 4 and 5 both give full move 3.
  position.fullMoveNumber = board.halfMoveNr / 2 + 1;
  return position;
}

}  // namespace gorvel

// Engine 3's position: bitboards, piece lists, square contents, castling and
// en-passant state, counters, material and piece-square sums, the moves
// played and a stack of their irreversible state.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engines/gorvel/gorvelchess/bit_board.h"
#include "engines/gorvel/gorvelchess/move.h"

namespace gorvel {

class MagicMoves;
class MoveGenerator;
class PieceTables;

// Prints one diagnostic line; the console unless the owner redirects it.
using LogFunction = std::function<void(const std::string& line)>;
void ConsoleLog(const std::string& line);

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct SquareContentInfo {
  int pieceType = -1;
  int pieceColor = -1;
  int listIndex = -1;

  bool operator==(const SquareContentInfo&) const = default;
};

struct BoardState {
  bool canCastleShortWhite = false;
  bool canCastleLongWhite = false;
  bool canCastleShortBlack = false;
  bool canCastleLongBlack = false;
  bool hasCastledWhite = false;
  bool hasCastledBlack = false;
  int epSquare = -1;
  int fiftyMoveNr = 0;
  int capturedType = -1;
  int capturedSquare = -1;
  int lastPawnMovePly = 0;

  bool operator==(const BoardState&) const = default;
};

// A position already checked for sense, ready to be placed.
struct BoardSetup {
  // Per square (a1 = 0): colour and type, -1 / -1 when empty.
  std::array<int, 64> color;
  std::array<int, 64> type;
  int colorToMove = White;
  std::array<bool, 2> canCastleShort{};
  std::array<bool, 2> canCastleLong{};
  int epSquare = -1;
  int fiftyMoveNr = 0;
  int halfMoveNr = 0;

  BoardSetup() {
    color.fill(-1);
    type.fill(-1);
  }
};

class Board {
 public:
  static constexpr int kListCapacity = 10;

  // Set by the engine's wiring before use.
  const MagicMoves* magicMoves = nullptr;
  MoveGenerator* moveGenerator = nullptr;
  const PieceTables* evaluator = nullptr;
  const BitBoard* bitboard = nullptr;
  LogFunction logPrint = ConsoleLog;

  std::array<u64, 2> colorPieces{};
  u64 allPieces = 0;
  std::array<std::array<u64, 6>, 2> pieceBB{};
  std::array<std::array<std::array<int, kListCapacity>, 6>, 2> pieceList{};
  std::array<std::array<int, 6>, 2> pieceCount{};
  std::array<int, 2> totalPieces{};
  std::array<SquareContentInfo, 64> squareContent{};
  int colorToMove = White;
  int enemyColor = Black;
  std::array<bool, 2> canCastleShort{};
  std::array<bool, 2> canCastleLong{};
  std::array<bool, 2> hasCastled{};
  int epSquare = -1;
  int halfMoveNr = 0;
  int fiftyMoveNr = 0;
  int capturedSquare = -1;
  int capturedType = -1;
  int lastPawnMovePly = 0;
  // The halfMoveNr of the set-up: moveHistory[i] was made at ply
  // historyStartPly + i.
  int historyStartPly = 0;
  std::vector<Move> moveHistory;
  std::vector<BoardState> stateStack;
  std::array<int, 2> material{};
  std::array<int, 2> pstScore{};

  Board();

  void ClearBoard();
  // Sets up the position of a FEN text. A text it refuses leaves the board
  // as it was; the answer (also logged) names what is wrong, "" on success.
  std::string FEN_To_Board(const std::string& fen = kStartFen);
  // What in a set-up the board's lists and the move generator cannot hold:
  // one king a side, at most kListCapacity pieces of a kind, no pawn on the
  // first or last rank, castling rights with king and rook at home, an
  // en-passant square behind a pawn that has just passed it; "" if none.
  static std::string SetupProblem(const BoardSetup& setup);
  // Places a position free of such problems: ClearBoard, the pieces, the
  // first state.
  void SetUp(const BoardSetup& setup);

  void AddNewPieceToBoard(int color, int type, int square);
  void RemovePieceFromBoard(int square);
  void MovePieceOnBoard(int from, int to);
  void ToggleMoveColor() {
    colorToMove ^= 1;
    enemyColor ^= 1;
  }
  void StoreBoardState();
  void RestoreBoardState();

  bool IsDrawnByMaterial() const;
  bool HasZugZwang() const { return totalPieces[colorToMove] - pieceCount[colorToMove][Pawn] == 1; }

  // True if the move was legal; it stays made either way.
  bool MakeMove(const Move& move);
  void UnMakeMove(const Move& move);
  bool IsInCheck() const;
  bool IsPracticallyDrawn() const;

  Move FindMoveOnBoard(const std::string& text);
  Move FindLANMoveOnBoard(const std::string& text);
  static bool StringIsLANMove(const std::string& text);
  int StringToPosition(const std::string& text) const;
  int CharToFile(char c) const;
  int CharToRank(char c) const;

  int KingSquare(int color) const { return pieceList[color][King][0]; }

 private:
  // Whether the king of `color` is attacked by the other colour.
  bool KingAttacked(int color) const;
  std::string Refuse(const std::string& message) const;
};

}  // namespace gorvel

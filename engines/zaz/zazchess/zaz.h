// ZAZ: a 0x88 mailbox engine with per-colour piece tables, a move stack, a
// positional table computed once per search, an iterative-deepening
// alpha-beta search and a byte-coded opening library. One object owns all of
// the engine's state; the statics below are the process-wide settings.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engines/common/fen_position.h"
#include "zaz_random.h"
#include "zaz_types.h"

namespace zaz {

class ZAZ {
 public:
  ZAZ();

  // ---- settings shared by every ZAZ object --------------------------------
  static inline i64 depthLimit = 4;  // plies
  static inline i64 timeLimit = 4;   // seconds
  static inline ZazRandom rnd{12345};

  // Wall clock in microseconds; injected so that tests control time.
  std::function<i64()> clock;

  // ---- board model ---------------------------------------------------------
  std::array<BOARDTYPE, 120> board{};
  std::array<std::array<PIECETAB, 17>, 2> pieceTab{};
  std::array<i64, 2> lastOfficer{-1, -1};
  std::array<i64, 2> lastPiece{-1, -1};
  i64 player = WHITE;
  i64 opponent = BLACK;
  i64 programColor = WHITE;
  std::vector<MOVETYPE> moveStack;
  i64 stackIndex = 0;
  // First slot of the game's own moves: 1 after ResetGame, higher after a
  // FEN set-up, whose history records lie below it. UndoMove stops there.
  i64 firstSlot = 1;
  i64 startMoveNo = 1;  // full-move number of the position at firstSlot
  MOVETYPE& Mo() { return moveStack[static_cast<std::size_t>(stackIndex)]; }
  MOVETYPE& Mpre() { return moveStack[static_cast<std::size_t>(stackIndex - 1)]; }
  static constexpr MOVETYPE emptyMove{};
  static constexpr std::array<std::array<CSTPE, 2>, 2> castlingMoves = {
      {{{{2, 4}, {6, 4}}}, {{{114, 116}, {118, 116}}}}};
  std::array<ATTACKTABTYPE, 240> attackTable{};
  std::array<i64, 256> bitCount{};

  void initEngine();
  void CalcAttackTab();
  void ClearBoard();
  void ResetGame();
  void ResetMoves();
  void ClearIndex();
  void CalcPieceTab();
  void InsertPTabPiece(i64 piece, i64 color, i64 square);
  void DeletePiece(i64 square);
  void MovePiece(i64 newSquare, i64 oldSquare);
  void ChangeType(i64 newPiece, i64 square);
  void GenCastSquare(i64 kingTo, CASTTYPE& cast) const;
  void Perform(const MOVETYPE& move, bool reset);
  void DoMove(const MOVETYPE& move);
  void unPerform();
  void UndoMove();
  static MOVETYPE cloneMove(const MOVETYPE& move) { return move; }
  static void copyMove(MOVETYPE& dst, const MOVETYPE& src) { dst = src; }
  static bool EqMove(const MOVETYPE& a, const MOVETYPE& b) {
    return a.movpiece == b.movpiece && a.tosquare == b.tosquare && a.fromsquare == b.fromsquare &&
           a.captured == b.captured && a.special == b.special;
  }

  // ---- move generation and attack tests -----------------------------------
  MOVETYPE Next{};
  // Entries 1..genCount; 16 pieces a side cannot emit more than 420 moves.
  std::array<MOVETYPE, 512> genList{};
  i64 genCount = 0;
  i64 genRead = 0;

  bool PawnAttacks(i64 color, i64 square) const;
  bool PieceAttacks(i64 piece, i64 color, i64 from, i64 to) const;
  bool Attacks(i64 color, i64 square) const;
  i64 CalcCastling(i64 color) const;
  bool KillMovGen(const MOVETYPE& move) const;
  void InitMovGen();
  void Generate();
  void CapMovGen();
  void NonCapMovGen();
  void PawnPromotionGen();
  // One step of the reading loop: the next generated move into Next.
  void ReadNext();
  // The side to move's king stands attacked. Right after Perform (sides not
  // yet exchanged) this is the test whether the move left the mover in check.
  bool KingAttacked() const { return Attacks(opponent, pieceTab[static_cast<std::size_t>(player)][0].isquare); }
  // A generated move is legal: made, the mover's king is safe; taken back.
  bool IsLegal(const MOVETYPE& move);

  // ---- evaluation ----------------------------------------------------------
  std::array<std::array<std::array<i64, 120>, 7>, 2> posValue{};
  std::array<std::array<PAWNBITTYPE, MAXPLY + 1>, 2> pawnBits{};
  i64 totalMaterial = 0;
  i64 materialBalance = 0;
  i64 gamePhase = 0;
  bool mating = false;
  i64 rootValue = 0;

  void prepare_PVTable();
  void CalcPVTable();
  i64 PiecePosVal(i64 piece, i64 color, i64 square) const {
    return pieceValue[static_cast<std::size_t>(piece)] +
           posValue[static_cast<std::size_t>(color)][static_cast<std::size_t>(piece)][static_cast<std::size_t>(square)];
  }
  i64 pawnstrval(i64 atPly, i64 color) const;
  static void copyPwBt(PAWNBITTYPE& dst, const PAWNBITTYPE& src) { dst = src; }
  i64 decpawnstrval(i64 color, i64 file);
  i64 movepawnstrval(i64 color, i64 newFile, i64 oldFile);
  i64 StatEvalu(const MOVETYPE& move);

  // ---- search --------------------------------------------------------------
  i64 ply = 1;
  i64 iteration = 0;
  MLINE mainLine;
  // During a search at a level with a root window, the main line's value
  // with its first move's bonus (mainBonus); once the search is over, and at
  // every other time, the move's own value.
  i64 mainValue = 0;
  i64 mainBonus = 0;
  // The bonus counted in the value of the root move just searched.
  i64 rootMoveBonus = 0;
  // The main line's own value, without the bonus: what is reported.
  i64 MainScore() const { return mainValue - mainBonus; }
  INFTYPE rootInfo;
  i64 windowLow = 0;
  i64 firstValue = 0;
  i64 rootMoveCount = 0;
  bool timedOut = false;
  TIMERTYPE timer;
  i64 nodeCount = 0;
  std::array<std::array<MOVETYPE, MAXPLY + 1>, 2> killerMoves{};
  std::array<bool, MAXPLY + 3> givesCheck{};
  std::array<i64, MAXPLY + 4> passedPawnSq{};
  i64 plyLimit = 4;  // the depth limit of the search in progress
  // Pawns, rooks and queens at the root. Each move removes at most one, so
  // no line shorter than this reaches a position where neither side can mate.
  i64 rootHeavyMen = 0;
  MOVETYPE shownMove;
  i64 shownIteration = 0;
  // Receives the diagnostic lines ("ev:" and progress); console by default.
  std::function<void(const std::string&)> output;

  std::string FindMove();
  i64 callsearch(i64 alpha, i64 beta);
  i64 search(i64 alpha, i64 beta, i64 depthLeft, INFTYPE& info, MLINE& bestLine);
  void searchmovgen(PARAMTYPE& params);
  bool capmovgen(i64 square, PARAMTYPE& params);
  bool noncapmovgen(i64 square, PARAMTYPE& params);
  bool castlingmovgen(PARAMTYPE& params);
  bool epcapmovgen(PARAMTYPE& params);
  bool pawnpromotiongen(PARAMTYPE& params);
  bool loopbody(PARAMTYPE& params);
  bool update(PARAMTYPE& params);
  bool cut(i64 value, PARAMTYPE& params);
  bool drawgame(SEARCHTYPE& state);
  // The move just made left a position in which neither side can mate.
  bool EndsInDeadPosition(const MOVETYPE& made) const;
  void updatebestline(PARAMTYPE& params);
  void updatekill(const MOVETYPE& move);
  void clearkillmove();
  bool generatedbefore(PARAMTYPE& params);
  void DisplayMove();
  void PrintBestMove();
  std::string EvValStr() const;
  std::string retMvStr() const;

  // Controls for a front end that drives the search itself, kept per object
  // so that the game's settings (depthLimit 4, timeLimit 4 s, no stop, no
  // callback) stay as they are.
  // - depth: searchDepthLimit > 0 replaces depthLimit; FindMove clamps the
  //   limit in force to 1..MAXPLY and keeps it in plyLimit for the search;
  // - time: timeLimitMs > 0 replaces timeLimit; the limit is checked as
  //   whole milliseconds elapsed >= timeLimitMs, and only once the root has a
  //   move above its aspiration window and the first iteration is complete;
  // - stop: point stopRequest at a flag that another thread may set; from the
  //   second iteration on the search ends within one node of it and returns
  //   the best move so far (the first iteration always completes);
  // - nodes: nodeLimit > 0 ends the search as a stop does once nodeCount
  //   reaches it;
  // - progress: onIteration runs after every completed iteration; iteration,
  //   MainScore() (for programColor), nodeCount, mainLine and timer are
  //   current.
  i64 searchDepthLimit = 0;
  i64 timeLimitMs = 0;
  // A lower level. rootWindow: every root move gets a bonus of 0..rootWindow
  // (256 = one pawn) on top of the random term, fixed for one search and
  // drawn from this object's own generator, and the best sum is played; the
  // bonus never enters a value below the root nor a reported score. 0, the
  // game's, adds nothing and draws nothing. iterationLimit: the last iteration (nominal depth), below
  // the hard ply limit, which still bounds the capture search; 0: the ply
  // limit. Neither applies to the side far ahead in mating mode, which
  // drives the ending home at the engine's own limits, so that every level
  // wins a won ending.
  i64 rootWindow = 0;
  i64 iterationLimit = 0;
  ZazRandom windowRnd{54321};
  std::uint64_t windowSalt = 0;
  bool MatingAhead() const;
  i64 RootBonus(const MOVETYPE& move) const;
  const std::atomic<bool>* stopRequest = nullptr;
  i64 nodeLimit = 0;
  std::function<void()> onIteration;

  i64 Now();
  bool TimeIsUp();
  bool StopRequested() const;
  void Emit(const std::string& line);
  bool TryMove(const MOVETYPE& move, PARAMTYPE& params);

  // ---- opening library -----------------------------------------------------
  i64 bookPos = 0;
  i64 bookMoveNo = 0;
  i64 bookTarget = 0;
  std::vector<MOVETYPE> bookMoves;
  bool bookFound = false;
  i64 bookLimit = 200;
  static constexpr std::array<i64, 7> bookChoiceLimits = {7, 10, 12, 13, 14, 15, 16};

  // The built-in tree (opening_library_data.cpp) and the bytes in use,
  // which tests may point elsewhere.
  static const std::uint8_t openingLib[];
  static const std::size_t openingLibSize;
  static constexpr i64 libMarker = 63;
  std::span<const std::uint8_t> library{openingLib, openingLibSize};
  i64 LibByte(i64 pos) const;

  std::string FindOpeningMove();
  void CalcLibNo();
  void FindNode();
  void FirstLibNo();
  void NextLibNo(bool choosing);

  // ---- game-end rules and notation ----------------------------------------
  // The referee's count of reversible moves in a row, where castling is not
  // reversible.
  i64 FiftyMoveCnt() const;
  // Occurrences of the current position by the rules of chess: the same side
  // to move, the same kinds of pieces on the same squares, the same castling
  // rights and the same legal en-passant capture. Not const: a legal test of
  // an en-passant capture makes and takes back the move.
  i64 Repetition(bool immediate);
  // The search's cheap count: follows each piece through the moves and
  // compares neither castling nor en-passant rights.
  i64 TracedRepetition(bool immediate) const;
  // Whether the side to move could take en passant after the double step
  // `step`, legally.
  bool EnPassantPossible(MOVETYPE step);
  // No series of legal moves can mate: bare kings, one knight or bishop
  // beside them, or bishops all on squares of one colour.
  bool DeadPosition() const;
  // The FEN half-move clock: half-moves since the last pawn move or capture
  // (castling does not restart it).
  i64 HalfMoveClock() const;
  std::string Comment();
  static std::string sq2str(i64 square);
  static i64 sqByAt(const std::string& text);
  // Coordinates with the promotion letter: e2e4, e7e8q.
  static std::string MoveCoords(const MOVETYPE& move);
  std::string MoveStr(const MOVETYPE& move) const;
  std::string DoMoveByStr(const std::string& text);

  // ---- set-up from FEN and perft (tools, tests, the engine command line) --
  // Refuses a malformed FEN with a message in `error` and keeps the position.
  bool SetupFen(const std::string& fen, std::string& error);
  // Sets up a position the shared FEN reader has checked.
  void SetupPosition(const chess::FenPosition& position);
  std::string GetFen() const;
  // Counts stop early, with a partial result, once stopRequest is raised.
  i64 Perft(i64 depth);
  // Per legal root move in generation order: its coordinates and node count.
  std::vector<std::pair<std::string, i64>> PerftDivide(i64 depth);
  // The same, handed out one root move at a time as each count completes;
  // false when stopRequest ended it (the unfinished root move is not handed
  // out).
  bool PerftDivide(i64 depth, const std::function<void(const std::string& move, i64 nodes)>& rootMove);
};

}  // namespace zaz

/*
 * Holds one chess position in several redundant forms (bitboards, piece lists, square contents,
 * counts, material and square scores) that the add, remove and move primitives change together. A
 * FEN is read into a BoardSetup, checked, and then placed by SetUp, which also pushes the first
 * state record. MakeMove edits the pieces, flips the turn and pushes a state and the move;
 * UnMakeMove reverses this, so the last move made must be the first undone. The move generator and
 * the evaluator must be connected before pieces are placed and moves are made.
 */
#include "engines/gorvel/gorvelchess/board.h"

#include <cstdlib>
#include <iostream>

#include "engines/gorvel/gorvelchess/attack.h"
#include "engines/gorvel/gorvelchess/move_generator.h"
#include "engines/gorvel/gorvelchess/piece_tables.h"

namespace gorvel {

// Goes to standard output, so an engine whose standard output carries a protocol needs another
// logger, as the UCI facade gives its own.
void ConsoleLog(const std::string& line) { std::cout << line << '\n'; }

namespace {

// Setting bit 0x20 turns an ASCII capital into its small letter, so both cases share one switch;
// -1 means no piece letter.
int PieceTypeOf(char letter) {
  switch (letter | 0x20) {
    case 'k':
      return King;
    case 'q':
      return Queen;
    case 'r':
      return Rook;
    case 'b':
      return Bishop;
    case 'n':
      return Knight;
    case 'p':
      return Pawn;
    default:
      return -1;
  }
}

// Two neighbouring spaces give an empty field between them, and a trailing space gives an empty
// last one, so stray spaces shift the field numbers the FEN reader relies on.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// A whole field of decimal digits, below a bound that keeps the counters
// far from overflowing.
bool ReadCount(const std::string& field, int& value) {
  if (field.empty() || field.size() > 6) return false;
  for (char ch : field)
    if (ch < '0' || ch > '9') return false;
  value = std::atoi(field.c_str());
  return true;
}

}  // namespace

Board::Board() { ClearBoard(); }

// Leaves fiftyMoveNr, halfMoveNr, the state stack and the move history alone; SetUp assigns or
// empties those itself.
void Board::ClearBoard() {
  colorPieces = {};
  allPieces = 0;
  pieceBB = {};
  for (auto& byType : pieceList)
    for (auto& list : byType) list.fill(-1);
  pieceCount = {};
  totalPieces = {};
  squareContent.fill(SquareContentInfo{});
  colorToMove = White;
  enemyColor = Black;
  canCastleShort = {};
  canCastleLong = {};
  hasCastled = {};
  epSquare = -1;
  capturedSquare = -1;
  capturedType = -1;
  lastPawnMovePly = 0;
  historyStartPly = 0;
  material = {};
  pstScore = {};
}

// Logs the reason and hands the same text back, so that a failing check can report and return in
// one statement.
std::string Board::Refuse(const std::string& message) const {
  logPrint(message);
  return message;
}

// Returns "" on success, else the reason, with the board left as it was. Four fields are enough;
// the two counters are read only when both are there, so a lone fifth field is ignored.
std::string Board::FEN_To_Board(const std::string& fen) {
  const std::vector<std::string> fields = SplitAtSpaces(fen);
  if (fields.size() < 4) return Refuse("FEN_to_Board : invalid FEN format");

  // Everything is read and checked before the board is touched.
  BoardSetup setup;
  // Counts squares in FEN order, from a8 to h1; flip turns that into board numbering, so 0 becomes
  // 56 (a8) and 63 becomes 7 (h1).
  int counter = 0;
  for (char ch : fields[0]) {
    if (ch >= '0' && ch <= '9') {
      counter += ch - '0';
    } else if (ch == '/') {
    } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      const int type = PieceTypeOf(ch);
      if (type < 0) return Refuse("FEN_to_Board : invalid piece char");
      // Checked before flip is indexed, which has just 64 entries.
      if (counter >= 64) return Refuse("FEN_to_Board : not all squares are assigned");
      const int square = BitBoard::flip[counter];
      setup.type[square] = type;
      // ASCII capitals come before the small letters, so this one comparison tells the colours
      // apart.
      setup.color[square] = ch <= 'Z' ? White : Black;
      ++counter;
    } else {
      return Refuse("FEN_to_Board : invalid char");
    }
    // A digit can overshoot the board: 60 squares followed by an 8 make 68.
    if (counter > 64) return Refuse("FEN_to_Board : not all squares are assigned");
  }
  if (counter != 64) return Refuse("FEN_to_Board : not all squares are assigned");

  if (fields[1] != "w" && fields[1] != "b") return Refuse("FEN_to_Board : 'b' or 'w' expected");
  setup.colorToMove = fields[1] == "w" ? White : Black;

  for (char ch : fields[2]) {
    if (ch == 'K') setup.canCastleShort[White] = true;
    if (ch == 'Q') setup.canCastleLong[White] = true;
    if (ch == 'k') setup.canCastleShort[Black] = true;
    if (ch == 'q') setup.canCastleLong[Black] = true;
  }

  if (fields[3] != "-") {
    if (fields[3].size() != 2) return Refuse("FEN_to_Board : wrong ep-String length");
    const char file = fields[3][0];
    const char rank = fields[3][1];
    if (file < 'a' || file > 'h') return Refuse("FEN_to_Board : 'a'-'h' expected");
    if (rank < '1' || rank > '8') return Refuse("FEN_to_Board : '1'-'8' expected");
    // For example "e3" gives 4 + 8 * 2 = 20.
    setup.epSquare = (file - 'a') + 8 * (rank - '1');
  }

  if (fields.size() >= 6) {
    int fifty = 0;
    int moveNr = 0;
    if (!ReadCount(fields[4], fifty) || !ReadCount(fields[5], moveNr))
      return Refuse("FEN_to_Board : invalid FEN format");
    if (moveNr < 1) return Refuse("Invalid Full-Move nr ( <1 ) ");
    setup.fiftyMoveNr = fifty;
    // Plies played since move 1 with White to move: move 3 with Black to move gives 2 * 2 + 1 = 5.
    setup.halfMoveNr = 2 * (moveNr - 1) + (setup.colorToMove == Black ? 1 : 0);
  } else {
    setup.halfMoveNr = setup.colorToMove == Black ? 1 : 0;
  }

  // Has to pass before SetUp, which fills the fixed-size piece lists without checking their
  // bounds.
  if (const std::string problem = SetupProblem(setup); !problem.empty()) return Refuse("FEN_to_Board : " + problem);

  // The attack test reads the board itself, so the old one is kept aside.
  const Board saved = *this;
  SetUp(setup);
  // After SetUp enemyColor is the side that has just moved, and the checks above guarantee that
  // its king exists. Putting the copy back also recovers the state stack and move history that
  // SetUp emptied.
  if (KingAttacked(enemyColor)) {
    *this = saved;
    return Refuse("FEN_to_Board : the side not to move is in check");
  }
  return "";
}

// Looks at the setup alone and touches no board, so it can run before anything is replaced; ""
// means no problem found. Whether a king stands in check is not tested here.
std::string Board::SetupProblem(const BoardSetup& setup) {
  std::array<std::array<int, 6>, 2> counts{};
  for (int s = 0; s < 64; ++s) {
    if (setup.type[s] < 0) continue;
    if (setup.type[s] == Pawn && (RankOf(s) == 0 || RankOf(s) == 7)) return "pawn on the first or last rank";
    // The count is raised before it is compared, so exactly kListCapacity pieces of a kind still
    // pass.
    if (++counts[setup.color[s]][setup.type[s]] > kListCapacity) return "too many pieces of one kind";
  }
  if (counts[White][King] != 1 || counts[Black][King] != 1) return "one king of each colour expected";
  for (int c = 0; c < 2; ++c) {
    // The colour's a-file corner: a1 = 0 for White, a8 = 56 for Black. The king's home is then 4
    // or 60, and the h-file rook's 7 or 63.
    const int base = 56 * c;
    const bool kingHome = setup.type[base + 4] == King && setup.color[base + 4] == c;
    auto rookOn = [&](int s) { return setup.type[s] == Rook && setup.color[s] == c; };
    if ((setup.canCastleShort[c] && !(kingHome && rookOn(base + 7))) ||
        (setup.canCastleLong[c] && !(kingHome && rookOn(base))))
      return "castling right without king and rook at home";
  }
  if (setup.epSquare >= 0) {
    // The square a pawn of the other side has just passed over.
    const int mover = setup.colorToMove;
    const int other = mover ^ 1;
    const int passed = setup.epSquare;
    // After e2e4 Black is the mover and the passed square is e3 = 20: the pawn must stand on 28
    // (e4), while 12 (e2) and 20 itself must be empty.
    const int pawnSquare = mover == White ? passed - 8 : passed + 8;
    const int origin = mover == White ? passed + 8 : passed - 8;
    const bool rankFits = RankOf(passed) == (mover == White ? 5 : 2);
    if (!rankFits || setup.type[passed] != -1 || setup.type[origin] != -1 || setup.type[pawnSquare] != Pawn ||
        setup.color[pawnSquare] != other)
      return "no pawn can be taken en passant there";
  }
  return "";
}

// Expects a setup that SetupProblem has accepted. The pieces go in through AddNewPieceToBoard, so
// the lists, bitboards and scores are built up from the cleared board.
void Board::SetUp(const BoardSetup& setup) {
  ClearBoard();
  colorToMove = setup.colorToMove;
  enemyColor = colorToMove ^ 1;
  // Kings first: the king is always the first entry of its list.
  for (int pass = 0; pass < 2; ++pass) {
    for (int counter = 0; counter < 64; ++counter) {
      const int s = BitBoard::flip[counter];
      if (setup.type[s] < 0 || (setup.type[s] == King) != (pass == 0)) continue;
      AddNewPieceToBoard(setup.color[s], setup.type[s], s);
    }
  }
  canCastleShort = setup.canCastleShort;
  canCastleLong = setup.canCastleLong;
  epSquare = setup.epSquare;
  fiftyMoveNr = setup.fiftyMoveNr;
  halfMoveNr = setup.halfMoveNr;
  // Lets ply numbers be turned into indexes of moveHistory, which starts empty here.
  historyStartPly = halfMoveNr;
  // Entries of an earlier game are never read again.
  stateStack.clear();
  // The bottom record describes the starting position. With it the stack stays one entry longer
  // than the move history, so undoing the first move still finds a state to restore.
  StoreBoardState();
  moveHistory.clear();
}

// Appends the piece to the end of its list and stores that index with the square. An occupied
// square is logged and nothing changes; the caller must see to it that the list has room.
void Board::AddNewPieceToBoard(int color, int type, int square) {
  if (squareContent[square].pieceType != -1) {
    logPrint("Square is not empty");
    return;
  }
  const int index = pieceCount[color][type];
  pieceList[color][type][index] = square;
  squareContent[square] = {type, color, index};
  const u64 bit = BitBoard::Identity[square];
  pieceBB[color][type] |= bit;
  colorPieces[color] |= bit;
  allPieces |= bit;
  ++totalPieces[color];
  ++pieceCount[color][type];
  material[color] += evaluator->pieceValue[type];
  pstScore[color] += evaluator->pst[color][type][square];
}

// Keeps the list free of gaps by moving its last entry into the hole: removing square 0 from {0,
// 7, 35} leaves {35, 7, -1}. List order therefore changes, and adding the piece again puts it at
// the end. The square must hold a piece.
void Board::RemovePieceFromBoard(int square) {
  const SquareContentInfo info = squareContent[square];
  const int color = info.pieceColor;
  const int type = info.pieceType;
  // A rook captured on its home corner takes that castling right with it. This relies on
  // enemyColor still being the victim's side, so MakeMove flips the turn only after the capture.
  if (type == Rook && color == enemyColor) {
    const int base = 56 * color;
    if (square == base) canCastleLong[color] = false;
    if (square == base + 7) canCastleShort[color] = false;
  }
  squareContent[square] = SquareContentInfo{};
  const u64 bit = BitBoard::Identity[square];
  pieceBB[color][type] &= ~bit;
  colorPieces[color] &= ~bit;
  allPieces &= ~bit;
  --totalPieces[color];
  const int last = --pieceCount[color][type];
  if (info.listIndex != last) {
    const int moved = pieceList[color][type][last];
    pieceList[color][type][info.listIndex] = moved;
    squareContent[moved].listIndex = info.listIndex;
  }
  pieceList[color][type][last] = -1;
  material[color] -= evaluator->pieceValue[type];
  pstScore[color] -= evaluator->pst[color][type][square];
}

// The target must be empty: the XOR would clear an occupied square's bit in allPieces, and the
// other piece's list entry would go stale. The piece keeps its list index, so a king stays first
// in its list.
void Board::MovePieceOnBoard(int from, int to) {
  const SquareContentInfo info = squareContent[from];
  const int color = info.pieceColor;
  const int type = info.pieceType;
  squareContent[to] = info;
  squareContent[from] = SquareContentInfo{};
  pieceList[color][type][info.listIndex] = to;
  const u64 change = BitBoard::Identity[from] | BitBoard::Identity[to];
  pieceBB[color][type] ^= change;
  colorPieces[color] ^= change;
  allPieces ^= change;
  pstScore[color] += evaluator->pst[color][type][to] - evaluator->pst[color][type][from];
}

// Records the position as it stands after a move, so the top of the stack matches the current
// board. Only what the piece primitives cannot work out backwards is stored; material and square
// scores are not.
void Board::StoreBoardState() {
  BoardState state;
  state.canCastleShortWhite = canCastleShort[White];
  state.canCastleLongWhite = canCastleLong[White];
  state.canCastleShortBlack = canCastleShort[Black];
  state.canCastleLongBlack = canCastleLong[Black];
  state.hasCastledWhite = hasCastled[White];
  state.hasCastledBlack = hasCastled[Black];
  state.epSquare = epSquare;
  state.fiftyMoveNr = fiftyMoveNr;
  state.capturedType = capturedType;
  state.capturedSquare = capturedSquare;
  state.lastPawnMovePly = lastPawnMovePly;
  stateStack.push_back(state);
}

// The top record belongs to the position being left, so it is dropped first and the one below is
// read. At least two records must be on the stack.
void Board::RestoreBoardState() {
  stateStack.pop_back();
  const BoardState& state = stateStack.back();
  canCastleShort[White] = state.canCastleShortWhite;
  canCastleLong[White] = state.canCastleLongWhite;
  canCastleShort[Black] = state.canCastleShortBlack;
  canCastleLong[Black] = state.canCastleLongBlack;
  hasCastled[White] = state.hasCastledWhite;
  hasCastled[Black] = state.hasCastledBlack;
  epSquare = state.epSquare;
  fiftyMoveNr = state.fiftyMoveNr;
  capturedType = state.capturedType;
  capturedSquare = state.capturedSquare;
  lastPawnMovePly = state.lastPawnMovePly;
}

bool Board::IsDrawnByMaterial() const {
  // Kings with bishops only, all on squares of one colour: no mate is
  // possible, however many bishops there are.
  if (totalPieces[White] - 1 == pieceCount[White][Bishop] && totalPieces[Black] - 1 == pieceCount[Black][Bishop]) {
    // Bit 0 (a1) is clear and bit 1 (b1) is set, so the mask picks the light squares. Bare kings
    // have no bishops at all and count as drawn here too.
    constexpr u64 kLightSquares = 0x55AA55AA55AA55AAULL;
    const u64 bishops = pieceBB[White][Bishop] | pieceBB[Black][Bishop];
    if ((bishops & kLightSquares) == 0 || (bishops & ~kLightSquares) == 0) return true;
  }
  for (int c = 0; c < 2; ++c) {
    // From here on a side may have at most its king and two minor pieces.
    if (totalPieces[c] > 3) return false;
    if (pieceCount[c][Pawn] > 0 || pieceCount[c][Queen] > 0 || pieceCount[c][Rook] > 0) return false;
    if (pieceCount[c][Bishop] >= 2) return false;
  }
  for (int c = 0; c < 2; ++c) {
    const int bishops = pieceCount[c][Bishop];
    const int knights = pieceCount[c][Knight];
    // A lone king, one bishop, or one or two knights count as unable to win, and both sides must
    // be in that state. Bishop and knight together do not qualify.
    const bool lacksMate = (bishops == 0 && knights <= 2) || (bishops == 1 && knights == 0);
    if (!lacksMate) return false;
  }
  return true;
}

// Plays a generated move and returns false if it breaks the rules of check or castling. The move
// stays on the board even then, so the caller must call UnMakeMove after either result.
bool Board::MakeMove(const Move& move) {
  const int c = colorToMove;
  const int base = 56 * c;
  const int from = move.fromSquare;
  const int to = move.toSquare;
  const int kind = move.moveType;
  // Less historyStartPly, this is the move's own index in moveHistory: after a set-up at ply 10,
  // the third move has 12 here and index 2.
  const int halfMoveBefore = halfMoveNr;
  ++halfMoveNr;
  ++fiftyMoveNr;
  // Cleared for each move, because UnMakeMove puts back a piece whenever capturedType is not -1.
  capturedSquare = -1;
  capturedType = -1;
  bool legal = true;

  // For ordinary moves the kind is the type of the moving piece, from King = 0 to Pawn = 5.
  if (kind >= 0 && kind <= Pawn) {
    if (canCastleShort[c] || canCastleLong[c]) {
      if (kind == King) {
        canCastleShort[c] = false;
        canCastleLong[c] = false;
      } else if (kind == Rook) {
        if (from == base) canCastleLong[c] = false;
        if (from == base + 7) canCastleShort[c] = false;
      }
    }
    if (kind == Pawn) fiftyMoveNr = 0;
    if (squareContent[to].pieceType != -1) {
      capturedSquare = to;
      capturedType = squareContent[to].pieceType;
      // The victim has to leave before the mover arrives, since MovePieceOnBoard needs an empty
      // target.
      RemovePieceFromBoard(to);
      fiftyMoveNr = 0;
    }
    MovePieceOnBoard(from, to);
  } else if (kind == CastleLong || kind == CastleShort) {
    // Asked while king and rook are still at home. An illegal castling is carried out all the
    // same, so that UnMakeMove can reverse it like a legal one.
    legal = moveGenerator->CastleIsLegal(kind);
    if (kind == CastleLong) {
      MovePieceOnBoard(base + 4, base + 2);
      MovePieceOnBoard(base, base + 3);
    } else {
      MovePieceOnBoard(base + 4, base + 6);
      MovePieceOnBoard(base + 7, base + 5);
    }
    hasCastled[c] = true;
    canCastleShort[c] = false;
    canCastleLong[c] = false;
  } else if (kind == PawnDoubleStep) {
    MovePieceOnBoard(from, to);
    fiftyMoveNr = 0;
  } else if (kind == EnPassant) {
    // The captured pawn is beside the mover, not on the target: White taking on e6 (44) removes
    // the pawn on e5 (36). epSquare still holds the previous move's value here and is replaced
    // further down.
    const int victim = c == White ? epSquare - 8 : epSquare + 8;
    capturedSquare = victim;
    capturedType = Pawn;
    RemovePieceFromBoard(victim);
    MovePieceOnBoard(from, to);
    fiftyMoveNr = 0;
  } else if (kind >= PromoteQueen && kind <= PromoteKnight) {
    if (squareContent[to].pieceType != -1) {
      capturedSquare = to;
      capturedType = squareContent[to].pieceType;
      RemovePieceFromBoard(to);
    }
    // Lists are kept by type, so a promotion takes the pawn out and adds a new piece rather than
    // moving one.
    RemovePieceFromBoard(from);
    AddNewPieceToBoard(c, kind - 14, to);
    fiftyMoveNr = 0;
  } else if (kind != NullMoveKind) {
    // An unknown kind moves no piece, yet the turn, state and history still advance, which keeps
    // it paired with UnMakeMove.
    logPrint("Invalid special move nr");
  }
  // The square passed over: e2e4 gives (12 + 28) / 2 = 20, which is e3. Any other move clears it,
  // as the right lasts for one reply only.
  epSquare = kind == PawnDoubleStep ? (from + to) / 2 : -1;
  // No position repeats across a pawn move or a capture: the repetition test
  // looks back only to the last of them.
  if (fiftyMoveNr == 0) lastPawnMovePly = halfMoveBefore;

  // Tested with the pieces already moved, so pinned pieces, king steps into attack and lines
  // opened by an en passant capture are all caught the same way.
  if (legal && KingAttacked(c)) legal = false;
  ToggleMoveColor();
  StoreBoardState();
  moveHistory.push_back(move);
  return legal;
}

// `move` must be the last one made. The turn is flipped back first, so c is the side that made the
// move and e the owner of any captured piece.
void Board::UnMakeMove(const Move& move) {
  const int e = colorToMove;
  ToggleMoveColor();
  --halfMoveNr;
  const int c = colorToMove;
  const int base = 56 * c;
  const int kind = move.moveType;
  if ((kind >= 0 && kind <= Pawn) || kind == PawnDoubleStep || kind == EnPassant) {
    MovePieceOnBoard(move.toSquare, move.fromSquare);
  } else if (kind >= PromoteQueen && kind <= PromoteKnight) {
    RemovePieceFromBoard(move.toSquare);
    AddNewPieceToBoard(c, Pawn, move.fromSquare);
  } else if (kind == CastleLong) {
    MovePieceOnBoard(base + 2, base + 4);
    MovePieceOnBoard(base + 3, base);
  } else if (kind == CastleShort) {
    MovePieceOnBoard(base + 6, base + 4);
    MovePieceOnBoard(base + 5, base + 7);
  } else if (kind != NullMoveKind) {
    logPrint("Invalid special move nr");
  }
  // Runs after the mover has left, because AddNewPieceToBoard refuses an occupied square, and
  // before RestoreBoardState, which overwrites the captured fields with those of the move before.
  if (capturedType != -1) AddNewPieceToBoard(e, capturedType, capturedSquare);
  RestoreBoardState();
  moveHistory.pop_back();
}

// Reads the first list entry as the king's square, which holds because SetUp places the kings
// first and moves keep their index.
bool Board::KingAttacked(int color) const {
  return moveGenerator->attack->IsAttackedBy(pieceList[color][King][0], color ^ 1);
}

bool Board::IsInCheck() const { return KingAttacked(colorToMove); }

bool Board::IsPracticallyDrawn() const {
  // Counted in plies, so 100 means fifty moves by each side.
  if (fiftyMoveNr >= 100) return true;
  // Compares moves, not positions: the last move counts as a repetition if the same one was played
  // since the last pawn move or capture. Histories shorter than 11 moves are not examined.
  if (moveHistory.size() >= 11) {
    const Move& last = moveHistory.back();
    // A set-up may start at any move number; the history starts at 0.
    const int firstIndex = lastPawnMovePly - historyStartPly;
    // After a set-up at ply 40, lastPawnMovePly is 0 until a pawn move or capture, so firstIndex
    // is -40 and the test against 0 keeps the index valid.
    for (int i = static_cast<int>(moveHistory.size()) - 2; i >= firstIndex && i >= 0; --i) {
      const Move& m = moveHistory[i];
      if (m.fromSquare == last.fromSquare && m.toSquare == last.toSquare && m.moveType == last.moveType &&
          m.captureInfo == last.captureInfo)
        return true;
    }
  }
  return IsDrawnByMaterial();
}

// Only the first four characters are checked; a promotion letter or any other tail is left to the
// caller.
bool Board::StringIsLANMove(const std::string& text) {
  if (text.size() < 4) return false;
  auto isFile = [](char ch) { return ch >= 'a' && ch <= 'h'; };
  auto isRank = [](char ch) { return ch >= '1' && ch <= '8'; };
  return isFile(text[0]) && isRank(text[1]) && isFile(text[2]) && isRank(text[3]);
}

// A bad letter is logged but still converted, so the result may lie outside 0..7; the move lookup
// checks its text beforehand.
int Board::CharToFile(char c) const {
  if (c < 'a' || c > 'h') logPrint(std::string("invalid fileChar : ") + c);
  return c - 'a';
}

int Board::CharToRank(char c) const {
  if (c < '1' || c > '8') logPrint(std::string("invalid rankChar : ") + c);
  return c - '1';
}

// "e4" gives 4 + 8 * 3 = 28. Text that is too short gives -1, while longer text is logged and its
// first two characters are used.
int Board::StringToPosition(const std::string& text) const {
  if (text.size() != 2) {
    logPrint("invalid PositionString : " + text);
    if (text.size() < 2) return -1;
  }
  return CharToFile(text[0]) + 8 * CharToRank(text[1]);
}

Move Board::FindMoveOnBoard(const std::string& text) { return FindLANMoveOnBoard(text); }

// Gives the first generated move that fits, or NoMove. The generator does not rule out leaving the
// king in check, so the caller still has to test legality. Without a promotion letter the first
// matching promotion is taken.
Move Board::FindLANMoveOnBoard(const std::string& text) {
  if (!StringIsLANMove(text)) return MoveDo::NoMove;
  const int from = StringToPosition(text.substr(0, 2));
  const int to = StringToPosition(text.substr(2, 2));
  int promotion = -1;
  if (text.size() == 5) {
    switch (text[4]) {
      case 'Q':
      case 'q':
        promotion = PromoteQueen;
        break;
      case 'R':
      case 'r':
        promotion = PromoteQueen + 1;
        break;
      case 'B':
      case 'b':
        promotion = PromoteQueen + 2;
        break;
      case 'N':
      case 'n':
        promotion = PromoteKnight;
        break;
      default:
        logPrint(std::string("invalid PieceChar : ") + text[4]);
        return MoveDo::NoMove;
    }
  }
  MoveList list;
  moveGenerator->GenerateMoves(list);
  for (const Move& m : list) {
    if (m.fromSquare != from || m.toSquare != to) continue;
    // A letter must match the kind exactly, so "e2e4q" finds nothing for an ordinary pawn move.
    if (promotion >= 0 && m.moveType != promotion) continue;
    return m;
  }
  return MoveDo::NoMove;
}

}  // namespace gorvel

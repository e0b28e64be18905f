// Iterative-deepening alpha-beta search with an aspiration window at the
// root, null-window probes of non-main-line moves, killers, check and
// seventh-rank extensions and a capture search below the nominal depth.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engines/common/root_window.h"
#include "engines/zaz/zazchess/zaz.h"

namespace zaz {

namespace {

constexpr bool IsMove(const MOVETYPE& m) { return m.movpiece != EMPTY; }

// A mate further from the root is less bad, so the losing side puts it off and the winning side
// takes the shortest: ply 1 gives -32000, ply 3 gives -31744.
constexpr i64 MatedValue(i64 atPly) { return -(32000 - 128 * (atPly - 1)); }

// Values beyond it are mates.
constexpr i64 kMateBound = 28800;

}  // namespace

// The constructor sets both to the real clock and the console.
i64 ZAZ::Now() { return clock(); }

void ZAZ::Emit(const std::string& line) { output(line); }

// Either source may be absent: a null stopRequest and a nodeLimit of 0 both mean no limit of that
// kind.
bool ZAZ::StopRequested() const {
  return (stopRequest != nullptr && stopRequest->load(std::memory_order_relaxed)) ||
         (nodeLimit > 0 && nodeCount >= nodeLimit);
}

// Also refreshes timer.elapsed, so the seconds DisplayMove prints are those of the latest clock
// test.
bool ZAZ::TimeIsUp() {
  const i64 elapsedUs = Now() - timer.startTime;
  timer.elapsed = elapsedUs / 1000000;
  // Whole milliseconds against a millisecond limit; for timeLimit seconds
  // this is exactly "whole seconds elapsed >= timeLimit".
  const i64 limitMs = timeLimitMs > 0 ? timeLimitMs : timeLimit * 1000;
  return elapsedUs / 1000 >= limitMs;
}

std::string ZAZ::FindMove() {
  // The per-ply tables are sized for MAXPLY plies.
  plyLimit = std::clamp<i64>(searchDepthLimit > 0 ? searchDepthLimit : depthLimit, 1, MAXPLY);
  programColor = player;
  timer = TIMERTYPE{Now(), 0};
  nodeCount = 0;
  timedOut = false;
  shownMove = emptyMove;
  shownIteration = 0;
  // Drawn once per search: RootBonus mixes the same salt into each iteration and re-search, so the
  // values of a root move stay comparable between them.
  windowSalt = rootWindow > 0 ? static_cast<std::uint64_t>(windowRnd.Next(INT64_MAX)) : 0;
  // Perform appends to the stack; room for the deepest line keeps it from
  // reallocating while the generators work on it.
  moveStack.reserve(U(stackIndex + plyLimit + 4));

  // Needs plyLimit and player, both settled by now: the first bounds the slots cleared, the second
  // decides whose seventh-rank pawn goes into which entry.
  clearkillmove();
  pawnBits = {};
  CalcPVTable();
  rootHeavyMen = 0;
  for (const i64 c : {WHITE, BLACK}) {
    for (i64 i = 1; i <= lastPiece[U(c)]; ++i) {
      const i64 piece = pieceTab[U(c)][U(i)].ipiece;
      rootHeavyMen += piece == PAWN || piece == ROOK || piece == QUEEN;
    }
  }

  // An INFTYPE holds values as seen by the side that moved into the position. At the root that is
  // the opponent, hence the minus sign.
  rootInfo.staticValue = -rootValue;
  rootInfo.evaluation = -rootValue;
  iteration = 0;
  mainLine = MLINE{};
  mainValue = rootValue;
  mainBonus = 0;
  rootMoveBonus = 0;
  // Larger than a real value, so the first std::min below takes mainValue - 128.
  windowLow = 32767;

  do {
    // How well the side stands, without the window's bonus, for the contempt.
    if (iteration <= 1) firstValue = MainScore();
    // The lower edge never rises from one iteration to the next: a value of 40 sets it to -88, and
    // a later value of 100 leaves it there.
    windowLow = std::min(windowLow, mainValue - 128);
    ++iteration;
    // The upper edge lies above the best mate value, 32000, so this pass can fail low but not
    // high.
    const i64 v = callsearch(windowLow, 32512);
    if (v <= windowLow && !timedOut && rootMoveCount > 0) {
      // With mainValue no longer above windowLow, loopbody leaves the clock unread during the
      // second pass, so a replacement move can be found. StopRequested still ends it.
      mainValue = windowLow;
      callsearch(-32512, windowLow - 16);
      // The second pass may cut off after its first move and leave a count of 1, which the test
      // below would take for a forced move.
      rootMoveCount = 2;
    }
    if (timedOut) break;
    if (onIteration) onIteration();
    if (TimeIsUp() || StopRequested() || iteration >= plyLimit || rootMoveCount <= 1) break;
    if (iterationLimit > 0 && iteration >= iterationLimit && !MatingAhead()) break;
  } while (std::abs(mainValue) < kMateBound);

  // The bonus only chose the move; what stays is the move's own value.
  mainValue = MainScore();
  mainBonus = 0;
  DisplayMove();
  PrintBestMove();
  return retMvStr();
}

// One pass over the root moves. The mainLine left by the previous pass supplies the move tried
// first.
i64 ZAZ::callsearch(i64 alpha, i64 beta) {
  rootInfo.onMainLine = IsMove(mainLine.a[1]);
  rootMoveCount = 0;
  const i64 v = search(alpha, beta, iteration, rootInfo, mainLine);
  // Without a legal move updatebestline was never reached, so the mate or stalemate value has to
  // be stored here.
  if (rootMoveCount == 0) {
    mainValue = v;
    mainBonus = 0;
  }
  return v;
}

// Returns the value for the side to move. A side in check gets the full set of moves even with no
// depth left, because standing pat is no answer to a check.
i64 ZAZ::search(i64 alpha, i64 beta, i64 depthLeft, INFTYPE& info, MLINE& bestLine) {
  SEARCHTYPE S;
  S.capturesOnly = depthLeft <= 0 && !givesCheck[U(ply - 1)];
  if (S.capturesOnly) {
    // Standing pat.
    S.bestValue = -info.evaluation;
    if (alpha < S.bestValue) {
      if (S.bestValue >= beta) return S.bestValue;
      alpha = S.bestValue;
    }
  } else {
    S.bestValue = MatedValue(ply);
  }
  PARAMTYPE P{alpha, beta, depthLeft, &info, &bestLine, &S};
  searchmovgen(P);
  // After a stop the moves were not all tried, so neither the stalemate test nor the killer update
  // may rely on the result.
  if (timedOut) return S.bestValue;
  // An untouched mated value means no legal move was found. Without a check that is stalemate.
  // Moves pruned by cut raise bestValue, so they do not look like missing moves.
  if (S.bestValue == MatedValue(ply) && !KingAttacked()) return 0;
  updatekill(bestLine.a[U(ply)]);
  return S.bestValue;
}

// True means the node is finished, by a cutoff or a stop. The generators pass it straight up, and
// searchmovgen then returns.
bool ZAZ::TryMove(const MOVETYPE& move, PARAMTYPE& params) {
  Mo() = move;
  return loopbody(params);
}

// Tries the likeliest refutations first: best-line move, recaptures, killers, then the rest. Moves
// are searched as they are generated, so a cutoff saves generating the later ones. genPhase tells
// generatedbefore which groups have had their turn.
void ZAZ::searchmovgen(PARAMTYPE& P) {
  SEARCHTYPE& S = *P.state;
  Mo() = emptyMove;
  if (IsMove(P.bestLine->a[U(ply)])) {
    S.genPhase = 0;
    if (TryMove(P.bestLine->a[U(ply)], P)) return;
  }
  const MOVETYPE pre = Mpre();
  if (IsMove(pre) && pre.movpiece != KING) {
    S.genPhase = 1;
    if (capmovgen(pre.tosquare, P)) return;
  }
  S.genPhase = 2;
  if (!S.capturesOnly && IsMove(pre)) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
      // A killer comes from another position at this ply, so KillMovGen must accept it here first.
      // It is given a copy, and the stored move is what gets tried.
      MOVETYPE killer = killerMoves[slot][U(ply)];
      if (IsMove(killer) && KillMovGen(killer)) {
        if (TryMove(killerMoves[slot][U(ply)], P)) return;
      }
    }
  }
  S.genPhase = 3;
  // Slot 0 holds the king, which is never a victim, so the loop starts at 1.
  for (i64 v = 1; v <= lastPiece[U(opponent)]; ++v) {
    const PIECETAB& victim = pieceTab[U(opponent)][U(v)];
    if (victim.ipiece == EMPTY) continue;
    // The piece that just moved was tried as a recapture in phase 1.
    if (IsMove(pre) && victim.isquare == pre.tosquare) continue;
    if (capmovgen(victim.isquare, P)) return;
  }
  if (S.capturesOnly) {
    // The entry at ply - 1 belongs to the side to move: its own previous move, two plies back,
    // wrote it. The opponent may have taken the pawn since, hence the board test.
    const i64 sq = passedPawnSq[U(ply - 1)];
    if (sq >= 0 && board[U(sq)].piece == PAWN && board[U(sq)].color == player) {
      if (noncapmovgen(sq, P)) return;
    }
  } else {
    if (castlingmovgen(P)) return;
    for (i64 i = lastPiece[U(player)]; i >= 0; --i) {
      const PIECETAB& e = pieceTab[U(player)][U(i)];
      if (e.ipiece == EMPTY) continue;
      if (noncapmovgen(e.isquare, P)) return;
    }
  }
  epcapmovgen(P);
}

// Tries the captures on square t, pawns first and then the officers from the last slot down to the
// king.
bool ZAZ::capmovgen(i64 t, PARAMTYPE& P) {
  MOVETYPE m;
  m.tosquare = t;
  m.special = false;
  m.captured = board[U(t)].piece;
  m.movpiece = PAWN;
  // The square behind the target, seen from the capturing side; its two neighbours are where a
  // capturing pawn must stand.
  const i64 base = t - pawnStep[U(player)];
  for (const i64 s : {base - 1, base + 1}) {
    if (!OnBoard(s) || board[U(s)].piece != PAWN || board[U(s)].color != player) continue;
    m.fromsquare = s;
    if (t < 8 || t > 111) {
      m.special = true;
      for (i64 p = QUEEN; p <= KNIGHT; ++p) {
        m.movpiece = p;
        if (TryMove(m, P)) return true;
      }
      m.special = false;
    } else {
      if (TryMove(m, P)) return true;
    }
  }
  for (i64 i = lastOfficer[U(player)]; i >= 0; --i) {
    const PIECETAB e = pieceTab[U(player)][U(i)];
    if (e.ipiece == EMPTY || e.ipiece == PAWN) continue;
    // The table is indexed by the difference of the squares, shifted by 120 to stay non-negative:
    // a rook three rows below its target has a difference of 48 and reads entry 168.
    const ATTACKTABTYPE& a = attackTable[U(t - e.isquare + 120)];
    if ((a.attackers & pieceBit[U(e.ipiece)]) == 0) continue;
    if (e.ipiece != KING && e.ipiece != KNIGHT) {
      i64 s = e.isquare + a.step;
      while (s != t && board[U(s)].piece == EMPTY) s += a.step;
      if (s != t) continue;
    }
    m.fromsquare = e.isquare;
    m.movpiece = e.ipiece;
    if (TryMove(m, P)) return true;
  }
  return false;
}

// Takes its move from Mo(), where noncapmovgen has just put it, and tries the four new pieces,
// queen first. movpiece then names the new piece, not the pawn.
bool ZAZ::pawnpromotiongen(PARAMTYPE& P) {
  MOVETYPE m = Mo();
  m.special = true;
  for (i64 p = QUEEN; p <= KNIGHT; ++p) {
    m.movpiece = p;
    if (TryMove(m, P)) return true;
  }
  Mo().special = false;
  return false;
}

bool ZAZ::noncapmovgen(i64 f, PARAMTYPE& P) {
  MOVETYPE m;
  m.special = false;
  m.movpiece = board[U(f)].piece;
  m.captured = EMPTY;
  m.fromsquare = f;
  switch (m.movpiece) {
    case PAWN: {
      const i64 t = f + pawnStep[U(player)];
      if (board[U(t)].piece != EMPTY) return false;
      m.tosquare = t;
      if (t < 8 || t > 111) {
        Mo() = m;
        return pawnpromotiongen(P);
      }
      if (TryMove(m, P)) return true;
      // A pawn one step from promotion also matches this range but has returned above, so what
      // remains stands on its starting row. From 20 the single step goes to 36 and the double step
      // to 52.
      if (f < 24 || f > 95) {
        const i64 t2 = 2 * t - f;
        if (board[U(t2)].piece == EMPTY) {
          m.tosquare = t2;
          if (TryMove(m, P)) return true;
        }
      }
      return false;
    }
    case KNIGHT:
    case KING: {
      const auto& steps = m.movpiece == KNIGHT ? knightSteps : directions;
      for (i64 i = 7; i >= 0; --i) {
        const i64 t = f + steps[U(i)];
        if (!OnBoard(t) || board[U(t)].piece != EMPTY) continue;
        m.tosquare = t;
        if (TryMove(m, P)) return true;
      }
      return false;
    }
    case QUEEN:
    case ROOK:
    case BISHOP: {
      // Directions 0 to 3 are the rook's lines and 4 to 7 the bishop's; a queen runs through both
      // sets.
      const i64 first = m.movpiece == ROOK ? 3 : 7;
      const i64 last = m.movpiece == BISHOP ? 4 : 0;
      for (i64 i = first; i >= last; --i) {
        const i64 d = directions[U(i)];
        for (i64 t = f + d; OnBoard(t) && board[U(t)].piece == EMPTY; t += d) {
          m.tosquare = t;
          if (TryMove(m, P)) return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

bool ZAZ::castlingmovgen(PARAMTYPE& P) {
  MOVETYPE m;
  m.special = true;
  m.movpiece = KING;
  m.captured = EMPTY;
  for (const CSTPE& c : castlingMoves[U(player)]) {
    m.tosquare = c.kingto;
    m.fromsquare = c.kingfrom;
    MOVETYPE probe = m;
    if (KillMovGen(probe) && TryMove(m, P)) return true;
  }
  return false;
}

bool ZAZ::epcapmovgen(PARAMTYPE& P) {
  const MOVETYPE pre = Mpre();
  // A single step changes the square by 16 and a double step by 32, so this keeps double steps
  // only. For one from 20 to 52 the target is the mean, 36.
  if (pre.movpiece != PAWN || std::abs(pre.tosquare - pre.fromsquare) <= 31) return false;
  MOVETYPE m;
  m.special = true;
  m.movpiece = PAWN;
  m.captured = EMPTY;
  m.tosquare = (pre.tosquare + pre.fromsquare) / 2;
  for (const i64 s : {pre.tosquare - 1, pre.tosquare + 1}) {
    if (!OnBoard(s)) continue;
    m.fromsquare = s;
    MOVETYPE probe = m;
    if (KillMovGen(probe) && TryMove(m, P)) return true;
  }
  return false;
}

// Keeps a move from being searched twice when a later phase generates it again.
bool ZAZ::generatedbefore(PARAMTYPE& P) {
  const SEARCHTYPE& S = *P.state;
  if (S.genPhase == 0) return false;
  const MOVETYPE& m = Mo();
  if (EqMove(m, P.bestLine->a[U(ply)])) return true;
  // The capture search skips the killers, so there is nothing to leave out on their account; in
  // phase 2 the move is itself a killer and would exclude itself.
  if (S.capturesOnly || S.genPhase == 2) return false;
  // Killers are only tried after a move; without one they still need a turn.
  if (!IsMove(Mpre())) return false;
  return EqMove(m, killerMoves[0][U(ply)]) || EqMove(m, killerMoves[1][U(ply)]);
}

// Searches the move in Mo() and works its value into the node. False goes on to the next move,
// true ends the node.
bool ZAZ::loopbody(PARAMTYPE& P) {
  SEARCHTYPE& S = *P.state;
  INFTYPE& info = *P.info;
  if (generatedbefore(P)) return false;
  // A root move's bonus counts as part of its value: its subtree is searched
  // against the window moved down by it, so that the values below it stay
  // the position's own.
  const i64 bonus = ply == 1 ? RootBonus(Mo()) : 0;
  if (ply < plyLimit) S.line.a[U(ply + 1)] = emptyMove;
  S.childInfo.onMainLine = false;
  S.narrowWindow = false;
  if (info.onMainLine) {
    if (S.genPhase == 0) {
      S.childInfo.onMainLine = IsMove(P.bestLine->a[U(ply + 1)]);
    } else {
      // Once a value at or above alpha exists, later moves need only be shown not to beat it,
      // which the null window does more cheaply.
      S.narrowWindow = S.bestValue >= P.alpha;
    }
  }
  // A second round follows only a null-window fail high. The move has been taken back by then, so
  // update has to make it again.
  for (;;) {
    if (update(P)) return false;
    if (!drawgame(S) && ply < plyLimit) {
      std::swap(player, opponent);
      ++ply;
      // With alpha 100 and a bonus of 5 the position itself must exceed 95, so the null window
      // handed down is -96 to -95.
      const i64 childAlpha = (S.narrowWindow ? -P.alpha - 1 : -P.beta) + bonus;
      S.childInfo.evaluation = -search(childAlpha, -P.alpha + bonus, S.childDepth, S.childInfo, S.line);
      --ply;
      std::swap(player, opponent);
    }
    unPerform();
    if (ply == 1) {
      // A mate keeps its own value, so that the shortest is played at every
      // level.
      rootMoveBonus = std::abs(S.childInfo.evaluation) < kMateBound ? bonus : 0;
      S.childInfo.evaluation += rootMoveBonus;
    }
    // A child broken off by a stop has no usable value. A stop noticed just below comes after a
    // finished child, whose value still counts before the return.
    if (timedOut) return true;
    if (iteration > 1 && StopRequested()) {
      timedOut = true;
    } else if (windowLow < mainValue) {
      timedOut = TimeIsUp() && iteration > 1;
    }
    S.bestValue = std::max(S.bestValue, S.childInfo.evaluation);
    // The best-line move is recorded even when it fails low. At the root this lowers mainValue,
    // and once that is no longer above windowLow the clock is ignored until a better move is
    // found.
    if (EqMove(Mo(), P.bestLine->a[U(ply)])) updatebestline(P);
    if (P.alpha >= S.bestValue) return timedOut;
    updatebestline(P);
    if (S.bestValue >= P.beta) return true;
    // The cap keeps the window open: with a best value of 100 and beta 105 the bound becomes 104,
    // not 108.
    if (P.depthLeft >= 2 && info.onMainLine && !S.narrowWindow) {
      // Later moves must beat the main-line move by more than 8.
      S.bestValue = std::min(P.beta - 1, S.bestValue + 8);
    }
    P.alpha = S.bestValue;
    if (!S.narrowWindow || timedOut) return timedOut;
    // Failed high on the null window: search it again with the full window.
    S.narrowWindow = false;
  }
}

// True means the move is skipped and the board is as before. On false the move stands on the board
// and the caller must call unPerform.
bool ZAZ::update(PARAMTYPE& P) {
  SEARCHTYPE& S = *P.state;
  const MOVETYPE m = Mo();
  ++nodeCount;
  S.childDepth = P.depthLeft - 1;
  // Piece numbers rise from queen to knight, so among these the victim is worth no more than the
  // capturer. Recaptures and captures by the piece this side moved last are exempt. ply >= 3 makes
  // sure that earlier move belongs to this search.
  if (iteration <= 1 && S.capturesOnly && ply >= 3 && m.captured >= m.movpiece && S.genPhase != 1 &&
      m.fromsquare != moveStack[U(stackIndex - 2)].tosquare) {
    DisplayMove();
    return true;
  }
  // The parent's value is the opponent's view, so subtracting it changes sides: a root value of 50
  // is stored as -50, and a move gaining 10 gives 60.
  S.childInfo.staticValue = StatEvalu(m) - P.info->staticValue;
  givesCheck[U(ply)] = PieceAttacks(m.movpiece, player, m.tosquare, pieceTab[U(opponent)][0].isquare);
  if (givesCheck[U(ply)]) S.childDepth = P.depthLeft;
  passedPawnSq[U(ply + 1)] = passedPawnSq[U(ply - 1)];
  if (m.movpiece == PAWN && (m.tosquare < 24 || m.tosquare >= 96)) {
    passedPawnSq[U(ply + 1)] = m.tosquare;
    S.childDepth = P.depthLeft;
  }
  // A quiet last-ply move that cannot lift the static value above alpha is dropped before it is
  // made. The root is exempt, so rootMoveCount sees each legal move there.
  if (S.childDepth <= 0 && !givesCheck[U(ply)] && ply > 1) {
    if (cut(S.childInfo.staticValue, P)) {
      DisplayMove();
      return true;
    }
  }
  Perform(m, false);
  // player is still the side that moved, so this rejects moves that leave its own king in check.
  if (KingAttacked()) {
    unPerform();
    return true;
  }
  const i64 pawnSq = passedPawnSq[U(ply + 1)];
  // The pawn may have moved on or promoted with this very move, or been captured earlier.
  if (pawnSq >= 0 && (board[U(pawnSq)].piece != PAWN || board[U(pawnSq)].color != player)) {
    passedPawnSq[U(ply + 1)] = -1;
  }
  if (ply == 1) {
    ++rootMoveCount;
    // Static values build on the parent's, so this small random amount carries through the subtree
    // and varies the choice between close root moves.
    S.childInfo.staticValue += rnd.Next(4);
  }
  S.childInfo.evaluation = S.childInfo.staticValue;
  DisplayMove();
  return false;
}

bool ZAZ::MatingAhead() const { return mating && programColor == (materialBalance >= 0 ? WHITE : BLACK); }

// The key packs the move into separate bit fields; squares stay below 128 and fit 7 bits each.
// From 20 to 52 fills the low 14 bits with 6676, and the piece number keeps promotions apart.
i64 ZAZ::RootBonus(const MOVETYPE& move) const {
  if (MatingAhead()) return 0;
  const auto key =
      static_cast<std::uint64_t>(move.fromsquare | move.tosquare << 7 | move.movpiece << 14 | i64{move.special} << 17);
  return chess::RootWindowBonus(windowSalt, key, rootWindow);
}

bool ZAZ::cut(i64 value, PARAMTYPE& P) {
  if (P.alpha < value) return false;
  P.state->bestValue = std::max(P.state->bestValue, value);
  return true;
}

// Only a capture or a promotion to a minor piece can leave a position in
// which neither side can mate; at the root it may have been dead already.
bool ZAZ::EndsInDeadPosition(const MOVETYPE& made) const {
  const bool minorPromotion = made.special && (made.movpiece == BISHOP || made.movpiece == KNIGHT);
  return (ply == 1 || made.captured != EMPTY || minorPromotion) && DeadPosition();
}

// Runs after the move is made but before the sides are swapped. True means childInfo.evaluation is
// final and the subtree is not searched.
bool ZAZ::drawgame(SEARCHTYPE& S) {
  if (ply >= rootHeavyMen && EndsInDeadPosition(Mpre())) {
    S.childInfo.evaluation = 0;
    return true;
  }
  if (ply == 2) {
    const i64 a = FiftyMoveCnt();
    const i64 r = TracedRepetition(false);
    if (r >= 3) {
      S.childInfo.evaluation = 0;
      return true;
    }
    // Contempt: the side that stood better at the first iteration avoids
    // repetitions and long stretches without captures or pawn moves.
    const i64 c = a >= 96 ? 3 : r >= 2 ? 2 : a >= 20 ? 1 : 0;
    // At ply 2 the opponent has just moved, so adding to its value makes the line less attractive
    // to a side that stood better. With firstValue 200, a repetition adds 100 and 20 quiet plies
    // add 50.
    const i64 d = (c * firstValue) / 4;
    S.childInfo.staticValue += d;
    S.childInfo.evaluation += d;
  }
  if (ply >= 4 && TracedRepetition(true) >= 2) {
    S.childInfo.evaluation = 0;
    return true;
  }
  return false;
}

void ZAZ::updatebestline(PARAMTYPE& P) {
  MLINE& best = *P.bestLine;
  const MLINE& line = P.state->line;
  // Entries up to ply of a child's line are always empty.
  for (i64 i = ply + 1; i <= plyLimit + 1; ++i) best.a[U(i)] = line.a[U(i)];
  best.a[U(ply)] = Mo();
  if (ply == 1) {
    mainValue = P.state->bestValue;
    mainBonus = rootMoveBonus;
    DisplayMove();
  }
}

void ZAZ::updatekill(const MOVETYPE& move) {
  if (!IsMove(move)) return;
  const MOVETYPE& pre = Mpre();
  if (IsMove(pre) && move.tosquare == pre.tosquare) return;  // recaptures are not kept
  MOVETYPE& k0 = killerMoves[0][U(ply)];
  MOVETYPE& k1 = killerMoves[1][U(ply)];
  // A new move enters the second slot and reaches the first when it turns up again: with A and B
  // stored, C gives A and C, and another C gives C and A.
  if (IsMove(k0) && !EqMove(move, k1)) {
    if (!EqMove(move, k0)) k1 = move;
  } else {
    k1 = k0;
    k0 = move;
  }
}

void ZAZ::clearkillmove() {
  for (auto& slots : killerMoves) {
    for (i64 p = 0; p <= plyLimit; ++p) slots[U(p)] = emptyMove;
  }
  givesCheck[0] = false;
  passedPawnSq[0] = -1;
  passedPawnSq[1] = -1;
  for (i64 c = 0; c < 2; ++c) {
    const i64 from = c == WHITE ? 96 : 16;
    for (i64 sq = from; sq < from + 8; ++sq) {
      // Entry 0 is read at ply 1 and entry 1 at ply 2, so the side to move gets entry 0. With
      // several such pawns the last one found is kept.
      if (board[U(sq)].piece == PAWN && board[U(sq)].color == c) passedPawnSq[c == player ? 0 : 1] = sq;
    }
  }
}

void ZAZ::DisplayMove() {
  if (ply != 1) return;
  const MOVETYPE& best = mainLine.a[1];
  if (!IsMove(best)) return;
  // The same move is shown again only when a deeper iteration confirms it.
  if (EqMove(best, shownMove) && shownIteration >= iteration) return;
  shownMove = best;
  shownIteration = iteration;
  Emit(std::to_string(iteration) + " ply " + std::to_string(timer.elapsed) + " sec. " + std::to_string(nodeCount) +
       " nodes " + sq2str(best.fromsquare) + sq2str(best.tosquare));
  PrintBestMove();
}

void ZAZ::PrintBestMove() {
  std::string line = "ev:" + EvValStr() + " ";
  for (std::size_t i = 1; i < mainLine.a.size() && IsMove(mainLine.a[i]); ++i) {
    line += sq2str(mainLine.a[i].fromsquare) + sq2str(mainLine.a[i].tosquare) + " ";
  }
  Emit(line);
}

std::string ZAZ::EvValStr() const {
  // White's point of view; negating the integer keeps "-0.00" away.
  const i64 v = player == BLACK ? -MainScore() : MainScore();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v) / 256.0);
  return text;
}

// Empty when the search found no legal move.
std::string ZAZ::retMvStr() const { return IsMove(mainLine.a[1]) ? MoveCoords(mainLine.a[1]) : ""; }

}  // namespace zaz

/*
 * Checks the lookup tables indirectly, through one full move generation on the given board.
 */
#include "engines/gorvel/gorvelchess/magic_self_test.h"

#include "engines/gorvel/gorvelchess/move_generator.h"

namespace gorvel {

bool VerifyMagics(Board& board) {
  MoveList list;
  board.moveGenerator->GenerateMoves(list);
  constexpr int h4 = 31;
  // Testing the count first ensures entry 19 was filled by this call.
  if (list.count == 20 && list[19].toSquare == h4) return true;
  board.logPrint("Uint64 error! 64-bit bitops here, sorry.");
  return false;
}

}  // namespace gorvel

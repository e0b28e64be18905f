// Positions a game can start from, of every kind the start must carry:
// either side to move, castling rights, en passant, promoted pieces, a
// running half-move clock. Shared by the rules' check and the engines'
// answers from them.
#pragma once

namespace playable_fens {

struct Start {
  const char* what;
  const char* fen;
};

inline constexpr Start kStarts[] = {
    {"white to move with mate in one", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4"},
    {"black to move after a double step", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"both sides may castle both ways", "r3k2r/pppq1ppp/2npbn2/4p3/4P3/2NPBN2/PPPQ1PPP/R3K2R b KQkq - 6 9"},
    {"an en passant capture is open", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
    {"a pawn about to promote", "8/P7/8/8/8/8/k6p/4K3 w - - 0 60"},
    {"promoted queens beside a bare king", "4k3/8/8/8/8/8/8/QQQ1K3 b - - 0 50"},
    {"a long run without a capture", "4k3/8/8/8/3r4/8/8/R3K3 w Q - 99 80"},
};

}  // namespace playable_fens

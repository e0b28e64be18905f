// Middlegame and endgame positions the engine-2 benchmarks run over.
#pragma once

#include <array>

namespace tarvo_test {

// The first twelve entries are middlegames and the last nine endgames, down to bare pawn endings;
// the eleventh and seventeenth have Black to move. The array's length is written out, so it must
// change with the list: an entry too many does not compile, while one too few leaves a null
// pointer at the end for whoever walks the array. Reordering the entries changes which position an
// index selects.
inline constexpr std::array<const char*, 21> kBenchPositions = {
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1",
    "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2N1PN2/PPQ2PPP/R1B2RK1 w - - 0 1",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 1",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/5NP1/PP2PPBP/RNBQ1RK1 w - - 0 1",
    "r3k2r/pp1bqppp/2nbpn2/3p4/3P4/2NBPN2/PPQ2PPP/R1B2RK1 w kq - 0 1",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1P2PNP1/PBPN1PBP/R2Q1RK1 w - - 0 1",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1",
    "rnb1kb1r/pp3ppp/2p1pn2/q7/2BP4/2N2N2/PPP2PPP/R1BQK2R w KQkq - 0 1",
    "r2qr1k1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 1",
    "3r1rk1/p1q2ppp/1pn1p3/2b5/2P5/P1N1PN2/1PQ2PPP/3R1RK1 b - - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/5pk1/6p1/3P4/1p6/1P3PK1/8/8 w - - 0 1",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "5rk1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/2k5/3p4/p2P1p2/P4P2/8/4K3/8 w - - 0 1",
    "2r3k1/5pp1/7p/8/8/6P1/5P1P/3R2K1 b - - 0 1",
    "8/5p2/4k1p1/7p/4K2P/6P1/5P2/8 w - - 0 1",
    "4r1k1/5ppp/8/3B4/8/8/5PPP/6K1 w - - 0 1",
    "8/8/1p3k2/p1p5/P1P2K2/1P6/8/8 w - - 0 1",
    "6k1/5pp1/1q5p/8/8/6QP/5PP1/6K1 w - - 0 1",
};

}  // namespace tarvo_test

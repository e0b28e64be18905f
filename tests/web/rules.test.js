'use strict';
// Unit tests of the view page's rules code: node --test rules.test.js

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const R = require(path.join(__dirname, '..', '..', 'assets', 'web', 'chess-rules.js'));

function perft(pos, depth) {
  if (depth === 0) return 1;
  let n = 0;
  for (const m of R.legalMoves(pos)) n += perft(R.makeMove(pos, m), depth - 1);
  return n;
}

// Move counts of well-known positions catch any fault in castling, en
// passant, promotion, pins or checks.
test('perft counts', async (t) => {
  const cases = [
    ['start', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 4, 197281],
    ['castling and pins', 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1', 3, 97862],
    ['en passant', '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1', 4, 43238],
    ['promotions', 'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1', 3, 9467],
    ['discovered checks', 'rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8', 3, 62379],
  ];
  for (const [name, fen, depth, nodes] of cases) {
    await t.test(name, () => assert.equal(perft(R.fromFEN(fen), depth), nodes));
  }
});

test('SAN of single moves', async (t) => {
  const cases = [
    // [what, FEN, coordinate move, SAN]
    ['pawn push', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'e2e4', 'e4'],
    ['knight', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'g1f3', 'Nf3'],
    ['pawn capture', '4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1', 'e4d5', 'exd5'],
    ['en passant', '4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1', 'e5d6', 'exd6'],
    ['black en passant', '4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1', 'd4e3', 'dxe3'],
    ['file disambiguation', '4k3/8/8/8/8/8/8/R4R1K w - - 0 1', 'a1d1', 'Rad1'],
    ['blocked rival needs none', '4k3/8/8/8/8/8/8/R3K2R w - - 0 1', 'a1d1', 'Rd1'],
    ['file first when the rival shares neither', '4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1', 'b1d2', 'Nbd2'],
    ['rank disambiguation', '4k3/8/8/R7/8/8/8/R3K3 w - - 0 1', 'a1a3', 'R1a3'],
    ['rank when the file is shared', '4k3/8/8/8/8/8/Q1Q5/Q3K3 w - - 0 1', 'a1b1', 'Q1b1'],
    ['square disambiguation', '4k3/8/8/8/8/Q7/8/Q1Q4K w - - 0 1', 'a1b2', 'Qa1b2'],
    ['pinned rival needs none', '4r1k1/8/8/8/8/8/4N3/1N2K3 w - - 0 1', 'b1c3', 'Nc3'],
    ['capture with piece', '4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1', 'd1d5', 'Rxd5'],
    ['short castling', 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1', 'e1g1', 'O-O'],
    ['long castling', 'r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1', 'e8c8', 'O-O-O'],
    ['queen promotion by default', '8/4P3/8/8/8/8/k7/4K3 w - - 0 1', 'e7e8', 'e8=Q'],
    ['knight promotion', '8/4P3/8/8/8/8/k7/4K3 w - - 0 1', 'e7e8n', 'e8=N'],
    ['capturing promotion with check', '3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1', 'e7d8', 'exd8=Q+'],
    ['check', '4k3/8/8/8/8/8/8/R3K3 w - - 0 1', 'a1a8', 'Ra8+'],
    ['mate', '6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1', 'a1a8', 'Ra8#'],
    ['castling gives check', '5k2/8/8/8/8/8/8/4K2R w K - 0 1', 'e1g1', 'O-O+'],
  ];
  for (const [what, fen, coord, expected] of cases) {
    await t.test(what, () => {
      const pos = R.fromFEN(fen);
      const m = R.findMove(pos, R.parseCoordinate(coord));
      assert.ok(m, `${coord} should be legal`);
      assert.equal(R.san(pos, m), expected);
    });
  }
});

test('moves that are refused', async (t) => {
  const cases = [
    ['castling through check', 'r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1', 'e1g1'],
    ['castling out of check', 'r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1', 'e1c1'],
    ['castling without the right', 'r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1', 'e1g1'],
    ['long castling blocked on b1', '4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1', 'e1c1'],
    ['pinned piece', '4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1', 'e2c3'],
    ['en passant exposing the king', '8/8/8/K2pP2r/8/8/8/7k w - d6 0 1', 'e5d6'],
    ['en passant without the right', '4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1', 'e5d6'],
    ['promotion letter on a plain move', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'e2e4q'],
    ['moving the other side', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'e7e5'],
  ];
  for (const [what, fen, coord] of cases) {
    await t.test(what, () => assert.equal(R.findMove(R.fromFEN(fen), R.parseCoordinate(coord)), null));
  }
});

test('status and result of a position', async (t) => {
  const cases = [
    ['start', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', '', '*'],
    ['check', '4k3/8/8/8/8/8/8/R3K2r w - - 0 1', 'check', '*'],
    ['white mated', 'rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3', 'checkmate', '0-1'],
    ['black mated', 'R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1', 'checkmate', '1-0'],
    ['stalemate', '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1', 'stalemate', '1/2-1/2'],
  ];
  for (const [what, fen, status, result] of cases) {
    await t.test(what, () => {
      const pos = R.fromFEN(fen);
      assert.equal(R.status(pos), status);
      assert.equal(R.result(pos), result);
    });
  }
});

test('dead positions, told by the material left', async (t) => {
  const cases = [
    ['bare kings', '8/8/4k3/8/8/3K4/8/8 w - - 0 1', true],
    ['king and knight against king', '8/8/4k3/8/8/3K4/8/6n1 w - - 0 1', true],
    ['a bishop each, same colour', '2b5/8/4k3/8/8/3K4/8/5B2 w - - 0 1', true],
    ['three bishops, all on light squares', '8/8/4k3/8/B7/3K4/6B1/5b2 w - - 0 1', true],
    ['a bishop each, opposite colours', '1b6/8/4k3/8/8/3K4/8/5B2 w - - 0 1', false],
    ['two knights', '8/8/4k3/8/8/3K4/8/1N4N1 w - - 0 1', false],
    ['knight against bishop', '8/8/4k3/6b1/8/3K4/8/1N6 w - - 0 1', false],
    ['a pawn', '8/8/4k3/8/8/3K4/7P/8 w - - 0 1', false],
  ];
  for (const [what, fen, dead] of cases) {
    await t.test(what, () => assert.equal(R.deadPosition(R.fromFEN(fen)), dead));
  }
});

test('FEN round trip keeps castling and en passant', () => {
  const fen = 'r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 3 20';
  assert.equal(R.toFEN(R.fromFEN(fen)), fen);
});

test('replaying move records', async (t) => {
  await t.test('a game ending in mate', () => {
    const g = R.replay('f2f3_e7e5_g2g4_d8h4_');
    assert.equal(g.error, null);
    assert.deepEqual(g.moves.map((m) => m.san), ['f3', 'e5', 'g4', 'Qh4#']);
    assert.equal(g.positions.length, 5);
    assert.equal(R.status(g.positions[4]), 'checkmate');
  });

  await t.test('castling rights follow king and rook moves', () => {
    // The h1 rook goes away and comes back: short castling is gone.
    const g = R.replay('g1f3_g8f6_e2e3_e7e6_f1e2_f8e7_h1g1_h8g8_g1h1_g8h8_e1g1_');
    assert.deepEqual(g.error, { kind: 'illegal', ply: 10, token: 'e1g1' });
    assert.equal(g.moves.length, 10);
  });

  await t.test('a captured rook takes its castling right with it', () => {
    const g = R.replay('b2b3_g7g6_c1b2_g8f6_b2f6_e7e6_f6h8_');
    assert.equal(g.error, null);
    assert.equal(R.toFEN(g.positions[g.positions.length - 1]).split(' ')[2], 'KQq');
  });

  await t.test('castling, en passant and promotion', () => {
    const g = R.replay('e2e4_g8f6_e4e5_d7d5_e5d6_e7e6_g1f3_f8e7_f1c4_e8g8_d6c7_b8c6_e1g1_a7a6_c7d8_');
    assert.equal(g.error, null);
    assert.deepEqual(g.moves.map((m) => m.san),
      ['e4', 'Nf6', 'e5', 'd5', 'exd6', 'e6', 'Nf3', 'Be7', 'Bc4', 'O-O', 'dxc7', 'Nc6', 'O-O', 'a6', 'cxd8=Q']);
    assert.equal(R.toFEN(g.positions[g.positions.length - 1]).split(' ')[0],
      'r1bQ1rk1/1p2bppp/p1n1pn2/8/2B5/5N2/PPPP1PPP/RNBQ1RK1');
  });

  await t.test('record forms', async (t2) => {
    const cases = [
      // [what, record, SAN list]
      ['empty', '', []],
      ['only blanks', '  ', []],
      ['no trailing separator', 'e2e4_e7e5', ['e4', 'e5']],
      ['five-character promotion', 'a2a4_b7b5_a4b5_a7a6_b5a6_c8b7_a6b7_h7h6_b7a8n_', ['a4', 'b5', 'axb5', 'a6', 'bxa6', 'Bb7', 'axb7', 'h6', 'bxa8=N']],
      ['four-character promotion is a queen', 'a2a4_b7b5_a4b5_a7a6_b5a6_c8b7_a6b7_h7h6_b7a8_', ['a4', 'b5', 'axb5', 'a6', 'bxa6', 'Bb7', 'axb7', 'h6', 'bxa8=Q']],
    ];
    for (const [what, record, sans] of cases) {
      await t2.test(what, () => {
        const g = R.replay(record);
        assert.equal(g.error, null);
        assert.deepEqual(g.moves.map((m) => m.san), sans);
      });
    }
  });

  await t.test('bad tokens stop the replay where they stand', async (t2) => {
    const cases = [
      // [what, record, error, legal moves kept]
      ['not a move', 'e2e4_hello_', { kind: 'format', ply: 1, token: 'hello' }, 1],
      ['off the board', 'e2e4_e7e9_', { kind: 'format', ply: 1, token: 'e7e9' }, 1],
      ['upper case', 'E2E4_', { kind: 'format', ply: 0, token: 'E2E4' }, 0],
      ['empty token in the middle', 'e2e4__e7e5_', { kind: 'format', ply: 1, token: '' }, 1],
      ['bad promotion letter', 'e2e4_e7e5_g1f3k_', { kind: 'format', ply: 2, token: 'g1f3k' }, 2],
      ['illegal move', 'e2e4_e7e5_e1e3_', { kind: 'illegal', ply: 2, token: 'e1e3' }, 2],
      ['empty square', 'e3e4_', { kind: 'illegal', ply: 0, token: 'e3e4' }, 0],
    ];
    for (const [what, record, error, kept] of cases) {
      await t2.test(what, () => {
        const g = R.replay(record);
        assert.deepEqual(g.error, error);
        assert.equal(g.moves.length, kept);
        assert.equal(g.positions.length, kept + 1);
      });
    }
  });

  await t.test('an overlong record is cut', () => {
    const cycle = 'g1f3_g8f6_f3g1_f6g8_';
    const g = R.replay(cycle.repeat(R.MAX_PLIES / 4 + 1));
    assert.equal(g.error.kind, 'too-long');
    assert.equal(g.moves.length, R.MAX_PLIES);
  });
});

// A knight checks, the king steps back, twice over.
const CHECKS = 'e2e4_e7e5_b1c3_e8e7_c3d5_e7e8_d5c3_e8e7_c3d5_e7e8_d5c3_e8e7_';

test('draws as the game counts them', async (t) => {
  const cases = [
    // [what, record, end]
    ['third occurrence', 'g1f3_g8f6_f3g1_f6g8_g1f3_g8f6_f3g1_f6g8_', 'repetition'],
    ['second occurrence', 'g1f3_g8f6_f3g1_f6g8_', ''],
    ['the lost castling rights make other positions', 'g1f3_g8f6_h1g1_h8g8_g1h1_g8h8_h1g1_h8g8_g1h1_g8h8_', ''],
    ['the first position still had its castling rights',
      'g1f3_g8f6_h1g1_h8g8_g1h1_g8h8_f3g1_f6g8_g1f3_g8f6_f3g1_f6g8_', ''],
    ['knights that changed places leave the position as it was',
      'g1f3_g8f6_f3d4_f6g8_d4b5_g8f6_b5a3_f6g8_b1c3_g8f6_c3e4_f6g8_e4g5_g8f6_g5h3_f6g8_h3g1_g8f6_a3b1_f6g8_' +
      'g1f3_g8f6_f3g1_f6g8_', 'repetition'],
    ['an en-passant capture possible the first time only',
      'e2e4_g8f6_e4e5_d7d5_g1f3_f6g8_f3g1_g8f6_g1f3_f6g8_f3g1_g8f6_', ''],
    ['a pawn move ends the run', 'g1f3_g8f6_f3g1_f6g8_e2e4_g8f6_g1f3_f6g8_f3g1_', ''],
    ['the third time in check is check, not a draw', `${CHECKS}c3d5_`, ''],
    ['then out of check it is', `${CHECKS}c3d5_e7e8_`, 'repetition'],
  ];
  for (const [what, record, end] of cases) {
    await t.test(what, () => {
      const g = R.replay(record);
      assert.equal(g.error, null);
      assert.equal(R.gameEnd(g), end);
    });
  }
  await t.test('at any position of the game', () => {
    const g = R.replay(`${CHECKS}c3d5_e7e8_`);
    assert.equal(R.gameEnd(g, 6), '');
    assert.equal(R.repetitions(g, 14), 3);
    assert.equal(R.repetitions(g, 10), 2);
  });
});

test('PGN text', async (t) => {
  const date = new Date(2024, 0, 5);
  await t.test('players by side, escaped', () => {
    const text = R.pgn(R.replay('e2e4_'), date, { white: 'Tarvo', black: 'You "\\"' });
    assert.match(text, /\[White "Tarvo"\]\n\[Black "You \\"\\\\\\""\]\n/);
  });
  await t.test('tags, moves and result', () => {
    assert.equal(R.pgn(R.replay('f2f3_e7e5_g2g4_d8h4_'), date), [
      '[Event "Brelo Chess game"]', '[Site "?"]', '[Date "2024.01.05"]', '[Round "?"]',
      '[White "?"]', '[Black "?"]', '[Result "0-1"]', '', '1. f3 e5 2. g4 Qh4# 0-1', ''].join('\n'));
  });
  await t.test('unfinished and empty games are "*"', () => {
    assert.match(R.pgn(R.replay('e2e4_'), date), /\[Result "\*"\]\n\n1\. e4 \*\n$/);
    assert.match(R.pgn(R.replay(''), date), /\[Result "\*"\]\n\n\*\n$/);
  });
  await t.test('stalemate is a draw', () => {
    // Shortest known stalemate, ten moves.
    const g = R.replay('e2e3_a7a5_d1h5_a8a6_h5a5_h7h5_h2h4_a6h6_a5c7_f7f6_c7d7_e8f7_d7b7_d8d3_b7b8_d3h7_b8c8_f7g6_c8e6_');
    assert.equal(g.error, null);
    assert.equal(R.status(g.positions[g.positions.length - 1]), 'stalemate');
    assert.match(R.pgn(g, date), /\[Result "1\/2-1\/2"\][\s\S]*10\. Qe6 1\/2-1\/2\n$/);
  });
  await t.test('long games wrap at 79 columns', () => {
    const text = R.pgn(R.replay('g1f3_g8f6_f3g1_f6g8_'.repeat(30)), date);
    const lines = text.split('\n').slice(8).filter(Boolean);
    assert.ok(lines.length > 1);
    for (const line of lines) {
      assert.ok(line.length <= 79, line);
      assert.doesNotMatch(line, /\.$/, 'a move number ends a line');
    }
    assert.equal(lines.join(' ').split(' ').length, 120 + 60 + 1);
  });
});

test('a game from a set-up position', async (t) => {
  const start = '4k3/8/8/8/8/8/8/4K2R b K - 98 30';
  const g = R.replay('e8d7_h1h2_d7c6_', start);
  await t.test('replays from its start', () => {
    assert.equal(g.error, null);
    assert.equal(R.toFEN(g.positions[0]), start);
    assert.deepEqual([0, 1, 2].map((ply) => R.moveNumber(g, ply)), ['30... ', '31. ', '31... ']);
  });
  await t.test('its half-move clock counts towards the fifty moves', () => {
    assert.equal(R.gameEnd(g, 1), '');
    assert.equal(R.gameEnd(g, 2), 'fiftyMoves');
  });
  await t.test('PGN names the start and numbers from it', () => {
    const text = R.pgn(g, new Date(2024, 0, 5));
    assert.match(text, /\[Result "\*"\]\n\[SetUp "1"\]\n\[FEN "4k3\/8\/8\/8\/8\/8\/8\/4K2R b K - 98 30"\]\n\n/);
    assert.match(text, /\n30\.\.\. Kd7 31\. Rh2 Kc6 \*\n$/);
  });
});

'use strict';
// The game's rules and the view page's must write the same SAN and reach the
// same end on every move of the whole-game table:
// node view_page_agreement.test.js <rules_notation_dump program>

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const R = require(path.join(__dirname, '..', '..', '..', 'assets', 'web', 'chess-rules.js'));

const dump = process.argv[process.argv.length - 1];
const games = execFileSync(dump, { encoding: 'utf8' }).trim().split('\n').map((line) => JSON.parse(line));

test('the table holds every case it is meant to', () => {
  const all = games.flatMap((g) => g.san);
  for (const [what, pattern] of [
    ['mate', /#$/], ['check', /\+$/], ['short castling', /^O-O[+#]?$/], ['long castling', /^O-O-O/],
    ['queen promotion', /=Q/], ['rook promotion', /=R/], ['bishop promotion', /=B/], ['knight promotion', /=N/],
    ['file named', /^[KQRBN][a-h]x?[a-h][1-8]/], ['rank named', /^[KQRBN][1-8]x?[a-h][1-8]/],
    ['square named', /^[KQRBN][a-h][1-8]x?[a-h][1-8]/]]) {
    assert.ok(all.some((s) => pattern.test(s)), what);
  }
  assert.ok(games.some((g) => g.moves.some((m, i) => {
    const pos = R.replay(g.moves.slice(0, i).join('_')).positions[i];
    return pos.ep >= 0 && R.squareOf(m.slice(2, 4)) === pos.ep && /[Pp]/.test(pos.board[R.squareOf(m.slice(0, 2))]);
  })), 'en passant');
  for (const result of ['1-0', '0-1', '1/2-1/2', '*']) assert.ok(games.some((g) => g.result === result), result);
  for (const end of ['Stalemate: draw', 'Draw: neither side can mate',
    'The position has occurred three times: a draw can be claimed',
    'Fifty moves without a capture or a pawn move: a draw can be claimed']) {
    assert.ok(games.some((g) => g.end === end), end);
  }
});

test('SAN and game end agree move by move', async (t) => {
  for (const g of games) {
    await t.test(g.name, () => {
      const page = R.replay(g.moves.join('_'));
      assert.equal(page.error, null);
      page.moves.forEach((m, i) => {
        assert.equal(m.san, g.san[i], `SAN of half-move ${i + 1} (${g.moves[i]})`);
        assert.equal(R.endText(R.gameEnd(page, i + 1)), g.ends[i], `end after half-move ${i + 1} (${g.moves[i]})`);
      });
      assert.equal(page.moves.length, g.san.length);
      assert.equal(R.endText(R.gameEnd(page)), g.end);
      assert.equal(R.endResult(R.gameEnd(page)), g.result);
      assert.ok(R.pgn(page, new Date(2024, 0, 5)).includes(`[Result "${g.result}"]`));
    });
  }
});

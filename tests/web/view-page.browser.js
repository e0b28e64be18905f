'use strict';
// Browser tests of the bundled pages, driven over file:// in headless
// Chromium: node view-page.browser.js
// Exits with SKIP_CODE when chromium (on PATH) or playwright-core
// (npm ci --prefix tests/web) is missing, or fails when BRELO_REQUIRE_BROWSER
// is 1. BRELO_WEB_DIR may point at an
// installed copy of the pages; BRELO_WEB_OUT is where the screenshot goes.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const SKIP_CODE = 77;

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    if (!dir) continue;
    const file = path.join(dir, name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  return null;
}

const chromiumPath = findOnPath('chromium');
let playwright = null;
try {
  playwright = require('playwright-core');
} catch {
  // reported below
}
if (!chromiumPath || !playwright) {
  const missing = !chromiumPath ? 'chromium is not on PATH' : 'playwright-core is not installed (npm ci --prefix tests/web)';
  if (process.env.BRELO_REQUIRE_BROWSER === '1') {
    console.log(`FAIL: ${missing}, and the browser tests are required`);
    process.exit(1);
  }
  console.log(`SKIP: ${missing}`);
  process.exit(SKIP_CODE);
}

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const R = require(path.join(__dirname, '..', '..', 'assets', 'web', 'chess-rules.js'));

const webDir = path.resolve(process.env.BRELO_WEB_DIR || path.join(__dirname, '..', '..', 'assets', 'web'));
const outDir = process.env.BRELO_WEB_OUT || os.tmpdir();
const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';

let browser;

before(async () => {
  const asRoot = process.getuid?.() === 0;
  browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // Without this the launcher adds --no-sandbox on its own.
    chromiumSandbox: !asRoot,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...(asRoot ? ['--no-sandbox'] : [])],
  });
});

after(async () => {
  await browser?.close();
});

function pageUrl(file, query = '') {
  return pathToFileURL(path.join(webDir, file)).href + query;
}

// Opens a page and collects script errors and dialogs for the caller.
async function open(file, query) {
  const page = await browser.newPage({ viewport: { width: 1100, height: 800 } });
  const problems = [];
  page.on('pageerror', (e) => problems.push(`script error: ${e.message}`));
  page.on('dialog', (d) => { problems.push(`dialog: ${d.message()}`); d.dismiss(); });
  await page.goto(pageUrl(file, query), { waitUntil: 'load' });
  return { page, problems };
}

// Piece placement of the board as shown, in FEN form.
function shownPlacement(page) {
  return page.$$eval('#board .sq', (cells) => {
    const bySquare = {};
    for (const c of cells) bySquare[c.dataset.square] = c.dataset.piece;
    const rows = [];
    for (let r = 8; r >= 1; r--) {
      let row = '', empty = 0;
      for (const f of 'abcdefgh') {
        const p = bySquare[f + r];
        if (!p) { empty++; continue; }
        if (empty) { row += empty; empty = 0; }
        row += p;
      }
      rows.push(empty ? row + empty : row);
    }
    return rows.join('/');
  });
}

function sans(page) {
  return page.$$eval('#moves .mv', (bs) => bs.map((b) => b.textContent));
}

function currentIndex(page) {
  return page.$$eval('#moves .mv', (bs) => bs.findIndex((b) => b.classList.contains('current')));
}

function text(page, selector) {
  return page.$eval(selector, (e) => (e.tagName === 'TEXTAREA' ? e.value : e.textContent));
}

// Placement after the first n half-moves of a record, from the rules code.
function placementAfter(record, n) {
  return R.toFEN(R.replay(record).positions[n]).split(' ')[0];
}

const MATE = 'e2e4_e7e5_f1c4_b8c6_d1h5_g8f6_h5f7_';

// A record of `plies` legal half-moves, picked by a fixed rule, on which the
// game has not ended.
function longRecord(plies) {
  const moves = [];
  for (let i = 0; moves.length < plies; i++) {
    assert.ok(i < 10 * plies, 'the record grows');
    const game = R.replay(moves.join('_'));
    const legal = R.legalMoves(game.positions[game.positions.length - 1]);
    const m = legal[(i * 7) % legal.length];
    const token = R.squareName(m.from) + R.squareName(m.to) + (m.promotion ? m.promotion.toLowerCase() : '');
    if (R.gameEnd(R.replay([...moves, token].join('_'))) === '') moves.push(token);
  }
  return moves.join('_');
}
const SPECIAL = 'e2e4_g8f6_e4e5_d7d5_e5d6_e7e6_g1f3_f8e7_f1c4_e8g8_d6c7_b8c6_e1g1_a7a6_c7d8_';
const DATE_TAG = /^\[Date "\d{4}\.\d{2}\.\d{2}"\]$/m;

test('a game ending in mate: moves, PGN, final position and keyboard', async () => {
  const { page, problems } = await open('view.html', `?m=${MATE}`);
  assert.deepEqual(await sans(page), ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6', 'Qxf7#']);
  assert.equal(await currentIndex(page), 6, 'starts at the last move');
  assert.equal(await shownPlacement(page), 'r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR');
  assert.match(await text(page, '#status'), /Checkmate: White wins \(1-0\)/);
  assert.equal(await page.$eval('#message', (e) => e.hidden), true);

  const pgn = await text(page, '#pgn');
  assert.match(pgn, DATE_TAG);
  assert.equal(pgn.replace(DATE_TAG, '[Date]'), [
    '[Event "Brelo Chess game"]', '[Site "?"]', '[Date]', '[Round "?"]', '[White "?"]',
    '[Black "?"]', '[Result "1-0"]', '', '1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0', ''].join('\n'));
  const href = await page.$eval('#download', (a) => a.href);
  assert.equal(decodeURIComponent(href.slice(href.indexOf(',') + 1)), pgn);

  const steps = [
    // [key, position shown afterwards, highlighted move]
    ['ArrowLeft', 6, 5],
    ['ArrowLeft', 5, 4],
    ['ArrowRight', 6, 5],
    ['Home', 0, -1],
    ['ArrowLeft', 0, -1],
    ['ArrowRight', 1, 0],
    ['End', 7, 6],
    ['ArrowRight', 7, 6],
  ];
  for (const [key, n, highlighted] of steps) {
    await page.keyboard.press(key);
    assert.equal(await shownPlacement(page), placementAfter(MATE, n), `after ${key}`);
    assert.equal(await currentIndex(page), highlighted, `highlight after ${key}`);
  }
  await page.keyboard.press('Home');
  assert.match(await text(page, '#status'), /^White to move\.$/);
  assert.equal(await page.$eval('#prev', (b) => b.disabled), true);

  await page.keyboard.press('End');
  const shot = path.join(outDir, 'view-game.png');
  fs.mkdirSync(outDir, { recursive: true });
  await page.screenshot({ path: shot, fullPage: true });
  assert.ok(fs.statSync(shot).size > 0);
  console.log(`# screenshot: ${shot}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('castling, en passant and promotion; clicking a move jumps there', async () => {
  const { page, problems } = await open('view.html', `?m=${SPECIAL}`);
  assert.deepEqual(await sans(page), ['e4', 'Nf6', 'e5', 'd5', 'exd6', 'e6', 'Nf3', 'Be7', 'Bc4',
    'O-O', 'dxc7', 'Nc6', 'O-O', 'a6', 'cxd8=Q']);
  assert.equal(await shownPlacement(page), 'r1bQ1rk1/1p2bppp/p1n1pn2/8/2B5/5N2/PPPP1PPP/RNBQ1RK1');
  assert.match(await text(page, '#status'), /^Black to move\.$/);
  const pgn = await text(page, '#pgn');
  assert.match(pgn, /\[Result "\*"\]/);
  assert.match(pgn, /\n\n1\. e4 Nf6 2\. e5 d5 3\. exd6 e6 4\. Nf3 Be7 5\. Bc4 O-O 6\. dxc7 Nc6 7\. O-O a6\n8\. cxd8=Q \*\n$/);

  await page.click('#moves .mv >> text=exd6');
  assert.equal(await currentIndex(page), 4);
  assert.equal(await shownPlacement(page), placementAfter(SPECIAL, 5));
  const lastMove = await page.$$eval('#board .sq.last', (cs) => cs.map((c) => c.dataset.square).sort());
  assert.deepEqual(lastMove, ['d6', 'e5']);

  await page.click('#flip');
  const corner = await page.$eval('#board .sq', (c) => c.dataset.square);
  assert.equal(corner, 'h1', 'the turned board shows h1 top left');
  assert.equal(await shownPlacement(page), placementAfter(SPECIAL, 5));
  assert.deepEqual(problems, []);
  await page.close();
});

test('final states and address forms', async (t) => {
  const cases = [
    // [what, query, last SAN, status, PGN result]
    ['stalemate', '?m=e2e3_a7a5_d1h5_a8a6_h5a5_h7h5_h2h4_a6h6_a5c7_f7f6_c7d7_e8f7_d7b7_d8d3_b7b8_d3h7_b8c8_f7g6_c8e6_',
      'Qe6', /^Stalemate/, '1/2-1/2'],
    ['check', '?m=e2e4_f7f6_d1h5_', 'Qh5+', /^Black to move, in check\.$/, '*'],
    ['black mates', '?m=f2f3_e7e5_g2g4_d8h4', 'Qh4#', /Checkmate: Black wins \(0-1\)/, '0-1'],
    ['repetition', '?m=g1f3_g8f6_f3g1_f6g8_g1f3_g8f6_f3g1_f6g8_&you=b&engine=tarvo', 'Ng8',
      /^The position has occurred three times: a draw can be claimed\.$/, '*'],
    ['percent-encoded record', '?m=e2e4%5Fe7e5_g1f3%5f', 'Nf3', /^Black to move\.$/, '*'],
    ['other parameters around it', '?x=1&m=e2e4_e7e5_&y=2#top', 'e5', /^White to move\.$/, '*'],
  ];
  for (const [what, query, lastSan, status, result] of cases) {
    await t.test(what, async () => {
      const { page, problems } = await open('view.html', query);
      assert.equal((await sans(page)).at(-1), lastSan);
      assert.match(await text(page, '#status'), status);
      assert.ok((await text(page, '#pgn')).includes(`[Result "${result}"]`));
      assert.equal(await page.$eval('#message', (e) => e.hidden), true);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

test('the ends the players made: the panel\'s words, result and termination', async (t) => {
  const DANCE = 'g1f3_g8f6_f3g1_f6g8_';
  const cases = [
    // [what, query, status, PGN result, termination (null: none)]
    ['you resigned as White', `?m=e2e4_e7e5_&you=w&engine=zaz&end=resigned-w`,
      /^You resigned: Black wins \(0-1\)\.$/, '0-1', 'normal'],
    ['agreed', `?m=e2e4_e7e5_&you=b&engine=tarvo&end=agreed`,
      /^Tarvo accepted the draw: drawn by agreement \(1\/2-1\/2\)\.$/, '1/2-1/2', 'normal'],
    ['claimed by repetition', `?m=${DANCE.repeat(2)}&you=w&engine=zaz&end=claimed-repetition`,
      /^Draw claimed: the position occurred three times \(1\/2-1\/2\)\.$/, '1/2-1/2', 'normal'],
    ['the engine claimed it', `?m=${DANCE.repeat(2)}&you=w&engine=gorvel&end=engine-claimed-repetition`,
      /^Gorvel claimed the draw: the position occurred three times/, '1/2-1/2', 'normal'],
    ['fivefold', `?m=${DANCE.repeat(4)}&end=fivefold`,
      /^Draw: the position occurred five times \(1\/2-1\/2\)\.$/, '1/2-1/2', 'normal'],
    ['a flag', `?m=e2e4_&you=b&engine=zaz&end=time-b`, /^Black's time ran out: White wins \(1-0\)\.$/, '1-0',
      'time forfeit'],
    ['a flag against a bare king', `?m=e2e4_&end=time-w-draw`,
      /^White's time ran out, but Black cannot mate: draw \(1\/2-1\/2\)\.$/, '1/2-1/2', 'time forfeit'],
    // What the position does not hold, or the board ended first, is not taken.
    ['a claim without the repetition', `?m=e2e4_&end=claimed-repetition`, /^Black to move\.$/, '*', null],
    ['fifty moves claimed too early', `?m=${DANCE}&end=claimed-fifty`, /^White to move\.$/, '*', null],
    ['resigned after mate', `?m=f2f3_e7e5_g2g4_d8h4_&end=resigned-b`, /^Checkmate: Black wins/, '0-1', null],
    ['an unknown end', `?m=e2e4_&end=%3Cb%3Ewon`, /^Black to move\.$/, '*', null],
  ];
  for (const [what, query, status, result, termination] of cases) {
    await t.test(what, async () => {
      const { page, problems } = await open('view.html', query);
      assert.match(await text(page, '#status'), status);
      const pgn = await text(page, '#pgn');
      assert.ok(pgn.includes(`[Result "${result}"]`), pgn);
      assert.equal(pgn.includes('[Termination'), termination !== null, pgn);
      if (termination) assert.ok(pgn.includes(`[Termination "${termination}"]`), pgn);
      assert.ok(pgn.trimEnd().endsWith(` ${result}`), pgn);
      if (termination) {
        // The end belongs to the last position only.
        await page.keyboard.press('ArrowLeft');
        assert.doesNotMatch(await text(page, '#status'), status);
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

test('bad input gets a message and no script error', async (t) => {
  const cases = [
    // [what, query, message, moves shown]
    ['no query', '', /no move record/, 0],
    ['m missing', '?n=e2e4_', /no move record/, 0],
    ['m empty', '?m=', /No moves have been played yet/, 0],
    ['not a coordinate move', '?m=e2e4_e7e5_castle_', /Move 2 for White, “castle”, is not a coordinate move/, 2],
    ['empty token', '?m=e2e4__e7e5_', /Move 1 for Black is empty/, 1],
    ['illegal move', '?m=e2e4_e7e5_e1e3_g1f3_', /Move 2 for White, “e1e3”, is not a legal move and was refused/, 2],
    ['broken percent-encoding', '?m=e2e4_%E0%A4%A_', /Move 1 for Black, .*is not a coordinate move/, 1],
    ['markup in the record', '?m=e2e4_%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E_', /Move 1 for Black, “<img src=x onerr…”/, 1],
    ['overlong address', `?m=${'e2e4_'.repeat(5000)}`, /too long/, 0],
  ];
  for (const [what, query, message, shown] of cases) {
    await t.test(what, async () => {
      const { page, problems } = await open('view.html', query);
      const msg = await page.$eval('#message', (e) => ({ hidden: e.hidden, text: e.textContent, html: e.innerHTML }));
      assert.equal(msg.hidden, false);
      assert.match(msg.text, message);
      assert.ok(!msg.html.includes('<img'), 'the record is shown as text');
      assert.equal((await sans(page)).length, shown);
      assert.equal(await shownPlacement(page), shown ? placementAfter(query.slice(3).split('_').slice(0, shown).join('_'), shown) : START);
      assert.match(await text(page, '#pgn'), /\[Result "\*"\]/);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

test('the players: named on their sides, yours at the bottom', async (t) => {
  const cases = [
    // [what, query, White, Black, square shown top left, players line]
    ['you played White against Tarvo', `?m=${MATE}&you=w&engine=tarvo`, 'You', 'Tarvo', 'a8', 'White: You · Black: Tarvo'],
    ['you played Black against Gorvel', `?m=${MATE}&you=b&engine=gorvel`, 'Gorvel', 'You', 'h1', 'White: Gorvel · Black: You'],
    ['parameters in another order, encoded', `?engine=%7Aaz&you=%62&m=${MATE}`, 'ZAZ', 'You', 'h1', 'White: ZAZ · Black: You'],
    ['an unknown engine is not named', `?m=${MATE}&you=b&engine=%3Cb%3Ex`, '?', 'You', 'h1', 'White: ? · Black: You'],
    ['an unknown side is left out', `?m=${MATE}&you=x&engine=zaz`, '?', '?', 'a8', null],
    ['the moves alone', `?m=${MATE}`, '?', '?', 'a8', null],
    ['your typed name, the engine its own', `?m=${MATE}&you=b&engine=zaz&black=Bob&white=Eve`, 'ZAZ', 'Bob', 'h1',
      'White: ZAZ · Black: Bob'],
    ['two players, White at the bottom', `?m=${MATE}&players=two&you=b`, 'White', 'Black', 'a8',
      'Two players at one board. White: White · Black: Black'],
    ['two players by their names, kept as data', `?m=${MATE}&players=two&white=Alice%20Liddell&black=%3Cb%3E%22B%22`,
      'Alice Liddell', '<b>\\"B\\"', 'a8', 'Two players at one board. White: Alice Liddell · Black: <b>"B"'],
  ];
  for (const [what, query, white, black, corner, line] of cases) {
    await t.test(what, async () => {
      const { page, problems } = await open('view.html', query);
      const pgn = await text(page, '#pgn');
      assert.ok(pgn.includes(`[White "${white}"]\n[Black "${black}"]\n[Result "1-0"]`), pgn);
      assert.equal(await page.$eval('#board .sq', (c) => c.dataset.square), corner);
      assert.equal(await shownPlacement(page), placementAfter(MATE, 7));
      const players = await page.$eval('#players', (e) => (e.hidden ? null : e.textContent));
      assert.equal(players, line);
      const href = await page.$eval('#download', (a) => a.href);
      assert.equal(decodeURIComponent(href.slice(href.indexOf(',') + 1)), pgn);
      await page.click('#flip');
      assert.equal(await page.$eval('#board .sq', (c) => c.dataset.square), corner === 'a8' ? 'h1' : 'a8');
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

test('a game from a set-up position shows from its start', async (t) => {
  const fen = '4k3/8/8/8/8/8/8/4K2R b K - 3 30';
  await t.test('the start, the numbers and the PGN', async () => {
    const { page, problems } = await open('view.html', `?m=e8d7_h1h2_&you=w&engine=zaz&fen=${encodeURIComponent(fen)}`);
    assert.deepEqual(await sans(page), ['Kd7', 'Rh2']);
    assert.deepEqual(await page.$$eval('#moves .num', (ns) => ns.map((n) => n.textContent)), ['30.', '31.']);
    assert.match(await text(page, '#where'), /^After 31\. Rh2/);
    assert.ok((await text(page, '#pgn')).includes(`[SetUp "1"]\n[FEN "${fen}"]\n\n30... Kd7 31. Rh2 *`));
    await page.keyboard.press('Home');
    assert.equal(await shownPlacement(page), fen.split(' ')[0]);
    assert.equal(await page.$eval('#message', (e) => e.hidden), true);
    assert.deepEqual(problems, []);
    await page.close();
  });
  await t.test('an unreadable start is said and the standard one taken', async () => {
    const { page, problems } = await open('view.html', '?m=e2e4_&fen=8%2F8%2F8%2F8%2F8%2F8%2F8%2F8%20w%20-%20-');
    assert.match(await text(page, '#message'), /The start position in the page address, .*cannot be read/);
    assert.deepEqual(await sans(page), ['e4']);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

test('the move list keeps the current move in view', async () => {
  const record = longRecord(160);
  const { page, problems } = await open('view.html', `?m=${record}&you=w&engine=zaz`);
  const inView = () => page.$eval('#moves', (list) => {
    const b = list.querySelector('.mv.current');
    const v = list.getBoundingClientRect();
    if (!b) return list.scrollTop === 0;
    const r = b.getBoundingClientRect();
    return r.top >= v.top && r.bottom <= v.bottom;
  });
  assert.ok(await page.$eval('#moves', (l) => l.scrollHeight > 2 * l.clientHeight), 'the list must scroll');
  assert.equal(await currentIndex(page), 159);
  assert.ok(await inView(), 'the last move at the start');
  const pageScroll = await page.evaluate(() => window.scrollY);
  for (const key of ['Home', 'End', 'Home']) {
    await page.keyboard.press(key);
    assert.ok(await inView(), `after ${key}`);
  }
  for (let i = 0; i < 90; i++) await page.keyboard.press('ArrowRight');
  assert.equal(await currentIndex(page), 89);
  assert.ok(await inView(), 'stepping forward');
  for (let i = 0; i < 40; i++) await page.keyboard.press('ArrowLeft');
  assert.ok(await inView(), 'stepping back');
  assert.equal(await page.evaluate(() => window.scrollY), pageScroll, 'the page itself does not scroll');
  assert.deepEqual(problems, []);
  await page.close();
});

test('every piece shows as an image or, failing that, a letter', async () => {
  const { page, problems } = await open('view.html', '?m=e2e4_');
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  const broken = await page.$$eval('#board .sq', (cells) => cells.filter((c) => {
    if (!c.dataset.piece) return c.children.length !== 0;
    const shown = c.firstElementChild;
    if (!shown) return true;
    return shown.tagName === 'IMG' ? shown.naturalWidth === 0 : shown.textContent !== c.dataset.piece.toUpperCase();
  }).map((c) => c.dataset.square));
  assert.deepEqual(broken, []);
  assert.deepEqual(problems, []);
  await page.close();
});

test('about page, reached from the view page', async () => {
  const { page, problems } = await open('view.html', '?m=e2e4_');
  await Promise.all([page.waitForURL(pageUrl('about.html')), page.click('text=About Brelo Chess')]);
  const body = await text(page, 'body');
  for (const words of ['Brelo Chess', '1.0.8', 'ZAZ', 'Tarvo', 'Gorvel', 'CC0 1.0']) {
    assert.ok(body.includes(words), words);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

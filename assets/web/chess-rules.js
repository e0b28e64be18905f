/*
 * Chess rules for the view-game page: legal moves (castling, en passant,
 * promotion), check, mate, stalemate, the draws by a dead position, by
 * repetition and by the fifty-move rule, SAN and PGN, and replaying the game's move record. A
 * classic script (browsers block module imports from file://) that also
 * loads in Node for the tests. It says what the game's own rules say: the
 * tests compare the two move by move.
 *
 * Squares are 0..63, a1 = 0, h1 = 7, a8 = 56. Pieces are FEN letters,
 * upper case White, lower case Black, null for an empty square.
 */
(function (root, factory) {
  'use strict';
  var api = factory();
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.BreloRules = api;
  }
}(typeof self !== 'undefined' ? self : this, function () {
  'use strict';

  var FILES = 'abcdefgh';
  var KNIGHT = [[1, 2], [2, 1], [2, -1], [1, -2], [-1, -2], [-2, -1], [-2, 1], [-1, 2]];
  var KING = [[1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1], [0, -1], [1, -1]];
  var ROOK_DIRS = [[1, 0], [-1, 0], [0, 1], [0, -1]];
  var BISHOP_DIRS = [[1, 1], [1, -1], [-1, 1], [-1, -1]];
  var START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
  // Longest record replayed; far beyond any real game.
  var MAX_PLIES = 2000;

  function squareName(sq) { return FILES[sq & 7] + String((sq >> 3) + 1); }

  function squareOf(name) {
    if (typeof name !== 'string' || !/^[a-h][1-8]$/.test(name)) return -1;
    return FILES.indexOf(name[0]) + 8 * (name.charCodeAt(1) - 49);
  }

  function at(file, rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8 ? file + 8 * rank : -1;
  }

  function colorOf(p) { return p ? (p < 'a' ? 'w' : 'b') : null; }
  function ofColor(letter, c) { return c === 'w' ? letter : letter.toLowerCase(); }
  function other(c) { return c === 'w' ? 'b' : 'w'; }

  function fromFEN(fen) {
    var parts = String(fen).trim().split(/\s+/);
    var rows = (parts[0] || '').split('/');
    if (rows.length !== 8) throw new Error('bad FEN: ' + fen);
    var board = new Array(64).fill(null);
    for (var i = 0; i < 8; i++) {
      var file = 0;
      for (var k = 0; k < rows[i].length; k++) {
        var ch = rows[i][k];
        if (/[1-8]/.test(ch)) { file += Number(ch); continue; }
        if (!/[pnbrqkPNBRQK]/.test(ch) || file > 7) throw new Error('bad FEN: ' + fen);
        board[file + 8 * (7 - i)] = ch;
        file++;
      }
      if (file !== 8) throw new Error('bad FEN: ' + fen);
    }
    var castling = parts[2] && parts[2] !== '-' ? parts[2] : '';
    return {
      board: board,
      turn: parts[1] === 'b' ? 'b' : 'w',
      castling: castling.replace(/[^KQkq]/g, ''),
      ep: parts[3] && parts[3] !== '-' ? squareOf(parts[3]) : -1,
      halfmove: Number(parts[4]) || 0,
      fullmove: Number(parts[5]) || 1
    };
  }

  function toFEN(pos) {
    var rows = [];
    for (var r = 7; r >= 0; r--) {
      var row = '', empty = 0;
      for (var f = 0; f < 8; f++) {
        var p = pos.board[f + 8 * r];
        if (!p) { empty++; continue; }
        if (empty) { row += empty; empty = 0; }
        row += p;
      }
      rows.push(empty ? row + empty : row);
    }
    return [rows.join('/'), pos.turn, pos.castling || '-',
      pos.ep >= 0 ? squareName(pos.ep) : '-', pos.halfmove, pos.fullmove].join(' ');
  }

  function initialPosition() { return fromFEN(START_FEN); }

  function isAttacked(board, sq, by) {
    var f = sq & 7, r = sq >> 3, i, t, p;
    var pawnRank = by === 'w' ? r - 1 : r + 1;
    for (i = -1; i <= 1; i += 2) {
      t = at(f + i, pawnRank);
      if (t >= 0 && board[t] === ofColor('P', by)) return true;
    }
    for (i = 0; i < 8; i++) {
      t = at(f + KNIGHT[i][0], r + KNIGHT[i][1]);
      if (t >= 0 && board[t] === ofColor('N', by)) return true;
      t = at(f + KING[i][0], r + KING[i][1]);
      if (t >= 0 && board[t] === ofColor('K', by)) return true;
    }
    function slides(dirs, a, b) {
      for (var d = 0; d < dirs.length; d++) {
        var ff = f + dirs[d][0], rr = r + dirs[d][1];
        for (; (t = at(ff, rr)) >= 0; ff += dirs[d][0], rr += dirs[d][1]) {
          p = board[t];
          if (!p) continue;
          if (p === a || p === b) return true;
          break;
        }
      }
      return false;
    }
    return slides(ROOK_DIRS, ofColor('R', by), ofColor('Q', by)) ||
      slides(BISHOP_DIRS, ofColor('B', by), ofColor('Q', by));
  }

  function kingSquare(board, c) { return board.indexOf(ofColor('K', c)); }

  function inCheck(pos) {
    var k = kingSquare(pos.board, pos.turn);
    return k >= 0 && isAttacked(pos.board, k, other(pos.turn));
  }

  function pseudoMoves(pos) {
    var b = pos.board, us = pos.turn, them = other(us), moves = [];
    function add(from, to, extra) {
      var m = { from: from, to: to, piece: b[from], captured: b[to], promotion: null, castle: null, ep: false };
      if (extra) Object.assign(m, extra);
      moves.push(m);
    }
    function addPawn(from, to, extra) {
      if ((to >> 3) === 0 || (to >> 3) === 7) {
        'QRBN'.split('').forEach(function (l) {
          add(from, to, Object.assign({ promotion: ofColor(l, us) }, extra));
        });
      } else {
        add(from, to, extra);
      }
    }
    function steps(from, list) {
      for (var i = 0; i < list.length; i++) {
        var t = at((from & 7) + list[i][0], (from >> 3) + list[i][1]);
        if (t >= 0 && colorOf(b[t]) !== us) add(from, t);
      }
    }
    function slides(from, dirs) {
      for (var d = 0; d < dirs.length; d++) {
        var ff = (from & 7) + dirs[d][0], rr = (from >> 3) + dirs[d][1], t;
        for (; (t = at(ff, rr)) >= 0; ff += dirs[d][0], rr += dirs[d][1]) {
          if (colorOf(b[t]) === us) break;
          add(from, t);
          if (b[t]) break;
        }
      }
    }
    for (var sq = 0; sq < 64; sq++) {
      var p = b[sq];
      if (colorOf(p) !== us) continue;
      var f = sq & 7, r = sq >> 3;
      switch (p.toUpperCase()) {
        case 'P': {
          var dir = us === 'w' ? 1 : -1, t = at(f, r + dir);
          if (t >= 0 && !b[t]) {
            addPawn(sq, t);
            var t2 = at(f, r + 2 * dir);
            if (r === (us === 'w' ? 1 : 6) && !b[t2]) add(sq, t2);
          }
          for (var df = -1; df <= 1; df += 2) {
            t = at(f + df, r + dir);
            if (t < 0) continue;
            if (colorOf(b[t]) === them) addPawn(sq, t);
            else if (t === pos.ep && !b[t]) add(sq, t, { captured: ofColor('P', them), ep: true });
          }
          break;
        }
        case 'N': steps(sq, KNIGHT); break;
        case 'B': slides(sq, BISHOP_DIRS); break;
        case 'R': slides(sq, ROOK_DIRS); break;
        case 'Q': slides(sq, ROOK_DIRS); slides(sq, BISHOP_DIRS); break;
        case 'K': {
          steps(sq, KING);
          var home = us === 'w' ? 4 : 60;
          if (sq !== home || isAttacked(b, home, them)) break;
          var rook = ofColor('R', us);
          if (pos.castling.indexOf(ofColor('K', us)) >= 0 && b[home + 3] === rook &&
              !b[home + 1] && !b[home + 2] &&
              !isAttacked(b, home + 1, them) && !isAttacked(b, home + 2, them)) {
            add(sq, home + 2, { castle: 'K' });
          }
          if (pos.castling.indexOf(ofColor('Q', us)) >= 0 && b[home - 4] === rook &&
              !b[home - 1] && !b[home - 2] && !b[home - 3] &&
              !isAttacked(b, home - 1, them) && !isAttacked(b, home - 2, them)) {
            add(sq, home - 2, { castle: 'Q' });
          }
          break;
        }
      }
    }
    return moves;
  }

  // Castling right lost when a move starts or ends on this square.
  var RIGHT_AT = { 0: 'Q', 7: 'K', 56: 'q', 63: 'k', 4: 'KQ', 60: 'kq' };

  function makeMove(pos, m) {
    var b = pos.board.slice(), us = pos.turn;
    b[m.to] = m.promotion || m.piece;
    b[m.from] = null;
    if (m.ep) b[m.to + (us === 'w' ? -8 : 8)] = null;
    if (m.castle === 'K') { b[m.to - 1] = b[m.to + 1]; b[m.to + 1] = null; }
    if (m.castle === 'Q') { b[m.to + 1] = b[m.to - 2]; b[m.to - 2] = null; }
    var castling = pos.castling;
    [m.from, m.to].forEach(function (sq) {
      (RIGHT_AT[sq] || '').split('').forEach(function (r) { castling = castling.replace(r, ''); });
    });
    var pawn = m.piece.toUpperCase() === 'P';
    return {
      board: b,
      turn: other(us),
      castling: castling,
      ep: pawn && Math.abs(m.to - m.from) === 16 ? (m.from + m.to) / 2 : -1,
      halfmove: pawn || m.captured ? 0 : pos.halfmove + 1,
      fullmove: pos.fullmove + (us === 'b' ? 1 : 0)
    };
  }

  function legalMoves(pos) {
    return pseudoMoves(pos).filter(function (m) {
      var next = makeMove(pos, m), k = kingSquare(next.board, pos.turn);
      return k < 0 || !isAttacked(next.board, k, next.turn);
    });
  }

  // 'checkmate', 'stalemate', 'check' or '' for the side to move.
  function status(pos) {
    var check = inCheck(pos);
    if (legalMoves(pos).length === 0) return check ? 'checkmate' : 'stalemate';
    return check ? 'check' : '';
  }

  function san(pos, m, legal) {
    var s;
    if (m.castle) {
      s = m.castle === 'K' ? 'O-O' : 'O-O-O';
    } else {
      var type = m.piece.toUpperCase();
      if (type === 'P') {
        s = (m.captured ? FILES[m.from & 7] + 'x' : '') + squareName(m.to) +
          (m.promotion ? '=' + m.promotion.toUpperCase() : '');
      } else {
        var rivals = (legal || legalMoves(pos)).filter(function (o) {
          return o.piece === m.piece && o.to === m.to && o.from !== m.from;
        });
        var dis = '';
        if (rivals.length) {
          var sameFile = rivals.some(function (o) { return (o.from & 7) === (m.from & 7); });
          var sameRank = rivals.some(function (o) { return (o.from >> 3) === (m.from >> 3); });
          if (!sameFile) dis = FILES[m.from & 7];
          else if (!sameRank) dis = String((m.from >> 3) + 1);
          else dis = squareName(m.from);
        }
        s = type + dis + (m.captured ? 'x' : '') + squareName(m.to);
      }
    }
    var after = status(makeMove(pos, m));
    return s + (after === 'checkmate' ? '#' : after === 'check' ? '+' : '');
  }

  // A coordinate move: from, to and an optional promotion letter (e7e8q).
  function parseCoordinate(token) {
    var mt = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(token);
    return mt ? { from: squareOf(mt[1]), to: squareOf(mt[2]), promotion: mt[3] || null } : null;
  }

  // The legal move a coordinate text names; four characters to the last
  // rank promote to a queen. null when there is none.
  function findMove(pos, coord, legal) {
    var want = coord.promotion || 'q';
    var found = null;
    (legal || legalMoves(pos)).forEach(function (m) {
      if (found || m.from !== coord.from || m.to !== coord.to) return;
      if (m.promotion ? m.promotion.toLowerCase() === want : !coord.promotion) found = m;
    });
    return found;
  }

  // Reversible: a piece other than a pawn moves, takes nothing and does not
  // castle. The fifty-move rule counts reversible half-moves in a row
  // (castling restarts it). A repetition is the same position by the rules
  // of chess: the same side to move, the same pieces on the same squares
  // (two like pieces that changed places leave it the same), the same
  // castling rights and the same legal en-passant capture; only positions
  // since the last move that was not reversible can match.
  function reversible(m) {
    return m.piece.toUpperCase() !== 'P' && !m.captured && !m.castle;
  }

  // What makes two positions the same for a repetition.
  function positionKey(pos) {
    var ep = pos.ep >= 0 && legalMoves(pos).some(function (m) { return m.ep; }) ? pos.ep : -1;
    return pos.board.map(function (p) { return p || '.'; }).join('') + ' ' + pos.turn + ' ' + pos.castling + ' ' + ep;
  }

  // No series of legal moves can mate: bare kings, a single knight or bishop
  // beside them, or bishops (any number, either side) all on squares of one
  // colour.
  function deadPosition(pos) {
    var knights = 0, bishops = 0, colours = 0;
    for (var sq = 0; sq < 64; sq++) {
      if (!pos.board[sq]) continue;
      var type = pos.board[sq].toUpperCase();
      if (type === 'K') continue;
      if (type === 'N') {
        knights++;
      } else if (type === 'B') {
        bishops++;
        colours |= 1 << (((sq & 7) + (sq >> 3)) & 1);
      } else {
        return false;
      }
    }
    return knights + bishops <= 1 || (knights === 0 && colours !== 3);
  }

  /*
   * Replays a move record such as "e2e4_e7e5_g1f3_" from the initial
   * position, or from the FEN `start` of a set-up one (its half-move clock
   * starts the count of reversible moves). Stops at the first token that is not a coordinate move or
   * names no legal move; error tells which one (ply counts from 0).
   * runs[i] is the number of reversible half-moves in a row up to position
   * i, runStarts[i] the first position of that run, keys[i] its positionKey.
   */
  function replay(record, start) {
    var text = String(record == null ? '' : record).trim();
    var tokens = text === '' ? [] : text.split('_');
    if (tokens.length && tokens[tokens.length - 1] === '') tokens.pop();
    var pos = start ? fromFEN(start) : initialPosition();
    var game = {
      positions: [pos], moves: [], error: null, runs: [pos.halfmove], runStarts: [0], keys: [positionKey(pos)]
    };
    if (tokens.length > MAX_PLIES) {
      game.error = { kind: 'too-long', ply: MAX_PLIES, token: tokens[MAX_PLIES] };
      tokens = tokens.slice(0, MAX_PLIES);
    }
    for (var i = 0; i < tokens.length; i++) {
      var coord = parseCoordinate(tokens[i]);
      if (!coord) { game.error = { kind: 'format', ply: i, token: tokens[i] }; break; }
      var legal = legalMoves(pos);
      var m = findMove(pos, coord, legal);
      if (!m) { game.error = { kind: 'illegal', ply: i, token: tokens[i] }; break; }
      game.moves.push(Object.assign({ coordinate: tokens[i], san: san(pos, m, legal) }, m));
      pos = makeMove(pos, m);
      game.positions.push(pos);
      game.keys.push(positionKey(pos));
      if (reversible(m)) {
        game.runs.push(game.runs[i] + 1);
        game.runStarts.push(game.runStarts[i]);
      } else {
        game.runs.push(0);
        game.runStarts.push(i + 1);
      }
    }
    return game;
  }

  // How many times the position after `ply` half-moves has occurred so far.
  function repetitions(game, ply) {
    var count = 1;
    for (var i = ply - 2; i >= game.runStarts[ply]; i -= 2) {
      if (game.keys[i] === game.keys[ply]) count++;
    }
    return count;
  }

  /*
   * How the game stands after `ply` half-moves (the last when left out), in
   * the referee's order: 'whiteWins' or 'blackWins' (checkmate),
   * 'stalemate'; 'deadPosition', in check or not; '' when the side to move
   * is in check; then 'fiftyMoves'
   * after 100 reversible half-moves, 'repetition' at a third occurrence;
   * '' while the game goes on.
   */
  function gameEnd(game, ply) {
    if (ply === undefined) ply = game.positions.length - 1;
    var pos = game.positions[ply];
    var st = status(pos);
    if (st === 'checkmate') return pos.turn === 'w' ? 'blackWins' : 'whiteWins';
    if (st === 'stalemate') return 'stalemate';
    if (deadPosition(pos)) return 'deadPosition';
    if (st === 'check') return '';
    if (game.runs[ply] >= 100) return 'fiftyMoves';
    if (repetitions(game, ply) >= 3) return 'repetition';
    return '';
  }

  var END_TEXTS = {
    whiteWins: 'Checkmate: White wins 1-0',
    blackWins: 'Checkmate: Black wins 0-1',
    stalemate: 'Stalemate: draw',
    deadPosition: 'Draw: neither side can mate',
    repetition: 'The position has occurred three times: a draw can be claimed',
    fiftyMoves: 'Fifty moves without a capture or a pawn move: a draw can be claimed'
  };
  var END_RESULTS = {
    // A draw that can be claimed is no end: the game goes on ('*').
    whiteWins: '1-0', blackWins: '0-1', stalemate: '1/2-1/2', deadPosition: '1/2-1/2'
  };

  /*
   * Ends the players make, named by the game's address (&end=): the result,
   * the PGN termination and, for the draws that the board decides, what the
   * last position must show to hold them.
   */
  var PLAYERS_ENDS = {
    'resigned-w': { result: '0-1', termination: 'normal' },
    'resigned-b': { result: '1-0', termination: 'normal' },
    'agreed': { result: '1/2-1/2', termination: 'normal' },
    'claimed-repetition': { result: '1/2-1/2', termination: 'normal', repetitions: 3 },
    'claimed-fifty': { result: '1/2-1/2', termination: 'normal', run: 100 },
    'engine-claimed-repetition': { result: '1/2-1/2', termination: 'normal', repetitions: 3 },
    'engine-claimed-fifty': { result: '1/2-1/2', termination: 'normal', run: 100 },
    'fivefold': { result: '1/2-1/2', termination: 'normal', repetitions: 5 },
    'seventy-five': { result: '1/2-1/2', termination: 'normal', run: 150 },
    'time-w': { result: '0-1', termination: 'time forfeit' },
    'time-b': { result: '1-0', termination: 'time forfeit' },
    'time-w-draw': { result: '1/2-1/2', termination: 'time forfeit' },
    'time-b-draw': { result: '1/2-1/2', termination: 'time forfeit' }
  };

  // The players' end `key` of the whole game as { key, result, termination },
  // or null: an unknown key, a game the board ended first (mate, stalemate,
  // a dead position), or a draw the last position does not hold.
  function playersEnd(game, key) {
    if (!Object.prototype.hasOwnProperty.call(PLAYERS_ENDS, key)) return null;
    var ply = game.positions.length - 1;
    var board = gameEnd(game, ply);
    if (board !== '' && board !== 'repetition' && board !== 'fiftyMoves') return null;
    var end = PLAYERS_ENDS[key];
    if (end.repetitions && repetitions(game, ply) < end.repetitions) return null;
    if (end.run && game.runs[ply] < end.run) return null;
    return { key: key, result: end.result, termination: end.termination };
  }

  function endText(end) { return END_TEXTS[end] || ''; }
  function endResult(end) { return END_RESULTS[end] || '*'; }

  function result(pos) {
    var st = status(pos);
    if (st === 'checkmate') return pos.turn === 'w' ? '0-1' : '1-0';
    return st === 'stalemate' ? '1/2-1/2' : '*';
  }

  function pgnDate(d) {
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return d.getFullYear() + '.' + two(d.getMonth() + 1) + '.' + two(d.getDate());
  }

  function tagValue(v) { return String(v).replace(/[\u0000-\u001f\u007f]/g, '').replace(/(["\\])/g, '\\$1'); }

  // The number of half-move `ply` as a score sheet writes it before the
  // move: "12. " for White's, "12... " for Black's.
  function moveNumber(game, ply) {
    var pos = game.positions[ply];
    return pos.fullmove + (pos.turn === 'w' ? '. ' : '... ');
  }

  // PGN with the Seven Tag Roster (and SetUp and FEN for a game from a set-up
  // position); the movetext is wrapped at 79 columns.
  // players: { white, black }, '?' for each one left out; ended: the
  // players' end (playersEnd), which gives the result and a Termination.
  function pgn(game, date, players, ended) {
    var res = ended ? ended.result : endResult(gameEnd(game));
    var who = players || {};
    var tags = [['Event', 'Brelo Chess game'], ['Site', '?'], ['Date', pgnDate(date || new Date())],
      ['Round', '?'], ['White', who.white || '?'], ['Black', who.black || '?'], ['Result', res]];
    var start = toFEN(game.positions[0]);
    if (start !== START_FEN) tags.push(['SetUp', '1'], ['FEN', start]);
    if (ended) tags.push(['Termination', ended.termination]);
    var words = [];
    // A move number stays on the line of its move.
    game.moves.forEach(function (m, i) {
      words.push(game.positions[i].turn === 'w' || i === 0 ? moveNumber(game, i) + m.san : m.san);
    });
    words.push(res);
    var lines = [], line = '';
    words.forEach(function (w) {
      if (line && line.length + 1 + w.length > 79) { lines.push(line); line = w; }
      else line = line ? line + ' ' + w : w;
    });
    lines.push(line);
    return tags.map(function (t) { return '[' + t[0] + ' "' + tagValue(t[1]) + '"]'; }).join('\n') +
      '\n\n' + lines.join('\n') + '\n';
  }

  return {
    MAX_PLIES: MAX_PLIES,
    squareName: squareName,
    squareOf: squareOf,
    fromFEN: fromFEN,
    toFEN: toFEN,
    initialPosition: initialPosition,
    inCheck: inCheck,
    legalMoves: legalMoves,
    makeMove: makeMove,
    status: status,
    san: san,
    parseCoordinate: parseCoordinate,
    findMove: findMove,
    replay: replay,
    moveNumber: moveNumber,
    deadPosition: deadPosition,
    repetitions: repetitions,
    gameEnd: gameEnd,
    playersEnd: playersEnd,
    endText: endText,
    endResult: endResult,
    result: result,
    pgn: pgn
  };
}));

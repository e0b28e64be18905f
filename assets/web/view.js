/*
 * View-game page: replays the move record given as ?m=e2e4_e7e5_... and
 * shows board, move list and PGN. The game adds &you=w or &you=b (the
 * player's side, shown at the bottom), &engine=zaz|tarvo|gorvel (the
 * opponent), or &players=two for two players at one board (White at the
 * bottom), &white= and &black= with names typed in the game and, for a game
 * from a set-up position, &fen= with its start, and &end= when the players
 * ended the game (a resignation, a draw agreed or claimed, a flag);
 * an address with the moves alone still reads. The address is
 * outside input: it is only ever read as data and written with textContent.
 */
(function () {
  'use strict';

  var R = window.BreloRules;
  // The longest record the rules code replays, with room for a few other
  // parameters; anything longer is not a game record.
  var MAX_QUERY = R.MAX_PLIES * 6 + 256;
  var PIECE_NAMES = { K: 'king', Q: 'queen', R: 'rook', B: 'bishop', N: 'knight', P: 'pawn' };
  var ENGINE_NAMES = { zaz: 'ZAZ', tarvo: 'Tarvo', gorvel: 'Gorvel' };
  // As long as the game lets a name be typed.
  var MAX_NAME = 48;

  var el = {};
  ['board', 'message', 'players', 'moves', 'pgn', 'copy', 'download', 'copied', 'where', 'status',
    'first', 'prev', 'next', 'last', 'flip'].forEach(function (id) {
    el[id] = document.getElementById(id);
  });

  var game;            // result of R.replay
  var ply = 0;         // position shown: 0 = start, n = after n half-moves
  var flipped = false;
  var players = null;  // { white, black, two } when the address names the sides
  var engineName = ''; // the opponent, when the address names it
  var ended = null;    // the players' end of the game (R.playersEnd)
  var squares = [];    // board cells by display index, top-left first
  var moveButtons = []; // by ply, index 0 unused
  var failedImages = {};

  function showMessage(text, isError) {
    el.message.textContent = text;
    el.message.className = 'message ' + (isError ? 'error' : 'info');
    el.message.hidden = false;
  }

  function quote(token) {
    var t = token.length > 16 ? token.slice(0, 16) + '…' : token;
    return '“' + t + '”';
  }

  function moveLabel(plyIndex) {
    var pos = game.positions[plyIndex];
    return 'Move ' + pos.fullmove + ' for ' + (pos.turn === 'b' ? 'Black' : 'White');
  }

  // Exactly one king a side: the rules code needs both to replay.
  function playableStart(fen) {
    var pos = R.fromFEN(fen);
    var kings = pos.board.filter(function (p) { return p === 'K'; }).length;
    var blackKings = pos.board.filter(function (p) { return p === 'k'; }).length;
    if (kings !== 1 || blackKings !== 1) throw new Error('not one king a side');
    return fen;
  }

  // The move record, the player's side ('w', 'b' or null) and the engine's
  // name ('' when not given) from the address; a message on the page when
  // there is no record.
  function readAddress() {
    var search = window.location.search || '';
    var none = { record: '', you: null, engine: '', fen: '', two: false, white: '', black: '', end: '' };
    if (search.length > MAX_QUERY) {
      showMessage('The page address is too long to hold a game (' + search.length +
        ' characters). The starting position is shown.', true);
      return none;
    }
    var params;
    try {
      params = new URLSearchParams(search);
    } catch (e) {
      params = new URLSearchParams('');
    }
    var you = params.get('you');
    var engine = params.get('engine');
    var found = {
      record: params.get('m'),
      fen: params.get('fen') || '',
      you: you === 'w' || you === 'b' ? you : null,
      engine: Object.prototype.hasOwnProperty.call(ENGINE_NAMES, engine) ? ENGINE_NAMES[engine] : '',
      two: params.get('players') === 'two',
      white: typedName(params.get('white')),
      black: typedName(params.get('black')),
      end: params.get('end') || ''
    };
    if (found.record === null) {
      showMessage('No game was given: the page address has no move record (?m=…). ' +
        'The starting position is shown.', true);
      found.record = '';
    } else if (found.record.trim() === '') {
      showMessage('No moves have been played yet.', false);
    }
    return found;
  }

  // A name from the address: one line, as long as the game allows.
  function typedName(value) {
    if (!value) return '';
    var name = value.replace(/[\u0000-\u001f\u007f]/g, '').trim();
    return name.length > MAX_NAME ? name.slice(0, MAX_NAME) : name;
  }

  // Two players by their names, else you (or your typed name) and the
  // engine, each on the side it played.
  function namePlayers(given) {
    if (given.two) return { white: given.white || 'White', black: given.black || 'Black', two: true };
    if (!given.you) return null;
    var other = given.engine || '?';
    var own = given.you === 'w' ? given.white : given.black;
    return given.you === 'w' ? { white: own || 'You', black: other } : { white: other, black: own || 'You' };
  }

  function reportReplayError(err) {
    var lead = moveLabel(err.ply);
    var tail = ' The game is shown up to the move before it.';
    if (err.kind === 'too-long') {
      showMessage('The record holds more than ' + R.MAX_PLIES + ' half-moves; only the first ' +
        R.MAX_PLIES + ' are shown.', true);
    } else if (err.kind === 'format') {
      showMessage(lead + (err.token === '' ? ' is empty' : ', ' + quote(err.token) +
        ', is not a coordinate move such as e2e4') + '.' + tail, true);
    } else {
      showMessage(lead + ', ' + quote(err.token) + ', is not a legal move and was refused.' + tail, true);
    }
  }

  function buildBoard() {
    for (var i = 0; i < 64; i++) {
      var cell = document.createElement('div');
      cell.className = 'sq';
      el.board.appendChild(cell);
      squares.push(cell);
    }
  }

  function squareAt(displayIndex) {
    var row = displayIndex >> 3, col = displayIndex & 7;
    return flipped ? (row * 8) + (7 - col) : ((7 - row) * 8) + col;
  }

  function pieceNode(p) {
    var white = p < 'a';
    var name = (white ? 'w' : 'b') + PIECE_NAMES[p.toUpperCase()];
    var label = (white ? 'white ' : 'black ') + PIECE_NAMES[p.toUpperCase()];
    if (!failedImages[name]) {
      var img = document.createElement('img');
      img.className = 'piece';
      img.alt = label;
      img.draggable = false;
      img.src = '../images/' + name + '.png';
      img.onerror = function () {
        // Images not there (yet): a letter keeps the board readable.
        failedImages[name] = true;
        if (img.parentNode) img.parentNode.replaceChild(letterNode(p, label), img);
      };
      return img;
    }
    return letterNode(p, label);
  }

  function letterNode(p, label) {
    var span = document.createElement('span');
    span.className = 'piece letter ' + (p < 'a' ? 'white' : 'black');
    span.textContent = p.toUpperCase();
    span.title = label;
    span.setAttribute('aria-label', label);
    span.dataset.p = p;
    return span;
  }

  function renderBoard() {
    var pos = game.positions[ply];
    var last = ply > 0 ? game.moves[ply - 1] : null;
    for (var i = 0; i < 64; i++) {
      var sq = squareAt(i), cell = squares[i], p = pos.board[sq];
      var name = R.squareName(sq);
      var cls = 'sq ' + ((((sq >> 3) + (sq & 7)) % 2) ? 'light' : 'dark');
      if (last && (sq === last.from || sq === last.to)) cls += ' last';
      cell.className = cls;
      cell.dataset.square = name;
      cell.dataset.piece = p || '';
      cell.dataset.file = (i >> 3) === 7 ? name[0] : '';
      cell.dataset.rank = (i & 7) === 0 ? name[1] : '';
      var shown = cell.firstChild;
      if (shown && shown.dataset.p === p) continue;
      cell.textContent = '';
      if (p) {
        var node = pieceNode(p);
        node.dataset.p = p;
        cell.appendChild(node);
      }
    }
  }

  function buildMoveList() {
    moveButtons = [null];
    var li = null;
    game.moves.forEach(function (m, i) {
      var pos = game.positions[i];
      if (pos.turn === 'w' || i === 0) {
        li = document.createElement('li');
        var num = document.createElement('span');
        num.className = 'num';
        num.textContent = pos.fullmove + '.';
        li.appendChild(num);
        el.moves.appendChild(li);
      }
      if (pos.turn === 'b' && i === 0) {
        // Black moves first from a set-up position: White's place stays empty.
        var gap = document.createElement('span');
        gap.className = 'gap';
        gap.textContent = '…';
        li.appendChild(gap);
      }
      var b = document.createElement('button');
      b.type = 'button';
      b.className = 'mv';
      b.textContent = m.san;
      b.title = m.coordinate;
      b.addEventListener('click', function () { go(i + 1); });
      li.appendChild(b);
      moveButtons.push(b);
    });
  }

  // The players' end in the panel's words, with the page's result in brackets.
  function endWords() {
    var key = ended.key, res = ' (' + ended.result + ').';
    var side = key.charAt(key.indexOf('-') + 1) === 'w' ? 'White' : 'Black';
    var other = side === 'White' ? 'Black' : 'White';
    var engine = engineName || 'The engine';
    var why = /repetition$/.test(key) ? 'the position occurred three times'
      : 'fifty moves without a capture or a pawn move';
    switch (key) {
      case 'resigned-w':
      case 'resigned-b':
        return (players && players[side.toLowerCase()] === 'You' ? 'You' : side) + ' resigned: ' + other + ' wins' + res;
      case 'agreed':
        // Between two players nobody is named: the panel says it so too.
        return (engineName ? engine + ' accepted the draw: drawn' : 'Drawn') + ' by agreement' + res;
      case 'claimed-repetition':
      case 'claimed-fifty':
        return 'Draw claimed: ' + why + res;
      case 'engine-claimed-repetition':
      case 'engine-claimed-fifty':
        return engine + ' claimed the draw: ' + why + res;
      case 'fivefold':
        return 'Draw: the position occurred five times' + res;
      case 'seventy-five':
        return 'Draw: 75 moves without a capture or a pawn move' + res;
      case 'time-w-draw':
      case 'time-b-draw':
        return side + '\'s time ran out, but ' + other + ' cannot mate: draw' + res;
      default:
        return side + '\'s time ran out: ' + other + ' wins' + res;
    }
  }

  function describeStatus(n) {
    if (ended && n === game.moves.length) return endWords();
    var pos = game.positions[n];
    var side = pos.turn === 'w' ? 'White' : 'Black';
    var end = R.gameEnd(game, n);
    switch (end) {
      case 'whiteWins':
      case 'blackWins':
        return 'Checkmate: ' + (end === 'whiteWins' ? 'White' : 'Black') + ' wins (' + R.endResult(end) + ').';
      case 'stalemate':
        return 'Stalemate: the game is drawn (1/2-1/2).';
      case 'deadPosition':
        return 'Draw: neither side can mate (1/2-1/2).';
      case 'repetition':
        return 'The position has occurred three times: a draw can be claimed.';
      case 'fiftyMoves':
        return 'Fifty moves without a capture or a pawn move: a draw can be claimed.';
      default:
        return side + ' to move' + (R.status(pos) === 'check' ? ', in check.' : '.');
    }
  }

  function render() {
    renderBoard();
    moveButtons.forEach(function (b, i) {
      if (!b) return;
      var current = i === ply;
      b.classList.toggle('current', current);
      if (current) b.setAttribute('aria-current', 'step');
      else b.removeAttribute('aria-current');
    });
    var total = game.moves.length;
    if (ply === 0) {
      el.where.textContent = 'Start position' + (total ? ' (' + total + ' half-moves in the game)' : '');
    } else {
      var m = game.moves[ply - 1];
      var before = game.positions[ply - 1];
      el.where.textContent = 'After ' + before.fullmove + (before.turn === 'b' ? '… ' : '. ') +
        m.san + ' (half-move ' + ply + ' of ' + total + ')';
    }
    el.status.textContent = describeStatus(ply);
    var end = ended && ply === game.moves.length ? 'over' : R.gameEnd(game, ply);
    var st = end === 'over' ? (ended.result === '1/2-1/2' ? 'draw' : 'checkmate')
      : end === 'whiteWins' || end === 'blackWins' ? 'checkmate'
      : end === 'stalemate' ? 'stalemate' : end ? 'draw' : R.status(game.positions[ply]);
    el.status.className = 'status' + (st ? ' ' + st : '');
    el.first.disabled = el.prev.disabled = ply === 0;
    el.next.disabled = el.last.disabled = ply === total;
    keepVisible(moveButtons[ply]);
  }

  // Scrolls the move list, never the page, so that the current move shows;
  // at the start position, to the top.
  function keepVisible(b) {
    var list = el.moves;
    if (!b) {
      list.scrollTop = 0;
      return;
    }
    var view = list.getBoundingClientRect(), box = b.getBoundingClientRect();
    var top = view.top + list.clientTop, bottom = top + list.clientHeight;
    if (box.top < top) list.scrollTop -= top - box.top;
    else if (box.bottom > bottom) list.scrollTop += box.bottom - bottom;
  }

  function go(n) {
    ply = Math.max(0, Math.min(game.moves.length, n));
    render();
  }

  function setUpPgn() {
    var text = R.pgn(game, new Date(), players, ended);
    el.pgn.value = text;
    el.download.href = 'data:application/x-chess-pgn;charset=utf-8,' + encodeURIComponent(text);
    el.copy.addEventListener('click', function () {
      function done(ok) {
        el.copied.textContent = ok ? 'Copied.' : 'Could not copy: select the text and copy it.';
      }
      function fallback() {
        el.pgn.focus();
        el.pgn.select();
        var ok = false;
        try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
        done(ok);
      }
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).then(function () { done(true); }, fallback);
      } else {
        fallback();
      }
    });
  }

  function onKey(e) {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    var tag = e.target && e.target.tagName;
    if (tag === 'TEXTAREA' || tag === 'INPUT') return;
    var target = { ArrowLeft: ply - 1, ArrowRight: ply + 1, Home: 0, End: game.moves.length }[e.key];
    if (target === undefined) return;
    e.preventDefault();
    go(target);
  }

  function showPlayers() {
    if (!players) return;
    el.players.textContent = (players.two ? 'Two players at one board. ' : '') +
      'White: ' + players.white + ' · Black: ' + players.black;
    el.players.hidden = false;
  }

  function start() {
    var given = readAddress();
    try {
      game = R.replay(given.record, given.fen ? playableStart(given.fen) : '');
    } catch (e) {
      showMessage('The start position in the page address, ' + quote(given.fen) +
        ', cannot be read. The game is shown from the standard starting position.', true);
      game = R.replay(given.record);
    }
    if (game.error) reportReplayError(game.error);
    players = namePlayers(given);
    engineName = given.engine;
    // Only a whole game can have ended: not one cut short by a refused move.
    ended = game.error ? null : R.playersEnd(game, given.end);
    flipped = !given.two && given.you === 'b';
    showPlayers();
    buildBoard();
    buildMoveList();
    setUpPgn();
    el.first.addEventListener('click', function () { go(0); });
    el.prev.addEventListener('click', function () { go(ply - 1); });
    el.next.addEventListener('click', function () { go(ply + 1); });
    el.last.addEventListener('click', function () { go(game.moves.length); });
    el.flip.addEventListener('click', function () { flipped = !flipped; render(); });
    document.addEventListener('keydown', onKey);
    go(game.moves.length);
  }

  start();
}());

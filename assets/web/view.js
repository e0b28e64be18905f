/*
 * View-game page: replays the move record given as ?m=e2e4_e7e5_... and
 * shows board, move list and PGN. The address is outside input: it is only
 * ever read as data and written with textContent.
 */
(function () {
  'use strict';

  var R = window.BreloRules;
  // The longest record the rules code replays, with room for a few other
  // parameters; anything longer is not a game record.
  var MAX_QUERY = R.MAX_PLIES * 6 + 256;
  var PIECE_NAMES = { K: 'king', Q: 'queen', R: 'rook', B: 'bishop', N: 'knight', P: 'pawn' };

  var el = {};
  ['board', 'message', 'moves', 'pgn', 'copy', 'download', 'copied', 'where', 'status',
    'first', 'prev', 'next', 'last', 'flip'].forEach(function (id) {
    el[id] = document.getElementById(id);
  });

  var game;            // result of R.replay
  var ply = 0;         // position shown: 0 = start, n = after n half-moves
  var flipped = false;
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
    return 'Move ' + (Math.floor(plyIndex / 2) + 1) + ' for ' + (plyIndex % 2 ? 'Black' : 'White');
  }

  // The record from the address, or null with a message on the page.
  function readRecord() {
    var search = window.location.search || '';
    if (search.length > MAX_QUERY) {
      showMessage('The page address is too long to hold a game (' + search.length +
        ' characters). The starting position is shown.', true);
      return '';
    }
    var params;
    try {
      params = new URLSearchParams(search);
    } catch (e) {
      params = new URLSearchParams('');
    }
    var record = params.get('m');
    if (record === null) {
      showMessage('No game was given: the page address has no move record (?m=…). ' +
        'The starting position is shown.', true);
      return '';
    }
    if (record.trim() === '') {
      showMessage('No moves have been played yet.', false);
    }
    return record;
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
      if (i % 2 === 0) {
        li = document.createElement('li');
        var num = document.createElement('span');
        num.className = 'num';
        num.textContent = (i / 2 + 1) + '.';
        li.appendChild(num);
        el.moves.appendChild(li);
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

  function describeStatus(pos) {
    var side = pos.turn === 'w' ? 'White' : 'Black';
    switch (R.status(pos)) {
      case 'checkmate':
        return 'Checkmate: ' + (pos.turn === 'w' ? 'Black' : 'White') + ' wins (' + R.result(pos) + ').';
      case 'stalemate':
        return 'Stalemate: the game is drawn (1/2-1/2).';
      case 'check':
        return side + ' to move, in check.';
      default:
        return side + ' to move.';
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
      el.where.textContent = 'After ' + (Math.floor((ply - 1) / 2) + 1) + ((ply - 1) % 2 ? '… ' : '. ') +
        m.san + ' (half-move ' + ply + ' of ' + total + ')';
    }
    el.status.textContent = describeStatus(game.positions[ply]);
    var st = R.status(game.positions[ply]);
    el.status.className = 'status' + (st ? ' ' + st : '');
    el.first.disabled = el.prev.disabled = ply === 0;
    el.next.disabled = el.last.disabled = ply === total;
    keepVisible(moveButtons[ply]);
  }

  // Scrolls the move list only, never the page.
  function keepVisible(b) {
    if (!b) return;
    var list = el.moves;
    var top = b.offsetTop - list.offsetTop, bottom = top + b.offsetHeight;
    if (top < list.scrollTop) list.scrollTop = top;
    else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
  }

  function go(n) {
    ply = Math.max(0, Math.min(game.moves.length, n));
    render();
  }

  function setUpPgn() {
    var text = R.pgn(game, new Date());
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

  function start() {
    var record = readRecord();
    game = R.replay(record);
    if (game.error) reportReplayError(game.error);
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

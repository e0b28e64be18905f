/*
 * Turns lines of UCI text into calls on one engine facade and writes the answers through a single
 * output function. Handle splits a line into words and picks the command; SetOption, Position and
 * Go check the words and hand the engine names, moves and limits. Results of a search come back
 * later through callbacks given to the engine, so they share the locked Emit with direct answers.
 * Commands that change or read the engine's state stop a running search first. A refused position
 * blocks go until another is accepted or a new game starts.
 */
#include "uci/uci_session.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <sstream>
#include <utility>

#include "engines/common/bench_positions.h"
#include "engines/common/move_text.h"

namespace uci {

namespace {

constexpr i64 kMaxBenchDepth = 64;
constexpr const char* kRefusedPosition = "go: the last position was refused; send a position to search";
// Numbers saturate here while read; everything above is clamped or refused.
constexpr i64 kMaxNumber = 1'000'000'000'000'000'000;
// Symmetric to the upper bound, so ParseInt can negate a saturated value without overflow.
constexpr i64 kMinNumber = -kMaxNumber;

// Handle looks words up here before it dispatches: a command with a branch there but no entry here
// would be reported as unknown.
constexpr std::array<const char*, 15> kCommands = {"uci",        "debug",    "isready", "setoption", "register",
                                                   "ucinewgame", "position", "go",      "stop",      "ponderhit",
                                                   "quit",       "d",        "eval",    "bench",     "help"};

bool IsCommand(const std::string& t) { return std::find(kCommands.begin(), kCommands.end(), t) != kCommands.end(); }

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> t;
  std::string cur;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      if (!cur.empty()) t.push_back(std::move(cur));
      // A moved-from string has no specified content, so it is emptied before the next word.
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) t.push_back(std::move(cur));
  return t;
}

// A decimal integer, optionally negative, of any length: beyond
// +-kMaxNumber it reads as that bound. False for anything else.
bool ParseInt(const std::string& s, i64& value) {
  const bool negative = !s.empty() && s[0] == '-';
  std::size_t i = negative ? 1 : 0;
  // Refuses both the empty string and a lone "-". A leading "+" fails in the loop, as it is no
  // digit.
  if (i == s.size()) return false;
  i64 v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const i64 digit = s[i] - '0';
    // The test comes before the multiplication, so v never passes the bound. Once saturated, v
    // stays there for the remaining digits, and a later non-digit still makes the whole text
    // invalid.
    v = v > (kMaxNumber - digit) / 10 ? kMaxNumber : v * 10 + digit;
  }
  value = negative ? -v : v;
  return true;
}

// Joins the words from `from` up to but not including `to`, cut at the end of t; an empty range
// gives "". Runs of blanks in the input have become single spaces.
std::string Join(const std::vector<std::string>& t, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < t.size(); ++i) s += (s.empty() ? "" : " ") + t[i];
  return s;
}

std::string InfoLine(const SearchInfo& i) {
  std::ostringstream s;
  s << "info depth " << i.depth;
  if (i.seldepth > 0) s << " seldepth " << i.seldepth;
  // Time counts as at least 1 ms in the division, so 500 nodes in 0 ms read as 500000 nps instead
  // of dividing by zero.
  s << " score " << (i.mate ? "mate " : "cp ") << i.score << " nodes " << i.nodes << " nps "
    << i.nodes * 1000 / std::max<i64>(i.timeMs, 1) << " time " << i.timeMs;
  if (!i.pv.empty()) {
    s << " pv";
    for (const std::string& m : i.pv) s << ' ' << m;
  }
  return s.str();
}

}  // namespace

Session::Session(EngineFacade& engine, std::function<void(const std::string&)> out)
    : engine_(engine), out_(std::move(out)) {
  // The sink stays installed and tests debug_ for each line, so debug on or off also takes effect
  // during a search.
  engine_.SetDiagnostics([this](const std::string& line) {
    if (debug_) Emit("info string " + line);
  });
}

Session::~Session() {
  // The search goes first, as its callbacks use this session; then the diagnostics sink, which
  // holds `this` as well, is removed.
  engine_.Stop();
  engine_.SetDiagnostics(nullptr);
}

void Session::EndOfInput() {
  // A perft is allowed to finish, so that piped input ending right after "go perft 5" still gets
  // its counts. Other searches are stopped.
  if (perftRunning_) engine_.Wait();
  engine_.Stop();
}

void Session::Emit(const std::string& line) {
  // Search callbacks and command answers may write at the same time; the lock keeps their lines
  // apart. It is held during out_, so out_ must not call back into Emit.
  std::lock_guard<std::mutex> lock(outMutex_);
  out_(line);
}

void Session::Error(const std::string& what) { Emit("info string error: " + what); }

void Session::Idle() { engine_.Stop(); }

// Returns false for quit alone; blank lines and faulty commands return true, so the session goes
// on.
bool Session::Handle(const std::string& line) {
  Tokens t = Split(line);
  if (t.empty()) return true;
  // Unknown words before a command are reported and skipped, as the
  // protocol asks ("joho debug on" still switches debug on).
  if (!IsCommand(t[0])) {
    const auto known = std::find_if(t.begin(), t.end(), IsCommand);
    Error("unknown command '" + t[0] + "'");
    if (known == t.end()) return true;
    // Dropping the unknown words puts the command at index 0, which the argument checks below
    // count on: "joho debug on" becomes two words.
    t.erase(t.begin(), known);
  }
  const std::string& c = t[0];
  if (c == "uci") {
    Uci();
  } else if (c == "debug") {
    if (t.size() == 2 && (t[1] == "on" || t[1] == "off")) {
      debug_ = t[1] == "on";
    } else {
      Error("debug takes on or off");
    }
  } else if (c == "isready") {
    // Answered without Idle, since UCI expects readyok even while a search runs.
    Emit("readyok");
  } else if (c == "setoption") {
    Idle();
    SetOption(t);
  } else if (c == "register" || c == "ponderhit") {
    // Nothing to register; the engine never ponders.
  } else if (c == "ucinewgame") {
    Idle();
    engine_.NewGame();
    // A new game lifts the refusal, so go works again without a position command.
    positionRefused_ = false;
  } else if (c == "position") {
    Idle();
    Position(t);
  } else if (c == "go") {
    Idle();
    Go(t);
  } else if (c == "stop") {
    // Writes nothing itself; the bestmove comes through the callback that Go gave to the engine.
    engine_.Stop();
  } else if (c == "quit") {
    engine_.Stop();
    return false;
  } else if (c == "d") {
    Idle();
    Show();
  } else if (c == "eval") {
    Idle();
    ShowEval();
  } else if (c == "bench") {
    Idle();
    Bench(t);
  } else if (c == "help") {
    Emit(
        "info string commands: uci isready ucinewgame setoption position go stop quit; also d, eval, go perft N, "
        "bench [depth], debug on|off");
  }
  return true;
}

void Session::Uci() {
  Emit("id name " + engine_.Name());
  Emit("id author " + engine_.Author());
  for (const OptionSpec& o : engine_.Options()) {
    std::string s = "option name " + o.name + " type " + o.type;
    // A button carries no value, so it has no default to show.
    if (o.type != "button") s += " default " + o.defaultValue;
    if (o.type == "spin") s += " min " + std::to_string(o.min) + " max " + std::to_string(o.max);
    for (const std::string& v : o.vars) s += " var " + v;
    Emit(s);
  }
  Emit("uciok");
}

void Session::SetOption(const Tokens& t) {
  if (t.size() < 3 || t[1] != "name") {
    Error("setoption needs: setoption name <id> [value <x>]");
    return;
  }
  // Names and values may hold several words; the first "value" divides them. In "setoption name
  // Skill Level value 10" it is word 4, giving "Skill Level" and "10". Without it, all remaining
  // words form the name.
  const auto value = std::find(t.begin() + 2, t.end(), "value");
  const auto at = static_cast<std::size_t>(value - t.begin());
  const std::string name = Join(t, 2, at);
  if (name.empty()) {
    Error("setoption without an option name");
    return;
  }
  const std::string error = engine_.SetOption(name, value == t.end() ? "" : Join(t, at + 1, t.size()));
  if (!error.empty()) Error(error);
}

void Session::Position(const Tokens& t) {
  // Every way out but a taken position leaves it refused.
  positionRefused_ = true;
  std::size_t i = 1;
  std::string fen;
  if (i < t.size() && t[i] == "startpos") {
    ++i;
  } else if (i < t.size() && t[i] == "fen") {
    const std::size_t start = ++i;
    while (i < t.size() && t[i] != "moves") ++i;
    fen = Join(t, start, i);
    // An empty FEN is how startpos is passed to the engine, so a missing one must be caught here
    // or it would pass for the start position.
    if (fen.empty()) {
      Error("position fen without a FEN");
      return;
    }
  } else {
    Error(i < t.size() ? "position needs startpos or fen, not '" + t[i] + "'" : "position needs startpos or fen");
    return;
  }
  std::vector<std::string> moves;
  if (i < t.size()) {
    if (t[i] != "moves") {
      Error("unexpected '" + t[i] + "' in position, expected moves");
      return;
    }
    moves.assign(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, t.end());
  }
  // On an error positionRefused_ stays true, so a following go is refused instead of searching the
  // older position.
  const std::string error = engine_.SetPosition(fen, moves);
  if (!error.empty()) {
    Error(error + "; position unchanged");
    return;
  }
  positionRefused_ = false;
}

// Reads the words from left to right and stops at the first bad one; of a repeated limit the last
// counts. The engine starts only after the whole line has been read.
void Session::Go(const Tokens& t) {
  struct Number {
    const char* name;
    i64 SearchLimits::*field;
    i64 min;  // below it: refused
    i64 max;  // above it: clamped
  };
  // Clocks may run negative in some GUIs after a flag fall; that counts as
  // no time (TimeForMove), so they have no minimum here.
  static constexpr Number kNumbers[] = {
      {"depth", &SearchLimits::depth, 1, kMaxSearchDepth},
      {"nodes", &SearchLimits::nodes, 1, kMaxSearchNodes},
      {"movetime", &SearchLimits::movetimeMs, 1, kMaxClockMs},
      {"wtime", &SearchLimits::wtimeMs, kMinNumber, kMaxClockMs},
      {"btime", &SearchLimits::btimeMs, kMinNumber, kMaxClockMs},
      {"winc", &SearchLimits::wincMs, 0, kMaxClockMs},
      {"binc", &SearchLimits::bincMs, 0, kMaxClockMs},
      {"movestogo", &SearchLimits::movestogo, 0, kMaxMovesToGo},
  };
  // A GUI waits for the bestmove of every go, also of one refused here;
  // go perft answers with its counts instead.
  const bool perft = std::find(t.begin() + 1, t.end(), "perft") != t.end();
  const auto refuse = [&](const std::string& what) {
    Error(what);
    if (!perft) Emit("bestmove 0000");
  };
  SearchLimits limits;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const std::string& k = t[i];
    if (k == "infinite") {
      limits.infinite = true;
      continue;
    }
    if (k == "ponder") {
      Error("go: 'ponder' is not supported, searching normally");
      continue;
    }
    if (k == "searchmoves") {
      Error("go: 'searchmoves' is not supported, searching all moves");
      while (i + 1 < t.size() && chess::WellFormedMoveText(t[i + 1])) ++i;
      continue;
    }
    // Stays null for perft and mate, so both must be dealt with before `number` is used below.
    const Number* number = nullptr;
    for (const Number& n : kNumbers)
      if (k == n.name) number = &n;
    const bool perftDepth = k == "perft";
    const bool ignored = k == "mate";
    if (number == nullptr && !perftDepth && !ignored) {
      refuse("go: unknown parameter '" + k + "'");
      return;
    }
    i64 v = 0;
    if (i + 1 >= t.size() || !ParseInt(t[i + 1], v)) {
      refuse("go: " + k + " needs a number" + (i + 1 < t.size() ? ", not '" + t[i + 1] + "'" : ""));
      return;
    }
    ++i;
    if (perftDepth) {
      // Perft must end the line: "go perft 5 depth 3" is refused. Limits given before it are
      // dropped.
      if (i + 1 < t.size()) {
        refuse("go perft: unexpected '" + t[i + 1] + "'");
        return;
      }
      Perft(t[i], v);
      return;
    }
    if (ignored) {
      Error("go: '" + k + "' is not supported, ignored");
      continue;
    }
    if (v < number->min) {
      refuse("go: " + k + " must be " + (number->min > 0 ? "at least 1" : "non-negative") + ", not " + t[i]);
      return;
    }
    // A negative clock passes the minimum and becomes 0 here: "wtime -250" gives 0. The typed text
    // goes along for the message.
    limits.*(number->field) = Clamped(k, t[i], std::max<i64>(v, 0), number->max);
  }
  // Checked last, so a faulty parameter is reported ahead of the refused position.
  if (positionRefused_) {
    refuse(kRefusedPosition);
    return;
  }
  engine_.Go(
      limits, [this](const SearchInfo& i) { Emit(InfoLine(i)); },
      [this](const std::string& move) { Emit("bestmove " + move); });
}

// Quotes the number as typed, because `value` may already have saturated in ParseInt.
i64 Session::Clamped(const std::string& what, const std::string& text, i64 value, i64 max) {
  if (value <= max) return value;
  Emit("info string " + what + " " + text + " is more than " + std::to_string(max) + ", using " + std::to_string(max));
  return max;
}

void Session::Perft(const std::string& text, i64 depth) {
  if (depth < 1) {
    Error("go perft needs a depth of at least 1, not " + text);
    return;
  }
  if (positionRefused_) {
    Error(kRefusedPosition);
    return;
  }
  depth = Clamped("perft depth", text, depth, kMaxPerftDepth);
  // Both sinks run on the search thread, one after the other.
  struct Tally {
    i64 moves = 0;
    i64 nodes = 0;
  };
  // Shared by both sinks, which can run after this method has returned; a local tally would be
  // gone by then.
  auto tally = std::make_shared<Tally>();
  // Set before the start, because the final sink may clear it before engine_.Perft returns. Set
  // afterwards, it could stay true with no perft running.
  perftRunning_ = true;
  engine_.Perft(
      depth,
      [this, tally](const std::string& move, i64 nodes) {
        tally->moves += 1;
        tally->nodes += nodes;
        Emit(move + ": " + std::to_string(nodes));
      },
      [this, tally](bool stopped) {
        Emit("");
        // After a stop the totals cover only the root moves already reported, so they are not
        // given as the full count.
        if (stopped) {
          Emit("info string perft stopped: " + std::to_string(tally->moves) + " root moves finished, " +
               std::to_string(tally->nodes) + " nodes");
        } else {
          Emit("Nodes searched: " + std::to_string(tally->nodes));
        }
        perftRunning_ = false;
      });
}

void Session::Show() {
  std::istringstream board(engine_.Board());
  for (std::string line; std::getline(board, line);) Emit(line);
  Emit("Fen: " + engine_.Fen());
}

void Session::ShowEval() {
  const std::string text = engine_.Eval();
  if (text.empty()) {
    Error("eval: " + engine_.Name() + " does not show its evaluation");
    return;
  }
  // Emit takes one line at a time, so text of several lines is split first.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) Emit(line);
}

void Session::Bench(const Tokens& t) {
  // The engine's own depth holds unless a valid argument overwrites it.
  i64 depth = engine_.BenchDepth();
  if (t.size() > 2 || (t.size() == 2 && (!ParseInt(t[1], depth) || depth < 1 || depth > kMaxBenchDepth))) {
    Error("bench takes one depth from 1 to " + std::to_string(kMaxBenchDepth));
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  i64 nodes = 0;
  for (const std::string fen : chess::kBenchPositions) {
    const i64 n = engine_.BenchSearch(fen, depth);
    // A negative count means the position was refused; the bench then ends without totals, which
    // would cover only part of the set.
    if (n < 0) {
      Error("bench position refused: " + fen);
      return;
    }
    nodes += n;
  }
  const i64 ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  Emit("Total time (ms): " + std::to_string(ms));
  Emit("Nodes searched: " + std::to_string(nodes));
  Emit("Nodes/second: " + std::to_string(nodes * 1000 / std::max<i64>(ms, 1)));
}

}  // namespace uci

/*
 * Puts several engines behind one EngineFacade and switches between them as the level options
 * change. SetOption stores Level, UCI_LimitStrength or UCI_Elo and calls Choose, which picks a
 * level, makes its engine on first use and hands it the current position before making it the
 * active one. Searches and position queries go to the active engine, while the name, the author
 * and other options belong to the home engine. The accepted options, the position and the
 * diagnostics sink are kept here so that an engine joining late can catch up. A search must have
 * ended before an option or position changes.
 */
#include "uci/ladder_facade.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

#include "engines/contracts/level_ladder.h"
#include "uci/engine_registry.h"

namespace uci {

namespace {

constexpr const char* kLevel = "Level";
constexpr const char* kLimitStrength = "UCI_LimitStrength";
constexpr const char* kElo = "UCI_Elo";

// A whole number within min..max, written as the protocol writes one.
bool ReadSpin(const std::string& text, i64 min, i64 max, i64& value) {
  // At most 18 characters means at most 999,999,999,999,999,999, which fits in 64 bits, so the
  // loop below cannot overflow.
  if (text.empty() || text.size() > 18) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  i64 v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
  }
  if (text[0] == '-') v = -v;
  // The output is written only after every check has passed. SetOption relies on this when it
  // passes level_ and elo_ directly: a refused value leaves the old one in force.
  if (v < min || v > max) return false;
  value = v;
  return true;
}

// Tells whether an engine offers an option, so that settings meant for the home engine are not
// sent to one that would refuse the name.
bool Lists(const EngineFacade& engine, const std::string& name) {
  for (const OptionSpec& o : engine.Options()) {
    if (SameOptionName(o.name, name)) return true;
  }
  return false;
}

class LadderFacade final : public EngineFacade {
 public:
  // The raw pointer is taken from home before ownership moves into engines_ in the body. home_ is
  // declared before active_, so it is already set when active_ copies it.
  LadderFacade(const std::string& name, std::unique_ptr<EngineFacade> home)
      : homeName_(name), home_(home.get()), active_(home_), activeName_(name) {
    level_ = HomeFullLevel();
    // Starting at the rating of the default level makes elo_ agree with the UCI_Elo default that
    // Options reports, even if only UCI_LimitStrength is ever set.
    elo_ = ladder::LevelAt(level_).rating;
    engines_[name] = std::move(home);
  }

  std::string Name() const override { return home_->Name(); }
  std::string Author() const override { return home_->Author(); }

  std::vector<OptionSpec> Options() const override {
    std::vector<OptionSpec> options = home_->Options();
    const i64 levels = static_cast<i64>(ladder::Levels().size());
    options.push_back({kLevel, "spin", std::to_string(HomeFullLevel()), 1, levels, {}});
    options.push_back({kLimitStrength, "check", "false", 0, 0, {}});
    options.push_back({kElo,
                       "spin",
                       std::to_string(ladder::LevelAt(HomeFullLevel()).rating),
                       ladder::LowestRating(),
                       ladder::HighestRating(),
                       {}});
    return options;
  }

  std::string SetOption(const std::string& name, const std::string& value) override {
    if (SameOptionName(name, kLevel)) {
      const i64 levels = static_cast<i64>(ladder::Levels().size());
      if (!ReadSpin(value, 1, levels, level_))
        return std::string(kLevel) + " takes a whole number from 1 to " + std::to_string(levels) + ", not '" + value +
               "'";
      return Choose();
    }
    if (SameOptionName(name, kLimitStrength)) {
      const std::string error = ReadCheck(kLimitStrength, value, limitStrength_);
      if (!error.empty()) return error;
      return Choose();
    }
    if (SameOptionName(name, kElo)) {
      const i64 low = ladder::LowestRating();
      const i64 high = ladder::HighestRating();
      if (!ReadSpin(value, low, high, elo_))
        return std::string(kElo) + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not '" + value + "'";
      // With UCI_LimitStrength off this only remembers the rating, because Choose then goes by
      // level_; the rating takes effect once the check option is turned on.
      return Choose();
    }
    // The home engine's own options; an engine of another level that knows
    // the option gets it too, now or when it joins.
    const std::string error = home_->SetOption(name, value);
    // An option the home engine refuses is neither recorded nor passed on, so options_ holds
    // accepted settings only.
    if (!error.empty()) return error;
    // Repeated settings are appended, not replaced. Engine replays them in the order they came, so
    // the latest value is applied last.
    options_.emplace_back(name, value);
    for (auto& [n, engine] : engines_) {
      if (engine.get() != home_ && Lists(*engine, name)) engine->SetOption(name, value);
    }
    return "";
  }

  void NewGame() override {
    // Engines that are not active are reset too, since a later level change can bring them back.
    for (auto& [n, engine] : engines_) engine->NewGame();
    // An empty FEN with no moves is also what the session sends for "position startpos".
    fen_.clear();
    moves_.clear();
  }

  std::string SetPosition(const std::string& fen, const std::vector<std::string>& moves) override {
    const std::string error = active_->SetPosition(fen, moves);
    if (!error.empty()) return error;
    // Stored only once the active engine has accepted it, so a refused position is never replayed
    // to another engine by Choose.
    fen_ = fen;
    moves_ = moves;
    return "";
  }

  std::string Fen() const override { return active_->Fen(); }
  std::string Board() const override { return active_->Board(); }
  std::string Eval() override { return active_->Eval(); }
  i64 BenchDepth() const override { return active_->BenchDepth(); }
  i64 BenchSearch(const std::string& fen, i64 depth) override { return active_->BenchSearch(fen, depth); }

  void SetDiagnostics(TextSink sink) override {
    // A copy stays here for engines that Engine makes later; those existing now get it at once.
    diagnostics_ = std::move(sink);
    for (auto& [n, engine] : engines_) engine->SetDiagnostics(diagnostics_);
  }

  void Go(const SearchLimits& limits, InfoSink info, BestSink best) override {
    active_->Go(limits, std::move(info), std::move(best));
  }
  void Perft(i64 depth, PerftSink rootMove, PerftDone done) override {
    active_->Perft(depth, std::move(rootMove), std::move(done));
  }
  void Stop() override { active_->Stop(); }
  void Wait() override { active_->Wait(); }
  bool Searching() const override { return active_->Searching(); }

 private:
  i64 HomeFullLevel() const {
    // The first Full level of the home engine in ladder order wins; without one the default is
    // level 1.
    for (const ladder::Level& l : ladder::Levels()) {
      if (l.engineName == homeName_ && l.settings.Full()) return l.number;
    }
    return 1;
  }

  // The level in force: the one nearest UCI_Elo when strength is limited,
  // else Level. Its engine takes over the game so far and its settings.
  std::string Choose() {
    const ladder::Level& level = ladder::LevelAt(limitStrength_ ? ladder::LevelForElo(elo_) : level_);
    std::string error;
    if (level.engineName != activeName_) {
      EngineFacade* engine = Engine(level.engineName, error);
      if (engine == nullptr) return error;
      // The new engine takes the position before active_ changes. If it refuses, the previous
      // engine stays active and keeps answering.
      const std::string moved = engine->SetPosition(fen_, moves_);
      if (!moved.empty()) return "level " + std::to_string(level.number) + " cannot take the position: " + moved;
      active_ = engine;
      activeName_ = level.engineName;
    }
    // Applied even when the engine stays the same, because two levels can share an engine and
    // differ only in their settings.
    active_->SetLevel(level.settings);
    return "";
  }

  // The facade of a registry engine, made on first use with the options set
  // so far that it knows.
  EngineFacade* Engine(const std::string& name, std::string& error) {
    const auto found = engines_.find(name);
    if (found != engines_.end()) return found->second.get();
    std::unique_ptr<EngineFacade> made = MakeEngine(name, error);
    if (!made) return nullptr;
    // The sink is set before the options, so diagnostics written while they are applied are not
    // lost.
    made->SetDiagnostics(diagnostics_);
    for (const auto& [n, v] : options_) {
      if (Lists(*made, n)) made->SetOption(n, v);
    }
    // Taken before the move empties made. The object itself does not move, so the pointer stays
    // valid as long as the map holds it.
    EngineFacade* engine = made.get();
    engines_[name] = std::move(made);
    return engine;
  }

  const std::string homeName_;
  // home_ and active_ do not own anything; they point at engines held in engines_, so no entry may
  // be erased or replaced while they are in use.
  EngineFacade* const home_;
  EngineFacade* active_;
  std::string activeName_;
  std::map<std::string, std::unique_ptr<EngineFacade>> engines_;
  std::vector<std::pair<std::string, std::string>> options_;
  i64 level_ = 1;
  bool limitStrength_ = false;
  i64 elo_ = 0;
  std::string fen_;
  std::vector<std::string> moves_;
  TextSink diagnostics_;
};

}  // namespace

std::unique_ptr<EngineFacade> WithLevels(const std::string& name, std::unique_ptr<EngineFacade> home) {
  const bool onLadder = std::any_of(ladder::Levels().begin(), ladder::Levels().end(),
                                    [&](const ladder::Level& l) { return l.engineName == name; });
  // A null home is handed back as it is, since LadderFacade dereferences its home engine from its
  // first query on.
  if (!onLadder || !home) return home;
  return std::make_unique<LadderFacade>(name, std::move(home));
}

}  // namespace uci

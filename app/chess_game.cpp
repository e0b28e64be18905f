/*
 * Keeps several lists in step with the moves as they are played and taken back. The sheet holds
 * the moves the rules accept and played_ holds every one; clocks_ has one entry per recorded move,
 * while analysis_ and hints_ have at most one per position, which is one more. Changes to the
 * moves end in AfterChange, which drops the old verdict and settlement.
 */
#include "app/chess_game.h"

void ChessGame::Play(const rules::Move& move) {
  // A refused move adds no clock entry, so clocks_ stays as long as the record.
  if (sheet_.Play(move)) clocks_.push_back(-1);
  played_.push_back(move);
  AfterChange();
}

void ChessGame::TakeBack() {
  if (played_.empty()) return;
  const rules::Move last = played_.back();
  played_.pop_back();
  const rules::Move* recorded = sheet_.LastMove();
  // The record gives up a move only if it is the one just taken off played_; when the two differ,
  // the record and its clocks stay as they are.
  if (recorded != nullptr && *recorded == last && sheet_.TakeBack()) clocks_.pop_back();
  if (analysis_.size() > record().Plies() + 1) analysis_.resize(record().Plies() + 1);
  if (hints_.size() > record().Plies() + 1) hints_.resize(record().Plies() + 1);
  AfterChange();
}

void ChessGame::Restart() { Restart(rules::Position()); }

void ChessGame::Restart(const rules::Position& start) {
  const std::string fen = start.Fen();
  // Compared as FEN text, so a standard start passed in explicitly is also stored as "".
  startFen_ = fen == rules::Position().Fen() ? "" : fen;
  sheet_.Clear(start);
  clocks_.clear();
  played_.clear();
  analysis_.clear();
  hints_.clear();
  hintsOn_ = {};
  AfterChange();
}

void ChessGame::SetAnalysis(std::vector<rules::AnalysedPosition> analysis) {
  if (analysis.size() > record().Plies() + 1) analysis.resize(record().Plies() + 1);
  analysis_ = std::move(analysis);
}

void ChessGame::NoteHint(const rules::Move& move) {
  // Positions passed without a hint are filled with empty entries: after three half-moves the list
  // has four, and the hint goes into index 3.
  hints_.resize(record().Plies() + 1);
  hints_.back() = move;
}

void ChessGame::SetHints(std::vector<std::optional<rules::Move>> hints) {
  if (hints.size() > record().Plies() + 1) hints.resize(record().Plies() + 1);
  hints_ = std::move(hints);
}

int ChessGame::HintCount() const {
  int count = 0;
  for (const std::optional<rules::Move>& hint : hints_) count += hint.has_value();
  return count;
}

std::string ChessGame::StartEngine(EngineAdapter& adapter, const std::string& startFen) {
  if (startFen.empty()) {
    adapter.NewGame();
    return "";
  }
  return adapter.NewGameFrom(startFen);
}

std::string ChessGame::CoordinateRecord() const {
  std::string text;
  for (const rules::Move& move : played_) text += rules::ToCoordinates(move) + "_";
  return text;
}

void ChessGame::AfterChange() {
  verdict_ = RefereeVerdict{};
  settled_.reset();
  lastFrom_ = played_.empty() ? -1 : played_.back().from;
  lastTo_ = played_.empty() ? -1 : played_.back().to;
}

std::string ChessGame::Termination() const {
  if (settled_) return settled_->termination;
  return verdict_.Over() ? "normal" : "";
}

std::string ChessGame::Words() const {
  if (settled_) return settled_->words;
  // A verdict reached on the very last half-move takes precedence over the notice that the game is
  // full.
  if (Full() && !verdict_.Over())
    return std::to_string(rules::kMaxPlies) + " half-moves, the most a game keeps: the game ends here";
  return verdict_.Words();
}

std::string ChessGame::PlayerName(bool white, const std::string& engineName) const {
  // Against an engine its side is the engine's whatever was typed.
  if (!twoPlayers && white != humanWhite) return engineName;
  const std::string& typed = white ? whiteName : blackName;
  if (!typed.empty()) return typed;
  return twoPlayers ? (white ? "White" : "Black") : "You";
}

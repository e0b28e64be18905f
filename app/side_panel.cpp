/*
 * Paints the side panel and records in layout_ where its controls and move cells landed, for taps
 * to be tested against. draw hands out rows from the top for the header and controls, measures the
 * footer up from the bottom, and gives the score sheet what is left between. The methods that draw
 * controls each take one row, and when it is too narrow they leave the control out and record
 * nothing. As slots are only set and move cells only appended, layout_ has to be cleared before
 * each paint.
 */
#include "app/side_panel.h"

#include <algorithm>

#include "app/pgn_games.h"

namespace {

constexpr toolkit::Color kPanelBack = 0xFF263136;
constexpr toolkit::Color kText = 0xFFE8ECEE;
constexpr toolkit::Color kDim = 0xFFA9B6BC;
constexpr toolkit::Color kLastMoveBack = 0xFF8A6D1F;
constexpr toolkit::Color kResult = 0xFFFFD54F;
constexpr toolkit::Color kNotice = 0xFFFF8A80;
// An earlier position on the board: cool, apart from the result's gold.
constexpr toolkit::Color kViewing = 0xFF81D4FA;
// Information (where a game was saved, the level chosen): calm, apart from
// the warnings.
constexpr toolkit::Color kInformation = 0xFF9CCC65;
// The level's "-" and "+": raised while they step, flat and faint at the
// ladder's ends.
constexpr toolkit::Color kControlBack = 0xFF3C4C54;
constexpr toolkit::Color kControlEdge = 0xFF7D9099;
constexpr toolkit::Color kControlDisabled = 0xFF2E3A40;
constexpr toolkit::Color kControlDisabledText = 0xFF56656C;

using i64 = PainterHelper::i64;

}  // namespace

const char* SidePanel::engineName(i64 engine) { return EngineName(engine); }

void SidePanel::line(const std::string& text, const toolkit::Rect& box, toolkit::Font font, toolkit::Color color,
                     toolkit::TextAlign align) {
  // A text that fits is drawn untouched. When not even one character fits beside the ellipsis, the
  // ellipsis is drawn alone.
  std::string shown = text;
  if (canvas_.measureText(shown, font).width > box.width()) {
    // Whole UTF-8 characters come off the end until it fits with the ellipsis.
    while (!shown.empty() && canvas_.measureText(shown + "\xE2\x80\xA6", font).width > box.width()) {
      // The continuation bytes first, then the byte that leads them.
      while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
      if (!shown.empty()) shown.pop_back();
    }
    shown += "\xE2\x80\xA6";
  }
  canvas_.drawText(shown, box, font, color, align);
}

// The level on the left, its "-" and "+" on the right, each a square of
// the row's height. The rating goes first when the row is short of room;
// a row too narrow for "Level 10" and both controls is left out.
void SidePanel::levelLine(const toolkit::Rect& row, toolkit::Font font, toolkit::Font sign) {
  const ladder::Level& level = ladder::LevelAt(game_.chessGame.level);
  const double side = row.height();
  const double gap = side * 0.3;
  const toolkit::Rect up{row.right - side, row.top, row.right, row.bottom};
  const toolkit::Rect down{up.left - gap - side, row.top, up.left - gap, row.bottom};
  const toolkit::Rect text{row.left, row.top, down.left - gap, row.bottom};
  const std::string shortLabel = "Level " + std::to_string(level.number);
  // Measured with a fixed two-digit text, so whether the row appears does not change from level to
  // level.
  const double shortest = canvas_.measureText("Level 00", font).width;
  if (text.width() < shortest) return;
  const std::string label = level.rating > 0 ? ladder::LevelLabel(level) : shortLabel;
  const bool fits = canvas_.measureText(label, font).width <= text.width();
  canvas_.drawText(fits ? label : shortLabel, text, font, kDim, toolkit::TextAlign::left);
  const auto control = [&](const toolkit::Rect& r, const char* glyph, bool enabled) {
    canvas_.fillRect(r, enabled ? kControlBack : kControlDisabled);
    canvas_.strokeRect(r, enabled ? kControlEdge : kControlDisabled, 1.0);
    canvas_.drawText(glyph, r, sign, enabled ? kText : kControlDisabledText, toolkit::TextAlign::centre);
  };
  control(down, "\xE2\x88\x92", game_.levels.canStep(-1));
  control(up, "+", game_.levels.canStep(1));
  // Both boxes are recorded even when drawn as disabled, so a tap on a faint sign still finds its
  // command.
  layout_.levelDown = down;
  layout_.levelUp = up;
}

std::string SidePanel::headerText() const {
  const ChessGame& played = game_.chessGame;
  if (played.twoPlayers) {
    if (game_.gameOver()) return "Two players: game over";
    const bool white = played.record().Current().WhiteToMove();
    // The player's own name if one was given, as in "Ann (White) to move"; an empty name falls
    // back to the colour alone.
    const std::string& typed = white ? played.whiteName : played.blackName;
    const char* side = white ? "White" : "Black";
    return typed.empty() ? std::string("Two players: ") + side + " to move" : typed + " (" + side + ") to move";
  }
  // The first that holds wins: thinking, then game over, then your move. With none of them the
  // engine's name stands alone.
  std::string doing;
  if (game_.isThinking)
    doing = "thinking";
  else if (game_.gameOver())
    doing = "game over";
  else if (game_.isYourMove)
    doing = "your move";
  return std::string(engineName(game_.activeEngine)) + (doing.empty() ? "" : ": " + doing);
}

// Draws the control that switches between the engine and two players, and returns the part of the
// row left for the header's words: the whole row when the control has no room. The label names
// what a tap leads to, not the present state.
toolkit::Rect SidePanel::playersControl(const toolkit::Rect& row, toolkit::Font font) {
  const std::string label =
      game_.chessGame.twoPlayers ? std::string("Play ") + engineName(game_.activeEngine) : "Two players";
  const double w = canvas_.measureText(label, font).width + row.height();
  const toolkit::Rect control{row.right - w, row.top, row.right, row.bottom};
  // The header's words keep the room they need first.
  if (control.left - row.left < canvas_.measureText("Two players: White to move", font).width) return row;
  canvas_.fillRect(control, kControlBack);
  canvas_.strokeRect(control, kControlEdge, 1.0);
  canvas_.drawText(label, control, font, kText, toolkit::TextAlign::centre);
  layout_.players = control;
  return {row.left, row.top, control.left - row.height() * 0.3, row.bottom};
}

void SidePanel::controlsLine(const toolkit::Rect& row, toolkit::Font font) {
  const bool over = game_.gameOver();
  const bool claim = game_.endings.drawClaimable();
  const struct {
    const char* label;
    bool enabled;
    std::optional<toolkit::Rect>* slot;
  } controls[] = {
      {"Resign", !over, &layout_.resign},
      {claim ? "Claim draw" : "Offer draw", !over, &layout_.draw},
      {"Turn board", true, &layout_.turnBoard},
  };
  const double gap = row.height() * 0.3;
  double widths = 0;
  // All widths are added up before anything is drawn, so the row shows the three controls or none.
  for (const auto& c : controls) widths += canvas_.measureText(c.label, font).width + row.height();
  // A row too narrow for the three is left out.
  if (widths + 2 * gap > row.width()) return;
  double x = row.left;
  for (const auto& c : controls) {
    const double w = canvas_.measureText(c.label, font).width + row.height();
    const toolkit::Rect r{x, row.top, x + w, row.bottom};
    canvas_.fillRect(r, c.enabled ? kControlBack : kControlDisabled);
    canvas_.strokeRect(r, c.enabled ? kControlEdge : kControlDisabled, 1.0);
    canvas_.drawText(c.label, r, font, c.enabled ? kText : kControlDisabledText, toolkit::TextAlign::centre);
    *c.slot = r;
    x += w + gap;
  }
}

void SidePanel::clockLine(const toolkit::Rect& row, toolkit::Font font, toolkit::Font bold) {
  // The control's label shows the chosen time control, while the times beside it come from the
  // game's own clock; each has its own Timed() test.
  const TimeControl& chosen = game_.clocks.chosen();
  const std::string label = chosen.Timed() ? "Clock " + chosen.Text() : "No clock";
  const double w = canvas_.measureText(label, font).width + row.height();
  const toolkit::Rect control{row.right - w, row.top, row.right, row.bottom};
  if (control.left < row.left) return;
  canvas_.fillRect(control, kControlBack);
  canvas_.strokeRect(control, kControlEdge, 1.0);
  canvas_.drawText(label, control, font, kText, toolkit::TextAlign::centre);
  layout_.clock = control;
  const ChessClock& clock = game_.chessGame.clock;
  if (!clock.control().Timed()) return;
  const std::int64_t now = game_.clockNow();
  const double half = (control.left - row.left) / 2;
  for (int side = 0; side < 2; ++side) {
    const std::int64_t left = clock.Left(side, now);
    const bool running = clock.running() == side;
    // Low: under a tenth of the control's time or under ten seconds.
    const bool low = left < 10000 || left * 10 < clock.control().baseMs;
    const std::string text =
        std::string(running ? "\xE2\x96\xB8 " : "") + (side == 0 ? "White " : "Black ") + ClockText(left);
    // Low time decides the colour first: with a base of 300000 ms, 29999 ms left is drawn in
    // kNotice whether that side's clock runs or not, and the bold font and the mark still tell
    // which one runs.
    line(text, {row.left + half * side, row.top, row.left + half * (side + 1), row.bottom}, running ? bold : font,
         low       ? kNotice
         : running ? kText
                   : kDim);
  }
}

// The order of the calls is the order on screen, as each row is taken from the same running y. The
// footer has to be built before the sheet is drawn, since its height sets how many rows of moves
// fit.
void SidePanel::draw(const toolkit::Rect& box) {
  layout_.panel = box;
  canvas_.fillRect(box, kPanelBack);
  // A fifth of a square, held between 11 and 17: squares of 70 give 14, those under 55 give 11.
  const double size = std::clamp(game_.sqSize * 0.2, 11.0, 17.0);
  const toolkit::Font regular{size, toolkit::FontWeight::regular};
  const toolkit::Font bold{size, toolkit::FontWeight::bold};
  const double lh = canvas_.measureText("Ag", regular).height;
  const double pad = std::max(8.0, size * 0.7);
  const double left = box.left + pad;
  const double right = box.right - pad;
  const double width = right - left;
  double y = box.top + pad;
  // Cuts the next row of height h off the top of the free space. The row is used up even if the
  // method given it draws nothing, so the rows below do not move.
  auto next = [&](double h) {
    const toolkit::Rect r{left, y, right, y + h};
    y += h;
    return r;
  };

  // The engine and what it does, or the two players; the players' control
  // on the right.
  const toolkit::Rect header = next(lh);
  const toolkit::Rect said = playersControl(header, regular);
  line(headerText(), said, bold, kText);
  levelLine(next(lh * 1.3), regular, bold);
  y += lh * 0.3;
  controlsLine(next(lh * 1.3), regular);
  y += lh * 0.3;
  clockLine(next(lh * 1.3), regular, bold);
  if (!game_.thinking.score().empty()) line(game_.thinking.score(), next(lh), regular, kDim);
  if (!game_.thinking.line().empty()) line(game_.thinking.line(), next(lh), regular, kDim);
  y += lh * 0.5;

  // What stays at the bottom: the typed move, the notice and how the game
  // stands, each wrapped over as many lines as it needs. In a panel too low
  // for them all the notice gives up lines first, its last one cut.
  struct Footer {
    std::vector<std::string> lines;
    toolkit::Font font;
    toolkit::Color color;
    bool control = false;  // drawn as a control: play on from the viewed position
  };
  const std::string result = game_.chessGame.Words();
  std::vector<Footer> footer;
  if (game_.browser.viewing()) {
    footer.push_back({wrap(game_.browser.words(), bold, width), bold, kViewing});
    footer.push_back({{"Play on from here (Ctrl+B)"}, regular, kText, true});
  }
  if (!game_.board.typedMove.empty()) footer.push_back({{"Move: " + game_.board.typedMove}, bold, kText});
  // Where the notice will go if there is one. Without a notice this index may point at the result,
  // hence the second test before lines are taken away.
  std::size_t noticeAt = footer.size();
  if (!game_.notice.empty())
    footer.push_back({wrap(game_.notice.text, regular, width), regular,
                      game_.notice.tone == Notice::Tone::warning ? kNotice : kInformation});
  if (!result.empty()) footer.push_back({wrap(result, bold, width), bold, kResult});
  const auto footerLines = [&footer] {
    std::size_t n = 0;
    for (const Footer& part : footer) n += part.lines.size();
    return n;
  };
  // Held at zero before the cast, as converting a negative double to an unsigned type can be
  // undefined.
  const std::size_t room = static_cast<std::size_t>(std::max(0.0, (box.bottom - pad - y) / lh));
  if (noticeAt < footer.size() && !game_.notice.empty()) {
    std::vector<std::string>& notice = footer[noticeAt].lines;
    // With 7 footer lines and room for 5, a notice of 4 lines drops to 2. Its last remaining line
    // is never taken, so the footer can still be taller than the room.
    while (footerLines() > room && notice.size() > 1) {
      notice.pop_back();
      notice.back() += " \xE2\x80\xA6";
    }
  }
  const double footerTop = box.bottom - pad - lh * static_cast<double>(footerLines());

  // The score sheet, the last move's row in view unless the wheel moved it.
  const MoveList& sheet = game_.chessGame.sheet();
  const std::vector<MoveList::Row> rows = sheet.Rows();
  // Whole rows between y and the footer, less a quarter row of gap. A footer that reaches above y
  // gives a negative number, held at zero.
  const i64 visible = std::max<i64>(0, static_cast<i64>((footerTop - y - lh * 0.25) / lh));
  layout_.listRowsShown = visible;
  const i64 total = static_cast<i64>(rows.size());
  // Counted in rows back from the end: 40 rows, 10 visible and a scroll of 5 put row 25 first. The
  // stored value is not changed by the clamp.
  const i64 scroll = std::clamp<i64>(game_.board.listScroll, 0, std::max<i64>(0, total - visible));
  i64 first = std::max<i64>(0, total - visible - scroll);
  const bool whiteStarts = sheet.game().Start().WhiteToMove();
  // The viewed move's row is kept in view.
  const i64 marked = static_cast<i64>(game_.browser.ply());
  if (game_.browser.viewing() && marked > 0 && visible > 0) {
    // With White starting, half-move 5 is in row (5 - 1) / 2 = 2, counted from zero; with Black
    // starting, half-move 2 is in row (1 + 1) / 2 = 1. The window then moves only as far as needed
    // to include that row.
    const i64 row = (marked - 1 + (whiteStarts ? 0 : 1)) / 2;
    if (row < first) first = row;
    if (row >= first + visible) first = row - visible + 1;
  }
  const double numberWidth = canvas_.measureText("000.", regular).width;
  const double column = std::min((width - numberWidth - pad) / 2, size * 4.5);
  for (i64 i = first; i < std::min(total, first + visible); ++i) {
    const MoveList::Row& row = rows[static_cast<std::size_t>(i)];
    const toolkit::Rect r = next(lh);
    canvas_.drawText(std::to_string(row.number) + ".", {r.left, r.top, r.left + numberWidth, r.bottom}, regular, kDim,
                     toolkit::TextAlign::right);
    for (int half = 0; half < 2; ++half) {
      const std::string& san = half == 0 ? row.white : row.black;
      if (san.empty()) continue;
      const double x = r.left + numberWidth + pad / 2 + column * half;
      const toolkit::Rect cell{x, r.top, x + column, r.bottom};
      // A sheet that starts with Black to move is one half-move behind.
      const i64 ply = 2 * i + half - (whiteStarts ? 0 : 1);
      // A cell holds the count of half-moves up to its move: with White starting, Black's move in
      // row 2 has ply 5 and is stored as 6. A "..." is no move and gets no cell.
      if (san != "...") layout_.moveCells.push_back({cell, static_cast<std::size_t>(ply + 1)});
      if (ply + 1 == marked && san != "...") {
        const double w = std::min(column - 2, canvas_.measureText(san, bold).width + 8);
        canvas_.fillRect({cell.left - 4, cell.top, cell.left - 4 + w, cell.bottom}, kLastMoveBack);
        line(san, cell, bold, kText);
      } else {
        line(san, cell, regular, kText);
      }
    }
  }

  // Jumps y to the footer, leaving any unused sheet rows blank; next() hands out rows from there.
  y = footerTop;
  for (const Footer& part : footer)
    for (const std::string& text : part.lines) {
      const toolkit::Rect r = next(lh);
      if (part.control) {
        const toolkit::Rect box{r.left, r.top,
                                std::min(r.right, r.left + canvas_.measureText(text, part.font).width + lh), r.bottom};
        canvas_.fillRect(box, kControlBack);
        canvas_.strokeRect(box, kControlEdge, 1.0);
        line(text, box, part.font, part.color, toolkit::TextAlign::centre);
        layout_.playOn = box;
      } else {
        line(text, r, part.font, part.color);
      }
    }
}

std::vector<std::string> SidePanel::wrap(const std::string& text, toolkit::Font font, double width) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    const std::string joined = current.empty() ? word : current + " " + word;
    // An empty line takes the word whatever its width; the loop below breaks it if needed.
    if (current.empty() || canvas_.measureText(joined, font).width <= width) {
      current = joined;
    } else {
      lines.push_back(current);
      current = word;
    }
    // A word wider than the panel (a long path) breaks between characters.
    while (canvas_.measureText(current, font).width > width) {
      // The longest start that fits is searched from the full length down, a character at a time,
      // and the rest is tried again.
      std::size_t cut = current.size();
      while (cut > 1 && canvas_.measureText(current.substr(0, cut), font).width > width) {
        --cut;
        while (cut > 1 && (static_cast<unsigned char>(current[cut]) & 0xC0) == 0x80) --cut;
      }
      lines.push_back(current.substr(0, cut));
      current = current.substr(cut);
    }
  }
  // An empty text still gives one line, so the result is never empty.
  if (!current.empty() || lines.empty()) lines.push_back(current);
  return lines;
}

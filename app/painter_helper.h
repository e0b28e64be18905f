// The game controller and the screen's model: owns the three engine
// adapters, keeps every flag and counter the screen shows, and advances the
// game one step per displayed frame. Engine 1's adapter is the referee.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engines/contracts/engine_adapter.h"
#include "engines/contracts/level_ladder.h"
#include "app/image_slot.h"
#include "app/sq_data.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"

class PainterHelper {
 public:
  using i64 = std::int64_t;

  // The shipped game: engines 1, 2 and 3.
  PainterHelper();
  // Any adapters (tests). `tarvo` and `gorvel` may be null: their buttons
  // then select engine 1.
  PainterHelper(std::unique_ptr<RefereeAdapter> zaz, std::unique_ptr<EngineAdapter> tarvo,
                std::unique_ptr<EngineAdapter> gorvel);

  // ---- state, in the order the screen and the painter read it ------------
  toolkit::Canvas* canvas = nullptr;
  i64 width = 0;
  i64 height = 0;
  double sqSize = 70.0;
  bool needPaint = true;
  bool humanWhite = true;
  i64 waitCnt = 0;
  i64 animCnt = 0;
  i64 animFrom = 0;
  i64 animTo = 0;
  bool isCheck = false;
  bool isCheckMate = false;
  bool isStaleMate = false;
  bool isRepetition = false;  // once set, stays set for the rest of the run
  std::string resultTxt;
  bool isYourMove = false;
  bool isThinking = false;
  bool aboutClick = false;
  bool pgnViewClick = false;
  std::array<toolkit::ImagePtr, imageSlotCount> images{};
  i64 activeEngine = 1;
  // The level of play: a number of the ladder (engines/contracts/
  // level_ladder.h). It starts at engine 1's Full level; an engine button
  // chooses its engine's Full level, and so does the fall-back to engine 1.
  i64 level = ladder::FullLevel(1);
  std::unique_ptr<RefereeAdapter> Zaz;
  std::unique_ptr<EngineAdapter> Tarvo;
  std::unique_ptr<EngineAdapter> Gorvel;
  const bool useGorvel = true;
  std::vector<sqData> sqDatas;
  std::vector<sqData> btDatas;
  i64 selSquare = -1;
  std::vector<i64> targetSqs;

  // ---- controller ----------------------------------------------------------
  bool shouldRepaint();
  void gameloop();
  void AnimToMove(i64 from, i64 to);
  void MoveAfterAnimation();
  void updateTexts();
  void NewGame();
  void TakeBack();
  // Chooses a level of the ladder (a number off it: the nearest level): its
  // engine becomes the active one, with its lamp lit as for its button, and
  // plays at the level's settings from its next move on. A level whose
  // engine is not built chooses engine 1's Full level.
  void SelectLevel(i64 number);
  std::string get_MoveslistUcis() const;

  // ---- tap handling --------------------------------------------------------
  void verifyTap(double x, double y);

  // ---- drawing helpers -----------------------------------------------------
  void adjustSqSize(i64 w, i64 h);
  void saveSqRect(i64 square, const toolkit::Rect& rect);
  void saveButTxtRect(i64 slot, const toolkit::Rect& rect);
  i64 pieceColAt(i64 square) const;
  i64 pieceTypeAt(i64 square) const;
  const toolkit::Image* imgCoTy(i64 color, i64 type) const;
  static double scale(i64 type);
  static double x0(i64 type);
  static double y0(i64 type);
  // Size factor of the offsets: 1.0 at square size 70.
  double r() const { return 1.0 - (7.0 - sqSize / 10.0) / 18.0; }
  i64 animType() const;
  i64 animCol() const;
  const toolkit::Image* image(ImageSlot slot) const { return images[static_cast<std::size_t>(slot)].get(); }

 private:
  EngineAdapter* activeAdapter() const;
  // Selecting an engine that is not built yet selects engine 1.
  void selectEngine(i64 engine);
  // Asks the active engine; falls back to engine 1 when engine 3's move is
  // illegal or when an engine's computing call produced no move.
  std::string askActiveEngine();
};

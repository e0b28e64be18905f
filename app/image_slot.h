// The controller's 32 image slots, in slot order.
#pragma once

#include <cstdint>

enum ImageSlot : std::int64_t {
  // The 12 pieces: white king, queen, rook, bishop, knight, pawn, then black.
  imgWhiteKing = 0,
  imgBlackKing = 6,
  imgExpl1 = 12,
  imgExpl2,
  imgExpl3,
  imgExpl4,
  imgNewGame,
  imgTakeBack,
  imgZaz,
  imgTarvo,
  imgGorvel,
  imgPgnView,
  imgAbout,
  imgYourMove,
  imgThinking,
  imgStaleMate,
  imgCheck,
  imgCheckMate10,
  imgCheckMate01,
  imgRepeating,
  imgLampOn,
  imgLampOff,
  imageSlotCount
};
static_assert(imageSlotCount == 32);

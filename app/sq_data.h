// One on-screen rectangle recorded by the last paint (a square or a button
// slot); empty until the first paint records it.
#pragma once

#include <optional>

#include "toolkit/geometry.h"

struct sqData {
  std::optional<toolkit::Rect> rect;
};

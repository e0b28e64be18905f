// A dead position: no series of legal moves can mate either king. Told from
// the material alone, for the sets where that is certain: bare kings, a
// single knight or bishop beside them, or bishops (any number, either side)
// all on squares of one colour.
#pragma once

#include "app/rules/position.h"

namespace rules {

bool IsDeadPosition(const Position& position);

}  // namespace rules

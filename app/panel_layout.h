// Where the side panel goes: the free area right of the button column in a
// wide window, under the button row and the status picture in an upright
// one, inside the window's 10-px margin. Below its minimum size it hides.
#pragma once

#include <optional>

#include "toolkit/geometry.h"

inline constexpr double kPanelMinWidth = 140;
inline constexpr double kPanelMinHeight = 90;

// `sqSize` is the board's square size for the `width` x `height` window.
std::optional<toolkit::Rect> SidePanelRect(double sqSize, double width, double height);

// The smallest window at which the board, the seven buttons, the status
// picture and the panel all fit without covering each other: the wide
// layout at the smallest square size.
toolkit::Size MinimumWindowSize();

// Where a new paint's picture can differ from the one on the screen, so
// that a host redraws only there and keeps the rest of its picture.
//
// Both paints are lists of canvas calls. Matching the calls the two lists
// share, in order, leaves the calls only one of them makes; everywhere
// outside those calls' pixels both pictures are made by the same calls in
// the same order, so they are the same picture. A host redraws each
// rectangle from black with every call that reaches into it, clipped to it.
#pragma once

#include <vector>

#include "host/common/paint_recording.h"

// Whole pixels: [left, right) across, [top, bottom) down.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  long long area() const { return empty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
  bool meets(const PixelRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool holds(const PixelRect& other) const {
    return left <= other.left && top <= other.top && other.right <= right && other.bottom <= bottom;
  }
  bool operator==(const PixelRect&) const = default;
};

// The pixels `call` can touch on a target of `width` x `height` pixels at
// `ratio` pixels a logical pixel, with a margin for each canvas's rounding
// and smoothing; cut to the target.
PixelRect PixelBounds(const PaintRecording::Call& call, double ratio, int width, int height);

// The calls a canvas may draw otherwise when it is clipped (a scaler that
// resamples what the clip leaves), so that each is drawn whole or not at all.
enum class DrawnWhole { images, imagesAndText };

// The rectangles to redraw to turn the picture of `shown` into that of
// `next`, both at `ratio` on the same target; none when the pictures are
// the same, the whole target when `shown` is null or most of it changes.
// A call of the `whole` kinds that reaches into a rectangle lies whole
// inside it.
std::vector<PixelRect> ChangedRegion(const PaintRecording* shown, const PaintRecording& next, double ratio, int width,
                                     int height, DrawnWhole whole);

// Whether `call` is an opaque fill that paints every pixel of `area`.
bool CoversWhole(const PaintRecording::Call& call, const PixelRect& area, double ratio);

// Makes the calls of `paint` that reach into `area`, in order, on `canvas`,
// from the last one that covers it whole; the caller clips the canvas to
// `area` and clears it first.
void ReplayOver(const PaintRecording& paint, const PixelRect& area, double ratio, int width, int height,
                toolkit::Canvas& canvas);

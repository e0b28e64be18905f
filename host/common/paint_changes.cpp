#include "host/common/paint_changes.h"

#include <algorithm>
#include <cmath>

namespace {

using Call = PaintRecording::Call;

// A pixel around the whole pixels a call's rectangle touches: a clip that
// ends right at a scaled image's edge may already count as cutting it.
constexpr int kMargin = 1;
// Past this many calls that differ, the paints have little in common.
constexpr int kMaxEdits = 256;
// Redrawing this share of the target or more costs as much as all of it.
constexpr double kWholeShare = 0.6;
// More rectangles than this are joined into their bounding box.
constexpr std::size_t kMaxRects = 24;

int clampedPixel(double value, int limit) {
  if (!(value > 0)) return 0;  // also NaN
  if (value >= limit) return limit;
  return static_cast<int>(value);
}

PixelRect everything(int width, int height) { return {0, 0, width, height}; }

PixelRect joined(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Marks the calls of `a` and of `b` that a longest run of shared calls, in
// order, leaves over (true: differs). False when they differ in more than
// kMaxEdits calls.
bool markDifferences(const std::vector<Call>& a, const std::vector<Call>& b, std::vector<bool>& aDiffers,
                     std::vector<bool>& bDiffers) {
  aDiffers.assign(a.size(), false);
  bDiffers.assign(b.size(), false);
  // The shared start and end, before the search for the middle.
  std::size_t start = 0;
  while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
  std::size_t endA = a.size(), endB = b.size();
  while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
    --endA;
    --endB;
  }
  const int n = static_cast<int>(endA - start), m = static_cast<int>(endB - start);
  if (n == 0 || m == 0) {
    for (std::size_t i = start; i < endA; ++i) aDiffers[i] = true;
    for (std::size_t j = start; j < endB; ++j) bDiffers[j] = true;
    return n + m <= kMaxEdits;
  }
  // Myers' greedy search for the fewest calls dropped and added: v[k] is
  // the furthest x on diagonal k = x - y after d edits; each step's v is
  // kept to walk the path back.
  const int most = std::min(n + m, kMaxEdits);
  const int offset = most + 1;
  std::vector<int> v(2 * offset + 1, 0);
  std::vector<std::vector<int>> trace;
  auto same = [&](int x, int y) { return a[start + x] == b[start + y]; };
  int found = -1;
  for (int d = 0; d <= most && found < 0; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  // Back from the end: each edit is one call of `a` dropped (a step in x)
  // or one of `b` added (a step in y), between runs of shared calls.
  int x = n, y = m;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& before = trace[static_cast<std::size_t>(d)];
    const int k = x - y;
    const bool down = k == -d || (k != d && before[offset + k - 1] < before[offset + k + 1]);
    const int previousK = down ? k + 1 : k - 1;
    const int previousX = before[offset + previousK];
    const int previousY = previousX - previousK;
    while (x > previousX && y > previousY) {
      --x;
      --y;
    }
    if (down) {
      bDiffers[start + static_cast<std::size_t>(previousY)] = true;
    } else {
      aDiffers[start + static_cast<std::size_t>(previousX)] = true;
    }
    x = previousX;
    y = previousY;
  }
  return true;
}

// Joins rectangles that overlap until none do.
void joinOverlaps(std::vector<PixelRect>& rects) {
  for (bool joinedAny = true; joinedAny;) {
    joinedAny = false;
    for (std::size_t i = 0; i < rects.size() && !joinedAny; ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        if (rects[i].meets(rects[j])) {
          rects[i] = joined(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joinedAny = true;
          break;
        }
  }
}

bool drawnWhole(const Call& call, DrawnWhole whole) {
  return call.kind == PaintRecording::Kind::image ||
         (whole == DrawnWhole::imagesAndText && call.kind == PaintRecording::Kind::text);
}

}  // namespace

PixelRect PixelBounds(const Call& call, double ratio, int width, int height) {
  toolkit::Rect r = call.rect;
  if (call.kind == PaintRecording::Kind::stroke) {
    const double h = std::abs(call.strokeWidth) / 2;
    r = {r.left - h, r.top - h, r.right + h, r.bottom + h};
  }
  const double left = std::min(r.left, r.right) * ratio, right = std::max(r.left, r.right) * ratio;
  const double top = std::min(r.top, r.bottom) * ratio, bottom = std::max(r.top, r.bottom) * ratio;
  // A rectangle the canvas cannot place might draw anywhere.
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
    return everything(width, height);
  return {clampedPixel(std::floor(left) - kMargin, width), clampedPixel(std::floor(top) - kMargin, height),
          clampedPixel(std::ceil(right) + kMargin, width), clampedPixel(std::ceil(bottom) + kMargin, height)};
}

std::vector<PixelRect> ChangedRegion(const PaintRecording* shown, const PaintRecording& next, double ratio, int width,
                                     int height, DrawnWhole whole) {
  if (width <= 0 || height <= 0) return {};
  if (shown == nullptr) return {everything(width, height)};
  const std::vector<Call>& before = shown->calls();
  const std::vector<Call>& after = next.calls();
  std::vector<bool> beforeDiffers, afterDiffers;
  if (!markDifferences(before, after, beforeDiffers, afterDiffers)) return {everything(width, height)};

  std::vector<PixelRect> rects;
  auto add = [&](const Call& call) {
    const PixelRect bounds = PixelBounds(call, ratio, width, height);
    if (!bounds.empty()) rects.push_back(bounds);
  };
  for (std::size_t i = 0; i < before.size(); ++i)
    if (beforeDiffers[i]) add(before[i]);
  for (std::size_t j = 0; j < after.size(); ++j)
    if (afterDiffers[j]) add(after[j]);
  if (rects.empty()) return {};
  joinOverlaps(rects);

  // Calls drawn whole that reach into a rectangle join it; a join may reach
  // further ones, so until none is cut.
  std::vector<PixelRect> wholeBounds;
  for (const Call& call : after)
    if (drawnWhole(call, whole)) wholeBounds.push_back(PixelBounds(call, ratio, width, height));
  for (bool grew = true; grew;) {
    grew = false;
    for (const PixelRect& bounds : wholeBounds) {
      if (bounds.empty()) continue;
      bool cut = false, held = false;
      for (const PixelRect& rect : rects) {
        held = held || rect.holds(bounds);
        cut = cut || rect.meets(bounds);
      }
      if (cut && !held) {
        rects.push_back(bounds);
        joinOverlaps(rects);
        grew = true;
      }
    }
    if (rects.size() > kMaxRects) {
      PixelRect box = rects.front();
      for (const PixelRect& rect : rects) box = joined(box, rect);
      rects = {box};
    }
  }

  long long area = 0;
  for (const PixelRect& rect : rects) area += rect.area();
  if (static_cast<double>(area) >= kWholeShare * width * height) return {everything(width, height)};
  return rects;
}

bool CoversWhole(const Call& call, const PixelRect& area, double ratio) {
  if (call.kind != PaintRecording::Kind::fill || (call.color >> 24) != 0xFF) return false;
  const toolkit::Rect& r = call.rect;
  const double left = std::min(r.left, r.right) * ratio, right = std::max(r.left, r.right) * ratio;
  const double top = std::min(r.top, r.bottom) * ratio, bottom = std::max(r.top, r.bottom) * ratio;
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return false;
  // Inside by a pixel, whatever a canvas's rounding of the edges.
  return std::ceil(left) + kMargin <= area.left && std::ceil(top) + kMargin <= area.top &&
         area.right <= std::floor(right) - kMargin && area.bottom <= std::floor(bottom) - kMargin;
}

void ReplayOver(const PaintRecording& paint, const PixelRect& area, double ratio, int width, int height,
                toolkit::Canvas& canvas) {
  const std::vector<Call>& calls = paint.calls();
  // What an opaque fill over all of the area paints over is never seen.
  std::size_t first = 0;
  for (std::size_t i = calls.size(); i-- > 0;)
    if (CoversWhole(calls[i], area, ratio)) {
      first = i;
      break;
    }
  for (std::size_t i = first; i < calls.size(); ++i)
    if (PixelBounds(calls[i], ratio, width, height).meets(area)) PaintRecording::replayCall(calls[i], canvas);
}

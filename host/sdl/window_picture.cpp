#include "host/sdl/window_picture.h"

#include <cstring>

#include "host/sdl/sdl_canvas.h"

namespace {

SDL_Rect toSdl(const PixelRect& rect) { return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace

void RedrawRects(SDL_Renderer* renderer, SdlTextCache& text, const PaintRecording& paint,
                 const std::vector<PixelRect>& rects, double ratio, int width, int height) {
  SdlCanvas canvas(renderer, ratio, text);
  for (const PixelRect& rect : rects) {
    const SDL_Rect area = toSdl(rect);
    SDL_RenderSetClipRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &area);
    ReplayOver(paint, rect, ratio, width, height, canvas);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

WindowPicture::WindowPicture(SDL_Window* window, SDL_Renderer* renderer, SdlTextCache& text)
    : window_(window), renderer_(renderer), text_(text), subBuffer_(window, renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr)
    onWindowSurface_ = std::strcmp(info.name, "software") == 0;
}

void WindowPicture::show(std::shared_ptr<const PaintRecording> paint, double ratio, bool whole) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const bool same = drawn_ && !whole && ratio == drawnRatio_ && width == drawnWidth_ && height == drawnHeight_;
  const std::vector<PixelRect> rects =
      ChangedRegion(same ? drawn_.get() : nullptr, *paint, ratio, width, height, DrawnWhole::images);
  drawn_ = std::move(paint);
  drawnRatio_ = ratio;
  drawnWidth_ = width;
  drawnHeight_ = height;
  if (rects.empty()) return;
  bool refused = false;
  if (onWindowSurface_) {
    RedrawRects(renderer_, text_, *drawn_, rects, ratio, width, height);
    // The renderer draws on the window's surface: once its queue is done,
    // only the rectangles drawn go to the window system.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> updated;
    for (const PixelRect& rect : rects) updated.push_back(toSdl(rect));
    SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
  } else if (subBuffer_.usable() && same) {
    RedrawRects(renderer_, text_, *drawn_, rects, ratio, width, height);
    for (const PixelRect& rect : rects) refused = !subBuffer_.show(rect) || refused;
  } else {
    const auto drawAll = [&] {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SdlCanvas canvas(renderer_, ratio, text_);
      drawn_->replay(canvas);
    };
    // A new size or a new picture goes through a swap, which follows the
    // window's size as the driver sees it.
    drawAll();
    SDL_RenderPresent(renderer_);
    // After a swap the back buffer may hold anything: it is drawn again for
    // the next paint's changed rectangles.
    if (subBuffer_.usable()) drawAll();
  }
  // The lines on the screen stay ready for the next rectangle that shows
  // them, drawn this time or not.
  SdlCanvas canvas(renderer_, ratio, text_);
  for (const PaintRecording::Call& call : drawn_->calls())
    if (call.kind == PaintRecording::Kind::text) canvas.keepText(call.text, call.font);
  text_.pictureDone();
  // The window changed size under a copy: the next paint draws it all.
  if (refused) forget();
}

/*
 * Holds a top-down 32-bit bitmap selected into a memory device context, remade on each change of
 * size without carrying the old pixels over, and copies areas of it to a target.
 */
#include "host/win32/embedding/frame_buffer.h"

bool FrameBuffer::resize(int width, int height) {
  // A view without width or height still gets a 1 x 1 bitmap, as Windows makes none of size zero.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (dc_ != nullptr && width == width_ && height == height_) return true;
  release();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) return false;
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ == nullptr) {
    release();
    return false;
  }
  previous_ = SelectObject(dc_, bitmap_);
  width_ = width;
  height_ = height;
  return true;
}

void FrameBuffer::copyTo(HDC target, const RECT& area) const {
  if (dc_ != nullptr)
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_, area.left, area.top,
           SRCCOPY);
}

void FrameBuffer::release() {
  if (dc_ != nullptr) {
    // A bitmap cannot be deleted while selected into a device context, so the earlier one goes
    // back first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  previous_ = nullptr;
  width_ = height_ = 0;
}

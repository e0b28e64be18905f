// The frame being drawn: a 32-bit bitmap of the view's size in a memory
// device context, copied to the window when it paints.
#pragma once

#include <windows.h>

class FrameBuffer {
 public:
  FrameBuffer() = default;
  ~FrameBuffer() { release(); }
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  // Keeps the bitmap when the size is unchanged; false when it cannot be made.
  bool resize(int width, int height);
  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return dc_ == nullptr; }
  // The pixels of `area` to the same place on `target`.
  void copyTo(HDC target, const RECT& area) const;

 private:
  void release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

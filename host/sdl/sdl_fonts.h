// The game's fonts on SDL_ttf, read from the data folder once and shared by
// the two threads: the UI thread measures while it records a paint, the
// window's thread renders lines when it draws one. They take turns on one
// lock, since a FreeType face serves one thread at a time.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "host/common/asset_file_reader.h"
#include "toolkit/console.h"
#include "toolkit/text_measure.h"

class SdlFonts {
 public:
  // Reads the fonts of `dataDir`'s assets. A file that cannot be used is
  // named on `console` with the reason; text in its weight then measures
  // and draws nothing.
  SdlFonts(const std::filesystem::path& dataDir, toolkit::Console& console, AssetFileReader reader = readAssetFile);
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The logical size of one line of `text` where a logical pixel takes
  // `ratio` pixels (see toolkit::TextMeasure).
  toolkit::Size measure(std::string_view text, toolkit::Font font, double ratio);
  // `line` (no control characters) in white at `pixelSize`, its coverage in
  // the alpha channel; the caller frees it. nullptr when nothing is drawn.
  SDL_Surface* render(const std::string& line, toolkit::FontWeight weight, int pixelSize);

 private:
  // Under the lock.
  TTF_Font* face(toolkit::FontWeight weight, int pixelSize);

  bool started_ = false;
  std::string files_[2];  // each weight's bytes, which its faces read from
  std::mutex mutex_;
  std::map<std::pair<int, int>, TTF_Font*> faces_;  // by weight and pixel size
};

// Measures for a paint that is recorded on the UI thread and drawn later at
// `ratio` pixels a logical pixel. UI thread only.
class SdlTextMeasure : public toolkit::TextMeasure {
 public:
  explicit SdlTextMeasure(SdlFonts& fonts) : fonts_(fonts) {}
  void setPixelRatio(double ratio) { ratio_ = ratio; }
  toolkit::Size measureText(std::string_view text, toolkit::Font font) override {
    return fonts_.measure(text, font, ratio_);
  }

 private:
  SdlFonts& fonts_;
  double ratio_ = 1.0;
};

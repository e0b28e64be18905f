/*
 * Loads two font files, one per weight, and answers with fonts, line heights and remembered line
 * widths. The constructor settles usable_ and family_ once; font() and lineHeight() test usable_
 * first, because family_ stays null when loading fails. Fonts and widths sit in two bounded maps
 * that are emptied whole when full.
 */
#include "host/win32/embedding/gdiplus_fonts.h"

#include <cmath>
#include <string>
#include <system_error>

namespace {

constexpr const char* kFontFiles[] = {"assets/fonts/DejaVuSans.ttf", "assets/fonts/DejaVuSans-Bold.ttf"};
// A panel uses a handful of sizes; past this many they are made afresh.
constexpr std::size_t kMaxFonts = 16;

// The slot shared by kFontFiles, usable_ and style(): 1 for bold, 0 for every other weight.
int index(toolkit::FontWeight weight) { return weight == toolkit::FontWeight::bold ? 1 : 0; }
INT style(int index) { return index == 1 ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular; }

}  // namespace

GdiplusFonts::GdiplusFonts(const std::filesystem::path& dataDir, toolkit::Console& console) {
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path file = dataDir / kFontFiles[i];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      console.print("Cannot load font " + file.string() + ": " + (ec ? ec.message() : "not a regular file"));
      continue;
    }
    // Added for this process only, never installed.
    if (collection_.AddFontFile(file.c_str()) != Gdiplus::Ok) {
      console.print("Cannot load font " + file.string() + ": not a font GDI+ can use");
      continue;
    }
    usable_[i] = true;
  }
  // family_ stays null here; the false flags keep the other methods from dereferencing it.
  if (!usable_[0] && !usable_[1]) return;
  // Both files are faces of one family.
  auto family = std::make_unique<Gdiplus::FontFamily>(L"DejaVu Sans", &collection_);
  if (family->GetLastStatus() != Gdiplus::Ok) {
    console.print("Cannot load font " + (dataDir / kFontFiles[0]).string() + ": no DejaVu Sans in it");
    usable_[0] = usable_[1] = false;
    return;
  }
  for (int i = 0; i < 2; ++i) {
    if (usable_[i] && !family->IsStyleAvailable(style(i))) {
      console.print("Cannot load font " + (dataDir / kFontFiles[i]).string() + ": not the face it should be");
      usable_[i] = false;
    }
  }
  family_ = std::move(family);
}

// The cache owns the result: a later call that empties the map leaves the pointer dangling, so use
// it before asking for another font.
const Gdiplus::Font* GdiplusFonts::font(toolkit::FontWeight weight, int pixelSize) {
  const int i = index(weight);
  if (!usable_[i] || pixelSize <= 0) return nullptr;
  const auto found = fonts_.find({i, pixelSize});
  if (found != fonts_.end()) return found->second.get();
  if (fonts_.size() >= kMaxFonts) fonts_.clear();
  auto made = std::make_unique<Gdiplus::Font>(family_.get(), static_cast<Gdiplus::REAL>(pixelSize), style(i),
                                              Gdiplus::UnitPixel);
  // A failed font is not kept, so the next call tries again.
  if (made->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return fonts_.emplace(std::make_pair(i, pixelSize), std::move(made)).first->second.get();
}

double GdiplusFonts::lineHeight(toolkit::FontWeight weight, int pixelSize) const {
  const int i = index(weight);
  if (!usable_[i]) return 0;
  // Font design units, scaled by pixelSize / em: with an em of 2000 and a cell of 2400, size 16
  // gives 19.2, rounded up to 20.
  const double em = family_->GetEmHeight(style(i));
  const double cell = family_->GetCellAscent(style(i)) + family_->GetCellDescent(style(i));
  // Whole pixels, as the line is laid on the pixel grid.
  return em > 0 ? std::ceil(cell * pixelSize / em) : 0;
}

// nullopt means no width is kept, which differs from a kept width of 0. The key must be built as
// in keepWidth().
std::optional<float> GdiplusFonts::knownWidth(toolkit::FontWeight weight, int pixelSize,
                                              const std::wstring& line) const {
  const auto found = widths_.find({static_cast<int>(weight), pixelSize, line});
  if (found == widths_.end()) return std::nullopt;
  return found->second;
}

void GdiplusFonts::keepWidth(toolkit::FontWeight weight, int pixelSize, const std::wstring& line, float width) {
  // The lines of a game's panel come back paint after paint; the thinking
  // line changes all the time, so what is kept stays bounded.
  constexpr std::size_t kMostKept = 4096;
  // Tested before the insert, so the map never exceeds 4096 entries; at that size, a key already
  // present triggers the clear too.
  if (widths_.size() >= kMostKept) widths_.clear();
  widths_[{static_cast<int>(weight), pixelSize, line}] = width;
}

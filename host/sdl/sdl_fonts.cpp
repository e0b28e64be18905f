/*
 * Loads two font files into memory, opens faces from those bytes at the sizes asked for, and
 * measures or renders single lines with them. measure and render take the lock and then call face,
 * which finds or opens the entry in faces_. The bytes in files_ must stay unchanged while a face
 * is open, because SDL reads them in place. An empty entry in files_ marks a weight that cannot be
 * used.
 */
#include "host/sdl/sdl_fonts.h"

#include "host/common/text_line.h"

namespace {

// The order must match index(): 0 is regular and 1 is bold, and the same number selects the file,
// its bytes and the key of its faces.
constexpr const char* kFontFiles[] = {"assets/fonts/DejaVuSans.ttf", "assets/fonts/DejaVuSans-Bold.ttf"};
constexpr std::size_t kMaxFontBytes = 16 << 20;
// A panel uses a handful of sizes; past this many they are opened afresh.
constexpr std::size_t kMaxFaces = 16;

int index(toolkit::FontWeight weight) { return weight == toolkit::FontWeight::bold ? 1 : 0; }

}  // namespace

SdlFonts::SdlFonts(const std::filesystem::path& dataDir, toolkit::Console& console, AssetFileReader reader) {
  started_ = TTF_Init() == 0;
  if (!started_) {
    console.print(std::string("Cannot draw text: ") + TTF_GetError());
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path file = dataDir / kFontFiles[i];
    std::string error;
    if (!reader(file, kMaxFontBytes, files_[i], error)) {
      files_[i].clear();
      console.print("Cannot load font " + file.string() + ": " + error);
      continue;
    }
    // Opened once here, so a file that is no font is reported at once.
    SDL_RWops* stream = SDL_RWFromConstMem(files_[i].data(), static_cast<int>(files_[i].size()));
    // The argument 1 hands the stream over to SDL_ttf, which closes it even when the font cannot
    // be opened.
    TTF_Font* probe = stream != nullptr ? TTF_OpenFontRW(stream, 1, 12) : nullptr;
    if (probe == nullptr) {
      files_[i].clear();
      console.print("Cannot load font " + file.string() + ": " + TTF_GetError());
      continue;
    }
    // The probe is kept as the face for size 12, so the destructor or face() closes it later.
    faces_[{i, 12}] = probe;
  }
}

SdlFonts::~SdlFonts() {
  // Faces must be closed before TTF_Quit; files_ is destroyed after this body, so their bytes
  // outlast them.
  for (auto& [key, font] : faces_) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

TTF_Font* SdlFonts::face(toolkit::FontWeight weight, int pixelSize) {
  const int i = index(weight);
  if (files_[i].empty()) return nullptr;
  const auto found = faces_.find({i, pixelSize});
  if (found != faces_.end()) return found->second;
  // This closes faces returned earlier, so a caller may use its pointer only while it still holds
  // the lock.
  if (faces_.size() >= kMaxFaces) {
    for (auto& [key, font] : faces_) TTF_CloseFont(font);
    faces_.clear();
  }
  SDL_RWops* stream = SDL_RWFromConstMem(files_[i].data(), static_cast<int>(files_[i].size()));
  TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
  if (font != nullptr) faces_[{i, pixelSize}] = font;
  return font;
}

toolkit::Size SdlFonts::measure(std::string_view text, toolkit::Font font, double ratio) {
  const int pixelSize = fontPixelSize(font.size, ratio);
  if (text.empty() || pixelSize == 0) return {};
  const std::string line = oneLine(text);
  std::lock_guard<std::mutex> lock(mutex_);
  TTF_Font* face = this->face(font.weight, pixelSize);
  int w = 0, h = 0;
  if (face == nullptr || TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) return {};
  // Back to logical units: 30 pixels at a ratio of 1.5 measure 20.
  return {w / ratio, h / ratio};
}

SDL_Surface* SdlFonts::render(const std::string& line, toolkit::FontWeight weight, int pixelSize) {
  if (line.empty() || pixelSize == 0) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  TTF_Font* face = this->face(weight, pixelSize);
  return face != nullptr ? TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
}

/*
 * Reads a picture into memory, checks it, decodes it as PNG and gives it to the window; a failure
 * at any of these steps returns false with the reason in `error`.
 */
#include "host/sdl/window_icon.h"

#include <SDL_image.h>

#include "host/common/asset_file_reader.h"
#include "host/common/image_file_check.h"

bool setWindowIcon(SDL_Window* window, const std::filesystem::path& file, std::string& error) {
  // The same checks as the screen's images: no FIFO, no oversized picture.
  std::string bytes;
  if (!readAssetFile(file, kMaxImageFileBytes, bytes, error)) return false;
  error = imageFileProblem(bytes);
  if (!error.empty()) return false;
  // The stream reads straight from `bytes` without copying, so `bytes` has to stay unchanged until
  // decoding is done.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* icon = stream != nullptr ? IMG_LoadPNG_RW(stream) : nullptr;
  if (stream != nullptr) SDL_RWclose(stream);
  if (icon == nullptr) {
    error = std::string("cannot decode it: ") + IMG_GetError();
    return false;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
  return true;
}

#include "host/sdl/sdl_asset_bundle.h"

#include <SDL_image.h>

#include <memory>

#include "host/common/bundle_path.h"
#include "host/common/file_url.h"
#include "host/sdl/sdl_image.h"

namespace {

// Gives fully transparent pixels the colour of their visible neighbours, so
// that smooth scaling does not pull dark fringes into the edges.
void bleedEdges(SDL_Surface* s) {
  auto* px = static_cast<Uint32*>(s->pixels);
  const int pitch = s->pitch / 4;
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<Uint32[]> copy(new Uint32[static_cast<std::size_t>(pitch) * s->h]);
    std::copy(px, px + static_cast<std::size_t>(pitch) * s->h, copy.get());
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        const Uint32 p = copy[static_cast<std::size_t>(y) * pitch + x];
        if ((p >> 24) != 0) continue;
        unsigned r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= s->w || ny >= s->h) continue;
            const Uint32 q = copy[static_cast<std::size_t>(ny) * pitch + nx];
            if ((q >> 24) == 0 && (q & 0xFFFFFF) == 0) continue;
            r += (q >> 16) & 0xFF;
            g += (q >> 8) & 0xFF;
            b += q & 0xFF;
            ++n;
          }
        if (n > 0) px[static_cast<std::size_t>(y) * pitch + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
      }
    }
  }
}

}  // namespace

SdlAssetBundle::SdlAssetBundle(std::filesystem::path dataDir, SDL_Renderer* renderer, UiTaskQueue& ui)
    : dataDir_(std::move(dataDir)), renderer_(renderer), ui_(ui), worker_([this] { work(); }) {}

SdlAssetBundle::~SdlAssetBundle() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void SdlAssetBundle::loadImage(const std::string& path, ImageDone done) {
  std::filesystem::path file = bundleFile(dataDir_, path);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(file), std::move(done)});
  }
  wake_.notify_one();
}

void SdlAssetBundle::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    SDL_Surface* decoded = job.file.empty() ? nullptr : IMG_Load(job.file.c_str());
    // Owned by the completion, so that a completion dropped at shut-down
    // still frees it.
    std::shared_ptr<SDL_Surface> argb;
    if (decoded != nullptr) {
      argb.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
      SDL_FreeSurface(decoded);
      if (argb) bleedEdges(argb.get());
    }
    // The completion may run after this bundle is gone; it needs only the renderer.
    ui_.post([renderer = renderer_, argb = std::move(argb), done = std::move(job.done)] {
      toolkit::ImagePtr image;
      if (argb) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb.get());
        if (texture != nullptr) {
          SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
          image = std::make_shared<SdlImage>(texture, argb->w, argb->h);
        }
      }
      done(std::move(image));
    });
  }
}

std::string SdlAssetBundle::fileUrl(const std::string& path) const { return ::fileUrl(dataDir_ / path); }

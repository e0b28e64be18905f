#include "host/sdl/sdl_asset_bundle.h"

#include <SDL_image.h>
#include <SDL_thread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "host/common/bundle_path.h"
#include "host/common/file_url.h"
#include "host/common/image_file_check.h"
#include "host/common/ui_outlet.h"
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

// Decoding a large image takes memory; this many at once at most.
constexpr int kDecoders = 2;

// Decodes checked PNG bytes into an ARGB surface; empty with `error` set on failure.
std::shared_ptr<SDL_Surface> decode(const std::string& bytes, std::string& error) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = stream != nullptr ? IMG_LoadPNG_RW(stream) : nullptr;
  if (stream != nullptr) SDL_RWclose(stream);
  std::shared_ptr<SDL_Surface> argb;
  if (decoded != nullptr) {
    argb.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    SDL_FreeSurface(decoded);
  }
  if (!argb) {
    error = std::string("cannot decode it: ") + IMG_GetError();
    return nullptr;
  }
  bleedEdges(argb.get());
  return argb;
}

}  // namespace

// What the loading threads share with the bundle: the way back to the UI
// thread and the decoder slots. Closing waits for decodes under way, so that
// none runs once the bundle is gone, and drops later answers.
class SdlAssetBundle::Loads {
 public:
  explicit Loads(UiTaskQueue& ui) : outlet_(ui) {}

  UiOutlet& outlet() { return outlet_; }

  bool beginDecode() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || decoding_ < kDecoders; });
    if (closed_) return false;
    ++decoding_;
    return true;
  }
  void endDecode() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --decoding_;
    }
    changed_.notify_all();
  }
  void close() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      closed_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return decoding_ == 0; });
    }
    outlet_.close();
  }

 private:
  UiOutlet outlet_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int decoding_ = 0;
  bool closed_ = false;
};

SdlAssetBundle::SdlAssetBundle(std::filesystem::path dataDir, UiTaskQueue& ui, toolkit::Console& console,
                               AssetFileReader reader)
    : dataDir_(std::move(dataDir)),
      console_(console),
      reader_(std::move(reader)),
      loads_(std::make_shared<Loads>(ui)) {}

SdlAssetBundle::~SdlAssetBundle() { loads_->close(); }

void SdlAssetBundle::loadImage(const std::string& path, ImageDone done) {
  const std::filesystem::path file = bundleFile(dataDir_, path);
  // The completion may run after this bundle is gone; it needs only the
  // console, which outlives every frame.
  auto finish = [console = &console_, name = file.empty() ? path : file.string(), done = std::move(done)](
                    std::shared_ptr<SDL_Surface> argb, const std::string& error) {
    if (!argb) console->print("Cannot load image " + name + ": " + error);
    done(argb ? std::make_shared<SdlImage>(std::move(argb)) : nullptr);
  };
  if (file.empty()) {
    loads_->outlet().post(
        [finish = std::move(finish)]() mutable { finish(nullptr, "the path leaves the data folder"); });
    return;
  }
  std::thread([loads = loads_, reader = reader_, file, finish = std::move(finish)]() mutable {
    // SDL frees what it keeps per thread (the error text of a failed decode)
    // only on threads it started itself.
    struct SdlThreadEnd {
      ~SdlThreadEnd() { SDL_TLSCleanup(); }
    } sdlThreadEnd;
    std::string bytes, error;
    std::shared_ptr<SDL_Surface> argb;
    if (reader(file, kMaxImageFileBytes, bytes, error)) {
      error = imageFileProblem(bytes);
      if (error.empty()) {
        if (!loads->beginDecode()) return;
        argb = decode(bytes, error);
        loads->endDecode();
      }
    }
    loads->outlet().post(
        [finish = std::move(finish), argb = std::move(argb), error]() mutable { finish(std::move(argb), error); });
  }).detach();
}

std::string SdlAssetBundle::fileUrl(const std::string& path) const { return ::fileUrl(dataDir_ / path); }

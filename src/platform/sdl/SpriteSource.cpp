#include "platform/sdl/SpriteSource.h"

#include "services/art/SpriteArt.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Pictures drawn ahead on the worker. The art's own cache is not shared
// with the worker: the worker draws with the uncached Render into this
// table, the main thread reads it under the lock.
struct Prewarm {
  std::mutex mutex;
  std::condition_variable done;
  std::vector<std::string> pending;
  std::map<std::string, std::unique_ptr<Image>, std::less<>> images;
  std::thread worker;

  ~Prewarm() {
    if (worker.joinable()) worker.join();
  }

  // The picture of `path` when the worker draws or drew it, else null.
  const Image* Find(std::string_view path) {
    std::unique_lock lock(mutex);
    for (;;) {
      if (auto found = images.find(path); found != images.end()) return found->second.get();
      bool queued = false;
      for (const std::string& item : pending) queued = queued || item == path;
      if (!queued) return nullptr;
      done.wait(lock);
    }
  }

  void Run() {
    for (;;) {
      std::string path;
      {
        std::lock_guard lock(mutex);
        if (pending.empty()) return;
        path = pending.front();
      }
      auto image = std::make_unique<Image>(SpriteArt::Render(path));
      {
        std::lock_guard lock(mutex);
        images.emplace(path, std::move(image));
        pending.erase(pending.begin());
      }
      done.notify_all();
    }
  }
};

Prewarm& Ahead() {
  static Prewarm prewarm;
  return prewarm;
}

SpritePixels PixelsOf(const Image& image, std::string_view path) {
  SpritePixels pixels;
  pixels.width = image.width;
  pixels.height = image.height;
  pixels.rgba = image.rgba.empty() ? nullptr : image.rgba.data();
  pixels.known = SpriteArt::Has(path);
  return pixels;
}

}  // namespace

SpritePixels GetSpritePixels(std::string_view path) {
  if (const Image* drawn = Ahead().Find(path)) return PixelsOf(*drawn, path);
  static SpriteArt art;
  return PixelsOf(art.GetSpriteImage(path), path);
}

void PrewarmSprites(std::vector<std::string> paths) {
  Prewarm& prewarm = Ahead();
  std::lock_guard lock(prewarm.mutex);
  if (prewarm.worker.joinable() || paths.empty()) return;  // once
  for (std::string& path : paths) {
    if (SpriteArt::Has(path)) prewarm.pending.push_back(std::move(path));
  }
  prewarm.worker = std::thread([&prewarm] { prewarm.Run(); });
}

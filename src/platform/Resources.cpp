// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Log.h"

#ifndef FIFTYUP_ASSETS_FROM_BINDIR
#define FIFTYUP_ASSETS_FROM_BINDIR "../share/fifty-up"
#endif

namespace platform {
namespace {
// The picture every run shows first: a folder without it holds no usable assets.
constexpr const char* kMarkerPicture = "QuenSplash.png";
// Threads that decode an atlas's pictures ahead: enough to have it ready within the splash,
// few enough that the decoded pictures waiting for their cells stay few.
constexpr std::size_t kAtlasDecoders = 4;
}  // namespace

Resources::Resources(std::string assetDirectory) : assetDir_(std::move(assetDirectory)) {}

std::string Resources::ImagePath(const std::string& name) const {
  return assetDir_ + "/images/" + name + ".png";
}

namespace {
bool RefusedName(const std::string& name) {
  return name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos;
}
}  // namespace

void Resources::Clear() {
  pendingTextures_.clear();  // each waits for its decode
  pendingAtlases_.clear();
  TakePendingFonts();
  textures_.clear();
  atlases_.clear();
  materials_.clear();
  missing_.clear();
  fonts_.clear();
}

void Resources::Prefetch(const std::vector<std::string>& names) {
  // The decoder's one-time set-up is not for two threads at once: done here, first.
  IMG_Init(IMG_INIT_PNG);
  for (const std::string& name : names) {
    if (auto it = textures_.find(name); it != textures_.end()) {
      // Still cached but held by nothing: kept for the screen that asks for it, past the
      // UnloadUnused that would drop it before it is shown.
      if (it->second.use_count() == 1) {
        std::promise<std::shared_ptr<Texture>> kept;
        kept.set_value(it->second);
        pendingTextures_[name] = kept.get_future();
        textures_.erase(it);
      }
      continue;
    }
    if (RefusedName(name) || pendingTextures_.count(name) || missing_.count(name)) continue;
    // A missing file is left to LoadTexture, on this thread.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ImagePath(name), ec)) continue;
    pendingTextures_[name] = std::async(std::launch::async, [path = ImagePath(name)] {
      auto tex = Texture::LoadPng(path);
      // A picture that fails (a damaged file) leaves SDL's error text in this thread's storage,
      // which only SDL's own threads free when they end.
      SDL_TLSCleanup();
      return tex;
    });
  }
}

void Resources::DropPrefetched(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (auto it = pendingTextures_.find(name);
        it != pendingTextures_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      pendingTextures_.erase(it);
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (auto it = pendingTextures_.find(name); it != pendingTextures_.end()) {
    std::shared_ptr<Texture> tex = it->second.get();
    pendingTextures_.erase(it);
    if (tex) {
      tex->SetName(name);
      textures_[name] = tex;
      return tex;
    }
  }
  // Names come from the game's own tables; anything that could leave the folder is refused.
  if (RefusedName(name)) {
    if (missing_.insert(name).second) Log("Resources: refused picture name \"" + name + "\"");
    return nullptr;
  }
  auto tex = Texture::LoadPng(ImagePath(name));
  if (!tex) {
    if (missing_.insert(name).second) Log("Resources: picture \"" + name + "\" not found");
    return nullptr;
  }
  tex->SetName(name);
  textures_[name] = tex;
  return tex;
}

std::shared_ptr<const SharedAtlas> Resources::ShareAtlas(const std::string& atlasName,
                                                         const std::vector<std::string>& names) {
  if (auto held = atlases_[atlasName].lock(); held && held->names == names) return held;
  if (auto it = pendingAtlases_.find(atlasName); it != pendingAtlases_.end()) {
    if (it->second.names != names) pendingAtlases_.erase(it);  // another set is wanted now
    else if (auto ready = TakePendingAtlas(atlasName)) return ready;
  }
  Prefetch(names);
  auto shared = std::make_shared<SharedAtlas>();
  shared->names = names;
  for (const std::string& name : names)
    if (auto t = LoadTexture(name)) shared->pictures.push_back(std::move(t));
  shared->atlas = TextureAtlas::Pack(shared->pictures, atlasName);
  if (!shared->atlas) return nullptr;
  atlases_[atlasName] = shared;
  return shared;
}

void Resources::PrefetchAtlas(const std::string& atlasName, const std::vector<std::string>& names) {
  if (auto held = atlases_[atlasName].lock(); held && held->names == names) return;
  if (pendingAtlases_.count(atlasName)) return;
  IMG_Init(IMG_INIT_PNG);  // as Prefetch: once, here
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    std::error_code ec;
    // Only what can all be read there: a missing picture is for ShareAtlas to report.
    if (RefusedName(name) || missing_.count(name) || !std::filesystem::is_regular_file(ImagePath(name), ec)) return;
    paths.push_back(ImagePath(name));
  }
  pendingAtlases_[atlasName] = {names, std::async(std::launch::async, [atlasName, names, paths] {
    // A few decoders take the pictures in turn, and each cuts out a picture's cell as soon as
    // it is decoded, so that only a few pictures are ever whole in memory at once.
    std::vector<std::shared_ptr<Texture>> decoded(paths.size());
    std::atomic<std::size_t> next{0};
    auto decode = [&] {
      for (std::size_t i; (i = next++) < paths.size();) {
        auto tex = Texture::LoadPng(paths[i]);
        if (tex) TextureAtlas::TakeCell(*tex);
        decoded[i] = std::move(tex);
      }
      SDL_TLSCleanup();  // as in Prefetch
    };
    std::vector<std::thread> decoders;
    for (std::size_t d = 0; d < std::min(kAtlasDecoders, paths.size()); ++d) decoders.emplace_back(decode);
    for (std::thread& d : decoders) d.join();
    auto shared = std::make_shared<SharedAtlas>();
    shared->names = names;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      auto tex = std::move(decoded[i]);
      if (!tex) continue;
      tex->SetName(names[i]);
      shared->pictures.push_back(std::move(tex));
    }
    if (shared->pictures.size() == names.size()) shared->atlas = TextureAtlas::Pack(shared->pictures, atlasName);
    SDL_TLSCleanup();
    return shared->atlas ? shared : nullptr;
  })};
}

std::shared_ptr<const SharedAtlas> Resources::TakePendingAtlas(std::string atlasName) {
  auto it = pendingAtlases_.find(atlasName);
  if (it == pendingAtlases_.end()) return nullptr;
  std::shared_ptr<SharedAtlas> ready = it->second.ready.get();
  pendingAtlases_.erase(it);
  if (!ready) return nullptr;
  for (const auto& picture : ready->pictures) {
    textures_[picture->Name()] = picture;
    pendingTextures_.erase(picture->Name());  // decoded twice: this copy is not needed
  }
  atlases_[atlasName] = ready;
  return ready;
}

void Resources::UnloadUnused() {
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second.use_count() == 1 ? textures_.erase(it) : std::next(it);
}

std::shared_ptr<Material> Resources::LoadMaterial(const std::string& name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  if (missing_.insert("material:" + name).second) Log("Resources: material \"" + name + "\" not found");
  return nullptr;
}

void Resources::DefineMaterial(const std::string& name, Color color) {
  materials_[name] = std::make_shared<Material>(name, color);
}

void Resources::PrefetchFonts(const std::vector<std::string>& names) {
  TakePendingFonts();
  std::vector<std::string> wanted;
  for (const std::string& n : names)
    if (!fonts_.count(n) && !missing_.count("font:" + n)) wanted.push_back(n);
  if (wanted.empty()) return;
  pendingFonts_ = std::async(std::launch::async, [folder = assetDir_ + "/fonts", wanted, cache = fontCacheFolder_] {
    std::vector<std::pair<std::string, std::shared_ptr<Font>>> out;
    for (const std::string& n : wanted) out.emplace_back(n, Font::LoadNamed(folder, n, cache));
    SDL_TLSCleanup();
    return out;
  });
}

void Resources::TakePendingFonts() {
  if (!pendingFonts_.valid()) return;
  for (auto& [name, font] : pendingFonts_.get()) {
    if (!font || fonts_.count(name)) continue;  // a missing one is reported when asked for
    ++fontLoads_;
    fonts_[name] = font;
  }
}

std::shared_ptr<Font> Resources::LoadFont(const std::string& name) {
  TakePendingFonts();
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
  if (missing_.count("font:" + name)) return nullptr;
  auto font = Font::LoadNamed(assetDir_ + "/fonts", name, fontCacheFolder_);
  if (!font) {
    missing_.insert("font:" + name);
    Log("Resources: font \"" + name + "\" not found");
    return nullptr;
  }
  ++fontLoads_;
  fonts_[name] = font;
  return font;
}

std::vector<std::string> Resources::AssetDirectoryCandidates(const std::string& explicitDir) {
  namespace fs = std::filesystem;
  if (!explicitDir.empty()) return {explicitDir};
  std::vector<std::string> candidates;
  if (char* base = SDL_GetBasePath()) {
    const fs::path exe(base);
    SDL_free(base);
    // Installed: the data folder of the prefix the binary was installed into. Then the build
    // tree's link beside the binary, or assets/ one level up (test and benchmark programs).
    for (const fs::path& candidate : {exe / FIFTYUP_ASSETS_FROM_BINDIR, exe / "assets", exe / ".." / "assets"})
      candidates.push_back(candidate.lexically_normal().string());
  }
  return candidates;
}

std::string Resources::FindAssetDirectory(const std::string& explicitDir) {
  namespace fs = std::filesystem;
  for (const std::string& candidate : AssetDirectoryCandidates(explicitDir)) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(candidate) / "images" / kMarkerPicture, ec)) {
      const fs::path found = fs::weakly_canonical(candidate, ec);
      return ec ? candidate : found.string();
    }
  }
  return "";
}

}  // namespace platform

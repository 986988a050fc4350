// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resources by name: pictures from assets/images/NAME.png, sprite materials, and the folders
// the other loaders (sounds, fonts) read. Pictures are cached while something uses them and
// unloaded on request; a missing resource gives null and one log line.
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/Texture.h"
#include "platform/TextureAtlas.h"

namespace platform {

class Resources {
 public:
  explicit Resources(std::string assetDirectory);
  const std::string& AssetDirectory() const { return assetDir_; }
  std::string ImagePath(const std::string& name) const;

  std::shared_ptr<Texture> LoadTexture(const std::string& name);
  // Starts decoding pictures on worker threads, so that LoadTexture finds them ready (or waits
  // for the rest of the decode) instead of decoding on the frame that needs them. Names that
  // are loaded, pending or refused are skipped; a missing file is reported by LoadTexture.
  void Prefetch(const std::vector<std::string>& names);
  // Lets go of those of the named pictures that were decoded ahead and never asked for (a
  // decode still running is left to finish).
  void DropPrefetched(const std::vector<std::string>& names);
  // Puts the named pictures in one shared atlas (TextureAtlas), loading those not loaded yet,
  // so that everything drawn with them is drawn in one batch. The pictures stay loaded while
  // the answer is held (a screen holds it while it lives, so that pictures it shows later are
  // there); asked again for the same names while it is held, the same atlas is given. Null
  // when fewer than two of the pictures could be loaded.
  std::shared_ptr<const SharedAtlas> ShareAtlas(const std::string& atlasName, const std::vector<std::string>& names);
  // Starts decoding the pictures and packing the atlas ShareAtlas would make on worker
  // threads, so that ShareAtlas takes it ready instead of making it on the frame that asks
  // (LoadTexture of one of the pictures before that loads it on its own, drawn from its own
  // texture as before). Nothing starts when that atlas is held or pending.
  void PrefetchAtlas(const std::string& atlasName, const std::vector<std::string>& names);
  // Drops cached pictures that nothing holds any more.
  void UnloadUnused();
  std::size_t CachedTextureCount() const { return textures_.size(); }
  // Whether a picture is being decoded or was decoded ahead and is not yet asked for.
  bool Prefetched(const std::string& name) const { return pendingTextures_.count(name) > 0; }
  void Clear();

  // A font by resource name from assets/fonts/NAME.ttf, rasterised on first use and kept
  // for the whole run (every screen uses the same two); null and one log line when missing.
  std::shared_ptr<Font> LoadFont(const std::string& name);
  // Starts reading and rasterising fonts on a worker thread; LoadFont takes them when they are
  // done (waiting for the rest if need be). Fonts are only touched on that thread until then.
  void PrefetchFonts(const std::vector<std::string>& names);
  // How many fonts were read and rasterised from their files so far.
  std::size_t FontLoadCount() const { return fontLoads_; }
  // A folder to keep rasterised glyph atlases in between runs ("" keeps none); set before
  // the first font loads.
  void SetFontCacheFolder(std::string folder) { fontCacheFolder_ = std::move(folder); }

  // The shared instance of a named sprite material; null for an unknown name.
  std::shared_ptr<Material> LoadMaterial(const std::string& name);
  // Makes a material of that name known (the game's built-in materials).
  void DefineMaterial(const std::string& name, Color color = {});

  // Where the assets are: the first of AssetDirectoryCandidates whose images/ folder holds the
  // splash picture, "" when none does.
  static std::string FindAssetDirectory(const std::string& explicitDir);
  // The folders looked at, in order: only the explicit one when given; else the installed
  // share/fifty-up of the prefix the executable lives in, then assets/ beside the executable,
  // then assets/ one folder up (the build tree).
  static std::vector<std::string> AssetDirectoryCandidates(const std::string& explicitDir);

 private:
  std::string assetDir_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::set<std::string> missing_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
  std::map<std::string, std::weak_ptr<const SharedAtlas>> atlases_;
  std::map<std::string, std::shared_ptr<Font>> fonts_;
  std::size_t fontLoads_ = 0;
  std::string fontCacheFolder_;
  std::map<std::string, std::future<std::shared_ptr<Texture>>> pendingTextures_;
  std::future<std::vector<std::pair<std::string, std::shared_ptr<Font>>>> pendingFonts_;
  void TakePendingFonts();
  struct PendingAtlas {
    std::vector<std::string> names;
    std::future<std::shared_ptr<SharedAtlas>> ready;
  };
  std::map<std::string, PendingAtlas> pendingAtlases_;
  // The atlas packed on a worker, its pictures now in the cache; null when it could not be
  // packed whole there (ShareAtlas then makes it here).
  std::shared_ptr<const SharedAtlas> TakePendingAtlas(std::string atlasName);  // by value: callers pass keys of the map it erases from
};

}  // namespace platform

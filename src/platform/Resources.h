#pragma once
// Resources by name: pictures from assets/images/NAME.png, sprite materials, and the folders
// the other loaders (sounds, fonts) read. Pictures are cached while something uses them and
// unloaded on request; a missing resource gives null and one log line.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Material.h"
#include "platform/Texture.h"

namespace platform {

class Resources {
 public:
  explicit Resources(std::string assetDirectory);
  const std::string& AssetDirectory() const { return assetDir_; }
  std::string ImagePath(const std::string& name) const;

  std::shared_ptr<Texture> LoadTexture(const std::string& name);
  // Drops cached pictures that nothing holds any more.
  void UnloadUnused();
  std::size_t CachedTextureCount() const { return textures_.size(); }
  void Clear() { textures_.clear(); materials_.clear(); missing_.clear(); }

  // The shared instance of a named sprite material; null for an unknown name.
  std::shared_ptr<Material> LoadMaterial(const std::string& name);
  // Makes a material of that name known (the game's built-in materials).
  void DefineMaterial(const std::string& name, Color color = {});

  // Where the assets are: an explicit folder, else assets/ beside or above the executable,
  // else the folder the game was built from.
  static std::string FindAssetDirectory(const std::string& explicitDir);

 private:
  std::string assetDir_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::set<std::string> missing_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace platform

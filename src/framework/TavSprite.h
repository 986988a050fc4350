// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture node: shows one image, or one rectangular section of it, loaded by resource
// name, sized so that one image pixel covers one game pixel at scale 1 (before ScaleFactor).
// It tints and fades through its own material, and can switch to a shared material so that
// a whole screen fades at once.
#include <memory>
#include <string>

#include "framework/TavObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"

class TavSprite : public TavObject {
 public:
  std::shared_ptr<platform::Texture> oTexture;
  platform::SpriteRenderer* oSpriteRenderer = nullptr;
  bool TrackParent = false;
  float RealWidth = 0, RealHeight = 0;
  bool LowRes = false, HiRes = false;
  // Picture pixels per game pixel: a picture with more pixels than its game size (the large
  // state pictures, 2) is drawn at that size, and its sizes here are in game pixels. Set it
  // before Set; sections are still given in pixels of the normal variant.
  float PixelDensity = 1;

  // Loads and shows an image; −1 for all four section values shows the whole image.
  // Sections are given in pixels of the normal variant, counted from the bottom-left corner.
  void Set(const std::string& pFilename, float pSectionX, float pSectionY, float pSectionWidth,
           float pSectionHeight);
  void Set(const std::string& pFilename) { Set(pFilename, -1, -1, -1, -1); }
  // Shows a picture made at run time (a downloaded picture).
  void Set(const std::shared_ptr<platform::Texture>& pTexture);

  void SetAlpha(float pAlpha) override;
  void SetVisible(bool pVisible, bool pUpdateChildren) override;
  void SetVisibleFromParent(bool pVisible) override;
  void SetSpriteMaterial(const std::shared_ptr<platform::Material>& pMaterial,
                         bool pDisableAlphaUpdates) override;
  std::shared_ptr<platform::Material> GetSpriteMaterial() const;
  float FullWidth() override { return RealWidth * ScaleFactor; }
  float FullHeight() override { return RealHeight * ScaleFactor; }
  float CurrWidth() override { return FullWidth() * CurrScaleX; }
  float CurrHeight() override { return FullHeight() * CurrScaleY; }
  void SetSpriteScale(float pScale);
  void SetSpriteScaleX(float pScaleX);
  void SetSpriteScaleY(float pScaleY);
  const char* ClassName() const override { return "TavSprite"; }

  // The scene object that carries the picture (a child of this sprite's own object).
  platform::SceneObject* PictureObject() const { return pictureObject_.Get(); }

 private:
  float Density() const { return PixelDensity > 0 ? PixelDensity : 1; }
  void DropPicture();
  void MakePicture(const std::shared_ptr<platform::Texture>& texture, platform::Rect rect,
                   const std::string& pictureName);
  platform::ObjectRef pictureObject_;
  std::shared_ptr<platform::Material> ownMaterial_;
};

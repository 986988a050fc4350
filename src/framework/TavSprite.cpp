// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/TavSprite.h"

#include <algorithm>
#include <cctype>

#include "framework/global.h"
#include "platform/Log.h"

namespace {
// Section rectangles are written for the normal variant; the loaded variant scales them.
float VariantFactor(const std::string& file) {
  // The search runs on a lowercased copy, so "HiRes" and "hires" match alike. The lambda takes
  // unsigned char because std::tolower is undefined for negative values.
  std::string lower = file;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t low = lower.find("lowres");
  // A marker counts only after the first character of the name, and "lowres" is tested first, so a
  // name holding both markers gets 0.5.
  if (low != std::string::npos && low > 0) return 0.5f;
  const std::size_t hi = lower.find("hires");
  if (hi != std::string::npos && hi > 0) return 2.0f;
  return 1.0f;
}
}  // namespace

// oSpriteRenderer is a plain pointer to a component of the picture object, so it must be cleared
// along with that object. The sizes return to 0, which is what FullWidth and FullHeight then
// report until a picture loads.
void TavSprite::DropPicture() {
  if (platform::SceneObject* old = pictureObject_.Get()) platform::Engine::Get().Destroy(old);
  pictureObject_ = {};
  oSpriteRenderer = nullptr;
  ownMaterial_.reset();
  oTexture.reset();
  RealWidth = RealHeight = 0;
}

void TavSprite::Set(const std::string& pFilename, float pSectionX, float pSectionY,
                    float pSectionWidth, float pSectionHeight) {
  // A sprite shows one picture: setting another replaces the first.
  DropPicture();
  // The picture object exists before the texture is loaded. If loading fails it stays without a
  // renderer, which is why the methods below test oSpriteRenderer first.
  platform::SceneObject* picture = platform::Engine::Get().CreateObject(pFilename);
  pictureObject_ = platform::ObjectRef(picture);
  if (Owner()) picture->SetParent(Owner(), false);
  oTexture = platform::Engine::Get().GetResources().LoadTexture(pFilename);
  if (!oTexture) return;
  const float texWidth = static_cast<float>(oTexture->Width());
  const float texHeight = static_cast<float>(oTexture->Height());
  platform::Rect r{0, 0, texWidth, texHeight};
  // One negative origin or one size of zero or less is enough to select the whole image.
  if (pSectionX >= 0 && pSectionY >= 0 && pSectionWidth > 0 && pSectionHeight > 0) {
    // Example: a "hires" file with PixelDensity 1 has v = 2, so a section at 10, 20 sized 100 by
    // 50 becomes the texture rectangle 20, 40, 200, 100.
    const float v = VariantFactor(pFilename) * Density();
    r.x = v * pSectionX;
    r.w = v * pSectionWidth;
    // A section running past the edge is trimmed: x 200 and width 100 in a 256-pixel texture leave
    // 56.
    if (r.x + r.w > texWidth) r.w = texWidth - r.x;
    r.y = v * pSectionY;
    r.h = v * pSectionHeight;
    if (r.y + r.h > texHeight) r.h = texHeight - r.y;
  }
  // Measured after trimming, so the reported size matches what is drawn.
  RealWidth = r.w / Density();
  RealHeight = r.h / Density();
  MakePicture(oTexture, r, pFilename);
  name = "TavSprite: " + pFilename;
}

void TavSprite::Set(const std::shared_ptr<platform::Texture>& pTexture) {
  DropPicture();
  platform::SceneObject* picture = platform::Engine::Get().CreateObject("Texture");
  pictureObject_ = platform::ObjectRef(picture);
  if (Owner()) picture->SetParent(Owner(), false);
  oTexture = pTexture;
  if (!oTexture) return;
  const float texWidth = static_cast<float>(oTexture->Width());
  const float texHeight = static_cast<float>(oTexture->Height());
  RealWidth = texWidth / Density();
  RealHeight = texHeight / Density();
  MakePicture(oTexture, {0, 0, texWidth, texHeight}, "Texture");
  name = "TavSprite: Texture";
}

// Applies the offset, tint, alpha and visibility the sprite already holds, so values set before
// the picture carry over. The material is cloned so that tinting this sprite leaves the loaded one
// unchanged.
void TavSprite::MakePicture(const std::shared_ptr<platform::Texture>& texture, platform::Rect rect,
                            const std::string& pictureName) {
  platform::SceneObject* picture = pictureObject_.Get();
  if (!picture) return;
  oSpriteRenderer = picture->AddComponent<platform::SpriteRenderer>();
  oSpriteRenderer->SetSprite(texture, rect, {OffsetX, OffsetY});
  auto base = platform::Engine::Get().GetResources().LoadMaterial("TavSpriteMaterial");
  ownMaterial_ = base ? base->Clone() : std::make_shared<platform::Material>("TavSpriteMaterial");
  ownMaterial_->SetColor({fColorR, fColorG, fColorB, fRealAlpha});
  oSpriteRenderer->SetMaterial(ownMaterial_);
  oSpriteRenderer->SetEnabled(CurrVisible && VisibleFromParent);
  picture->SetName(pictureName);
  picture->SetLocalPosition({0, 0, 0});
  // Dividing by the density shrinks a dense picture to its game size: density 2 halves the scale.
  const float s = 100.0f / global::PixelsToUnits() / Density();
  const float z = Owner() ? Owner()->LocalScale().z : 1.0f;
  picture->SetLocalScale({s, s, z});
}

void TavSprite::SetAlpha(float pAlpha) {
  if (DisableAlphaUpdates) return;
  TavObject::SetAlpha(pAlpha);
  CurrAlpha = pAlpha;
  if (!oSpriteRenderer) return;
  // Example: AlphaAdjust 0.5 and pAlpha 0.8 give a drawn alpha of 0.4, while CurrAlpha keeps 0.8.
  fRealAlpha = AlphaAdjust * pAlpha;
  // Colouring works on the sprite's own copy: after a shared material was used, a fresh copy
  // of it becomes the sprite's own again.
  if (!ownMaterial_ || oSpriteRenderer->GetMaterial() != ownMaterial_) {
    const auto& current = oSpriteRenderer->GetMaterial();
    ownMaterial_ = current ? current->Clone() : std::make_shared<platform::Material>("TavSpriteMaterial");
    oSpriteRenderer->SetMaterial(ownMaterial_);
  }
  ownMaterial_->SetColor({fColorR, fColorG, fColorB, fRealAlpha});
}

void TavSprite::SetVisible(bool pVisible, bool pUpdateChildren) {
  // An unchanged value ends here, so pUpdateChildren has no effect in that case.
  if (pVisible == CurrVisible) return;
  TavObject::SetVisible(pVisible, pUpdateChildren);
  if (oSpriteRenderer) oSpriteRenderer->SetEnabled(pVisible);
}

void TavSprite::SetVisibleFromParent(bool pVisible) {
  TavObject::SetVisibleFromParent(pVisible);
  // The picture shows only when both the parent's flag and the sprite's own are true.
  if (oSpriteRenderer) oSpriteRenderer->SetEnabled(pVisible && CurrVisible);
}

void TavSprite::SetSpriteMaterial(const std::shared_ptr<platform::Material>& pMaterial,
                                  bool pDisableAlphaUpdates) {
  TavObject::SetSpriteMaterial(pMaterial, pDisableAlphaUpdates);
  if (!oSpriteRenderer) return;
  // The shared material replaces the sprite's own colour and alpha, so a tinted or faded sprite
  // keeps its own material.
  const bool plain = fColorR >= 1 && fColorG >= 1 && fColorB >= 1 && CurrAlpha >= 1 && AlphaAdjust >= 1;
  if (!plain) return;
  // While this is true SetAlpha returns at once, which keeps the sprite on the shared material
  // instead of cloning it.
  DisableAlphaUpdates = pDisableAlphaUpdates;
  if (pMaterial) oSpriteRenderer->SetMaterial(pMaterial);
}

std::shared_ptr<platform::Material> TavSprite::GetSpriteMaterial() const {
  return oSpriteRenderer ? oSpriteRenderer->GetMaterial() : nullptr;
}

// Scales the picture object alone; CurrScaleX and CurrScaleY stay as they are, so CurrWidth and
// CurrHeight do not change. Example: ScaleFactor 1, pScale 0.5 and density 2 give 25, 25, 0.5.
void TavSprite::SetSpriteScale(float pScale) {
  platform::Log("TavSprite SetSpriteScale  (" + name + ")  pScale=" + global::FloatToString(pScale));
  if (platform::SceneObject* p = PictureObject())
    p->SetLocalScale({ScaleFactor * pScale * 100 / Density(), ScaleFactor * pScale * 100 / Density(), ScaleFactor * pScale});
}

void TavSprite::SetSpriteScaleX(float pScaleX) {
  if (platform::SceneObject* p = PictureObject()) {
    // The present scale is read back first so that y and z survive the change.
    platform::Vec3 s = p->LocalScale();
    s.x = ScaleFactor * pScaleX * 100 / Density();
    p->SetLocalScale(s);
  }
}

void TavSprite::SetSpriteScaleY(float pScaleY) {
  if (platform::SceneObject* p = PictureObject()) {
    platform::Vec3 s = p->LocalScale();
    s.y = ScaleFactor * pScaleY * 100 / Density();
    p->SetLocalScale(s);
  }
}

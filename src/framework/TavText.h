// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text node: shows one string in one of the game's two fonts ("Impact", "Arial"), with an
// optional black drop shadow, one of nine anchors, a colour, word wrap by character count, a
// character capacity and extra line spacing. At node scale 1 a line is about 68 game pixels
// high on any screen; callers size texts with SetScale (0.55 for button captions, for
// example). A text shows nothing until its first SetScale, which loads the font.
#include <memory>
#include <string>

#include "framework/TavObject.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/TextMesh.h"

class TavText : public TavObject {
 public:
  platform::TextMesh* lblText = nullptr;
  platform::TextMesh* lblTextShadow = nullptr;
  std::shared_ptr<platform::Font> oFont;
  std::string sText;
  platform::Color cColor;
  int WordWrapChars = -1;

  // The estimate of one line's height at node scale 1, in game pixels.
  static constexpr float kLineHeight = 68.0f;
  // Starts building the game's two fonts on a worker thread (the splash does: the first screen
  // with text then finds them ready instead of rasterising them on its first frame).
  static void PrefetchFonts();

  void DropShadow(bool pDropShadow) { bDropShadow = pDropShadow; }
  void SetWordWrap(int pChars) { WordWrapChars = pChars; }

  virtual void Set(TavObject* pParent, const std::string& pFont, const std::string& pText,
                   const std::string& pAlignmentX, const std::string& pAlignmentY, int pMaxCharacters);
  void SetText(const std::string& pText);
  const std::string& GetText() const { return sText; }
  int NumLines() const;
  float TextHeight() const { return CurrScale * kLineHeight * static_cast<float>(NumLines()); }
  // The width of the whole text in game pixels at its current scale (0 before it has a font).
  float TextWidth() const {
    const float h = CurrHeight();
    return h > 0 ? CurrWidth() / h * TextHeight() : 0.0f;
  }

  void SetScale(float pScale) override;
  void SetFontForScale(float pScale);
  void SetScaleX(float pScaleX) override;
  void SetScaleY(float pScaleY) override;
  void SetAlpha(float pAlpha) override;
  void SetColor(float pR, float pG, float pB) override;
  void SetVisible(bool pVisible, bool pUpdateChildren) override;
  void SetVisibleFromParent(bool pVisible) override;
  void SetMaxCharacters(int pNumCharacters);
  void SetAlignment(platform::TextMesh* pTextObject, const std::string& pAlignmentX,
                    const std::string& pAlignmentY);
  void SetLineSpacing(float pLineSpacing);

  // The text's own measurements in the main mesh's local units. They deliberately do not
  // answer the node-level size queries: asked through TavObject, a text reports 0 (with the
  // base class's warning), so RealX and RealY of a text are its position.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  virtual float CurrWidth() const;
  virtual float CurrHeight() const;
#pragma GCC diagnostic pop

  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  void Destroy() override;
  const char* ClassName() const override { return "TavText"; }

  // Read-only views of the private state, for the tree dump and tests.
  const std::string& ShownText() const { return sTextFixed; }
  const std::string& AlignmentX() const { return sAlignmentX; }
  const std::string& AlignmentY() const { return sAlignmentY; }
  float LineSpacing() const { return fLineSpacing; }
  float ShadowOffset() const { return fShadowOffset; }
  const std::string& CurrentFont() const { return sCurrFont; }
  bool HaveFont() const { return bHaveFont; }
  platform::SceneObject* TextObject() const { return textObject_.Get(); }
  platform::SceneObject* ShadowObject() const { return shadowObject_.Get(); }

 private:
  platform::TextMesh* MakeMesh(const std::string& pObjectName, const platform::Vec3& pPosition,
                               platform::ObjectRef& pRef);
  void Rebuild();

  std::string sTextFixed;
  std::string sFont;
  std::string sAlignmentX, sAlignmentY;
  bool bDropShadow = false;
  float fLineSpacing = 0;
  float iR = 0, iG = 0, iB = 0;
  float fShadowOffset = 0;
  std::string sCurrFont;
  bool bHaveFont = false;
  float fScaleFactor = 1;
  platform::ObjectRef textObject_, shadowObject_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/TavText.h"

#include <cmath>

#include "framework/global.h"
#include "platform/SceneObject.h"

namespace facts {
// The built-in state table, compiled into the game.
extern const unsigned char kEmbeddedStatesTableBytes[];
extern const std::size_t kEmbeddedStatesTableSize;
}  // namespace facts

namespace {
// A text mesh's scene object is scaled by 10 / (screen height / 1024), and the screen has
// 30 × (screen height / 1024) game pixels per scene unit: one mesh unit spans 300 game
// pixels at node scale 1 on every screen, and that is where the font is pixel-perfect.
constexpr float kMeshObjectScale = 10.0f;
// 10 × 30 gives the 300 pixels per mesh unit for which SetFontForScale asks MakePixelPerfect.
// Change either factor and the two must still agree with MeshScale and global::PixelsToUnits.
constexpr float kMeshPixelsPerUnit = kMeshObjectScale * 30.0f;
constexpr float kShadowPixels = 3.0f;
constexpr float kShadowDepth = 0.4f;
constexpr float kShadowAlpha = 0.5f;

// On a screen 2048 pixels high the screen scale is 2, so this gives 5; at 60 pixels per scene unit
// that is again 300 pixels.
float MeshScale() { return kMeshObjectScale / global::ScreenScale(); }

// Every name, capital and fact of the state table must be in the glyph atlas from the start.
void RequireStateTableCharacters() {
  // PrefetchFonts and SetFontForScale both call this before they ask for a font, so whichever runs
  // first registers the characters and later calls cost nothing.
  static bool done = false;
  if (done) return;
  done = true;
  // The table is raw bytes, so its length is passed along and no terminating zero is needed.
  platform::Font::RequireCharacters(std::string_view(reinterpret_cast<const char*>(facts::kEmbeddedStatesTableBytes),
                                                     facts::kEmbeddedStatesTableSize));
}
}  // namespace

// Position and scale are local to the owner's object, if there is one. The caller gets the mesh as
// a plain pointer and the object through pRef, which the scale setters and Destroy use later.
platform::TextMesh* TavText::MakeMesh(const std::string& pObjectName, const platform::Vec3& pPosition,
                                      platform::ObjectRef& pRef) {
  platform::SceneObject* so = platform::Engine::Get().CreateObject(pObjectName);
  pRef = platform::ObjectRef(so);
  if (Owner()) so->SetParent(Owner(), false);
  so->SetLocalPosition(pPosition);
  so->SetLocalScale({MeshScale(), MeshScale(), 1});
  auto* mesh = so->AddComponent<platform::TextMesh>();
  mesh->SetEnabled(CurrVisible && VisibleFromParent);
  return mesh;
}

// DropShadow and SetWordWrap must be called before this: the shadow mesh is made only here, and
// SetText wraps with the limit it finds. The meshes have no font until SetScale is called.
void TavText::Set(TavObject* pParent, const std::string& pFont, const std::string& pText,
                  const std::string& pAlignmentX, const std::string& pAlignmentY, int pMaxCharacters) {
  Parent = pParent;
  sText = pText;
  sFont = pFont;
  TargetDelegate = this;
  fLineSpacing = 0;
  // Dividing by pixels per unit keeps the shadow 3 pixels away at node scale 1: 0.1 units on a
  // screen 1024 pixels high, 0.05 on one of 2048.
  fShadowOffset = kShadowPixels / global::PixelsToUnits();
  // Forgetting the font makes the next SetScale give it to the new meshes; with the old name kept,
  // SetFontForScale would return early.
  bHaveFont = false;
  sCurrFont = "";

  lblText = MakeMesh("TavText: " + pText, {0, 0, 0}, textObject_);
  if (bDropShadow) {
    lblTextShadow = MakeMesh("TavText Shadow: " + pText, {fShadowOffset, -fShadowOffset, kShadowDepth}, shadowObject_);
    lblTextShadow->SetColor({0, 0, 0, 1});
  }
  SetMaxCharacters(pMaxCharacters);
  SetAlignment(lblText, pAlignmentX, pAlignmentY);
  if (bDropShadow) SetAlignment(lblTextShadow, pAlignmentX, pAlignmentY);
  if (!pText.empty()) SetText(pText);
  SetZ(0);
}

void TavText::Rebuild() {
  // Before the font is there, the setters only store their values in the meshes; SetFontForScale
  // then commits them all at once.
  if (!bHaveFont) return;
  if (lblText) lblText->Commit();
  if (lblTextShadow) lblTextShadow->Commit();
}

void TavText::SetText(const std::string& pText) {
  sText = pText;
  // sText keeps the caller's text and sTextFixed the wrapped one, which is shown, measured and
  // counted. A later SetWordWrap has no effect until SetText runs again.
  sTextFixed = WordWrapChars > 0 ? global::SplitLine(pText, WordWrapChars) : pText;
  if (lblText) lblText->SetText(sTextFixed);
  if (lblTextShadow) lblTextShadow->SetText(sTextFixed);
  Rebuild();
}

int TavText::NumLines() const { return global::ListSize(sTextFixed, "\n"); }

void TavText::SetScale(float pScale) {
  TavObject::SetScale(pScale);
  SetFontForScale(pScale);
}

void TavText::PrefetchFonts() {
  RequireStateTableCharacters();
  // These names must equal what SetFontForScale builds, font name plus "data", or the prefetched
  // fonts are not the ones it loads.
  platform::Engine::Get().GetResources().PrefetchFonts({"Impactdata", "Arialdata"});
}

void TavText::SetFontForScale(float pScale) {
  fScaleFactor = 1;
  const std::string fontName = sFont + "data";
  // The font depends on the name alone, so rescaling a text that already has its font ends here.
  if (fontName == sCurrFont) return;
  RequireStateTableCharacters();
  oFont = platform::Engine::Get().GetResources().LoadFont(fontName);
  for (platform::TextMesh* mesh : {lblText, lblTextShadow}) {
    if (!mesh) continue;
    mesh->SetFont(oFont);
    mesh->MakePixelPerfect(kMeshPixelsPerUnit);
  }
  sCurrFont = fontName;
  // This must be set before Rebuild, which does nothing without it.
  bHaveFont = true;
  Rebuild();
}

void TavText::SetScaleX(float pScaleX) {
  TavObject::SetScaleX(pScaleX);
  for (platform::SceneObject* so : {textObject_.Get(), shadowObject_.Get()}) {
    if (!so) continue;
    const platform::Vec3 s = so->LocalScale();
    // The width is worked out afresh from MeshScale, so repeated calls do not add up: on a
    // 1024-pixel screen 0.5 gives 5 each time. The height set by SetScaleY is kept.
    so->SetLocalScale({MeshScale() * pScaleX, s.y, 1});
  }
}

void TavText::SetScaleY(float pScaleY) {
  TavObject::SetScaleY(pScaleY);
  for (platform::SceneObject* so : {textObject_.Get(), shadowObject_.Get()}) {
    if (!so) continue;
    const platform::Vec3 s = so->LocalScale();
    so->SetLocalScale({s.x, MeshScale() * pScaleY, 1});
  }
}

void TavText::SetAlpha(float pAlpha) {
  CurrAlpha = pAlpha;
  if (lblText) {
    fRealAlpha = AlphaAdjust * pAlpha;
    lblText->SetColor({iR, iG, iB, fRealAlpha});
  }
  // The shadow fades with the text at half its strength: with an adjustment of 0.75 and alpha 0.5
  // the text gets 0.375 and the shadow 0.1875.
  if (lblTextShadow) lblTextShadow->SetColor({0, 0, 0, AlphaAdjust * pAlpha * kShadowAlpha});
  Rebuild();
}

void TavText::SetColor(float pR, float pG, float pB) {
  // The colour is kept because SetAlpha has to send it again with each new alpha. The shadow stays
  // black and is not touched here.
  iR = pR;
  iG = pG;
  iB = pB;
  // The adjustment stays: a text set to show at 75 % still does after a change of colour.
  fRealAlpha = AlphaAdjust * CurrAlpha;
  if (lblText) lblText->SetColor({pR, pG, pB, fRealAlpha});
  Rebuild();
}

void TavText::SetVisible(bool pVisible, bool pUpdateChildren) {
  if (pVisible == CurrVisible) return;
  TavObject::SetVisible(pVisible, true);
  if (lblText) lblText->SetEnabled(pVisible);
  if (lblTextShadow) lblTextShadow->SetEnabled(pVisible);
}

void TavText::SetVisibleFromParent(bool pVisible) {
  // The parent's state and the text's own must both allow it, so a text hidden by itself stays
  // hidden when its parent appears.
  if (lblText) lblText->SetEnabled(pVisible && CurrVisible);
  if (lblTextShadow) lblTextShadow->SetEnabled(pVisible && CurrVisible);
}

void TavText::SetMaxCharacters(int pNumCharacters) {
  if (lblText) lblText->SetMaxCharacters(pNumCharacters);
  if (lblTextShadow) lblTextShadow->SetMaxCharacters(pNumCharacters);
  Rebuild();
}

void TavText::SetAlignment(platform::TextMesh* pTextObject, const std::string& pAlignmentX,
                           const std::string& pAlignmentY) {
  if (!pTextObject) return;
  sAlignmentX = pAlignmentX.empty() ? "center" : pAlignmentX;
  sAlignmentY = pAlignmentY.empty() ? "center" : pAlignmentY;
  // Anchors count row by row from the top left, 0 to 8. The horizontal word picks a place in the
  // middle row, and the vertical one moves it a row: "right" and "top" give 5 - 3 = 2.
  int anchor;
  if (pAlignmentX == "right") anchor = 5;
  else if (pAlignmentX == "center") anchor = 4;
  else if (pAlignmentX == "left") anchor = 3;
  else return;
  if (pAlignmentY == "top") anchor -= 3;
  else if (pAlignmentY == "bottom") anchor += 3;
  else if (pAlignmentY != "center") return;
  pTextObject->SetAnchor(static_cast<platform::TextAnchor>(anchor));
}

void TavText::SetLineSpacing(float pLineSpacing) {
  fLineSpacing = pLineSpacing;
  if (lblText) lblText->SetLineSpacing(pLineSpacing);
  if (lblTextShadow) lblTextShadow->SetLineSpacing(pLineSpacing);
  Rebuild();
}

// TextWidth divides this by CurrHeight, so the mesh units cancel out. Without a mesh, before Set
// or after Destroy, both are 0.
float TavText::CurrWidth() const { return lblText ? std::fabs(lblText->Measure(sTextFixed).x) : 0.0f; }

float TavText::CurrHeight() const { return lblText ? std::fabs(lblText->Measure(sTextFixed).y) : 0.0f; }

std::string TavText::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                             const std::string& pParam3, const std::string& pParam4) {
  TavObject* p = Parent;
  // A text answers nothing itself: these two return the parent's answer, while "sound" is passed
  // up and its answer dropped.
  if (pCommand == "StateData" || pCommand == "RandomNumber")
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  if (pCommand == "sound" && p) p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}

void TavText::Destroy() {
  TavObject::Destroy();
  oFont = nullptr;
  for (platform::ObjectRef* ref : {&textObject_, &shadowObject_})
    if (platform::SceneObject* so = ref->Get()) platform::Engine::Get().Destroy(so);
  // The meshes belong to the objects just destroyed; with null pointers the setters skip them.
  lblText = nullptr;
  lblTextShadow = nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen on which the current player picks the kinds of quiz questions the stacking game
// asks: the eight categories as a column of large buttons with check boxes, at least two of
// them always checked. "Save" (shown after the first tap on a category) stores the choices,
// "Cancel" and the back key leave them as they were; all three return to the main menu.
#include <array>
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/GameScreen.h"
#include "shell/PageHeader.h"

class ChooseQuestions : public GameScreen {
 public:
  // The category labels in category order: character i of the choices text switches label i+1.
  static constexpr const char* sQuestionTypes =
      "Capitals|Abbreviations|State Shapes|Nicknames|Border States|Landmarks|Cities|Flags";
  static constexpr int kNumQuestions = 8;
  static constexpr int kMinimumThatCanBeChecked = 2;
  // The stored choices text always has this many characters; those past the categories are "X".
  static constexpr int kChoicesLength = 20;

  std::string sQuestionChoices;
  int CurrentProfile = -1;
  std::string sPlayerName;
  std::array<Ref<Button>, kNumQuestions> aryQuestions;
  std::array<Ref<TavSprite>, kNumQuestions> aryBox;
  // A category is checked while its mark is visible; nothing else records it until Save.
  std::array<Ref<TavSprite>, kNumQuestions> aryCheck;
  Ref<BackgroundImage> mcBackground;
  Ref<PageHeader> mcPageHeader;
  Ref<TavText> lblInstructions;
  Ref<Button> mcButtonCancel, mcButtonSave;
  float fButtonAreaTop = 0, fButtonAreaBottom = 0, fButtonAreaHeight = 0, fButtonSpaceY = 0, fButtonSpacing = 0,
        fButtonHeight = 0, fQuestionY = 0;

  void Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
           TavPhysics* pPhysics) override;
  void SetAlpha(float pAlpha) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "ChooseQuestions"; }

  bool IsChecked(int pCategory) const;
  int NumChecked() const;
  // The choices text Save stores: "X" or " " for each category, then "X" up to 20 characters.
  std::string ChoicesText() const;

 private:
  std::string Ask(const std::string& pCommand, const std::string& pParam1 = "");
  void BuildHeader();
  void BuildInstructions();
  void BuildButtonCancel();
  void BuildQuestionButton(int pCategory);
  TavSprite* BuildBoxSprite(const std::string& pPicture, float pX, float pHeight, float pDepth);
  void ToggleQuestion(int pCategory);
  void ShowSaveButton();
};

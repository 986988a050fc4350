// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quiz question of the stacking game: a panel that slides down from the top edge with the
// question, four answer boxes in a row beneath it (with the states' names under them unless
// the shapes are the question), a flag for flag questions, markers that blink over the box
// the player taps, and a speech bubble that shows what the right state says. It takes one tap
// per question and reports it to its parent with "QuestionAnswered"; the parent (the stack
// game) then hides boxes, centres the right one, shows and hides the answer and hides the
// question. The state shapes standing in the boxes, the sounds and the score belong to the
// parent.
#include <array>
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class QuestionBox : public TavObject {
 public:
  static constexpr int kBoxes = 4;

  Ref<TavSprite> mcQuestionBox;
  std::array<Ref<TavSprite>, kBoxes> mcChoiceBox;        // boxes 1..4 at [0..3]
  std::array<Ref<TavSprite>, kBoxes> mcChoiceBoxShadow;  // their ground shadows
  Ref<TavSprite> mcChoiceBoxCorrect;
  Ref<TavSprite> mcChoiceBoxIncorrect;
  Ref<TavSprite> mcAnswerBox;
  Ref<TavSprite> mcFlag;  // only while a flag question is up
  Ref<TavSprite> mcButtonSpeak;  // the small speaker on the panel: reads the question again
  Ref<TavText> lblQuestion;
  Ref<TavText> lblAnswer;
  std::array<Ref<TavText>, kBoxes> lblState;  // the names under the boxes

  float QuestionBoxHeight = 0;
  int StateBackWidth = 0, StateBackHeight = 0;
  bool bShowCaptions = true;
  int iAnswer = 0;
  std::array<int, kBoxes> aryChoices{};
  int MovingBox = 1;
  float tQuestion = 0;
  bool AnswerChosen = false;
  int HighestChoiceShown = 0;
  int AnswerLength = 0;
  bool bProcessBoxMove = false;
  bool bProcessAnswerMove = false;
  float fShadowScale = 1;
  float fFlagX = 0, fFlagY = 0;
  int iQuestionType = 0;  // the type of the question shown (10: a flag question)
  int iMarkedBox = 0;  // the box the incorrect marker stays on until it leaves (0: none)
  int iQuestionWrap = 38;  // the question's wrap width in characters, fewer on a narrowed panel

  using TavObject::Set;
  void Set(TavObject* pParent);
  void ShowQuestion(const std::string& pQuestionData, float pTime);
  void HideBox(int pBox, int pDirection);
  void MoveBoxToCenter(int pBox);
  void ShowAnswer(float pX, float pY);
  void HideAnswer();
  void HideQuestion();
  // Reads the question aloud again, then the names of the boxes that are in.
  void ReadAgain();
  // Whether the point is on the speaker button of the panel.
  bool OnSpeaker(float pX, float pY) const;
  // The boxes that take a tap now, then the speaker.
  void AddFocusTargets(std::vector<FocusTarget>& pTargets) override;

  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  using TavObject::Command;
  void Update() override;
  const char* ClassName() const override { return "QuestionBox"; }

  // The answer box (1..4) whose rectangle holds the point strictly inside, 0 for none.
  static int BoxAt(float pX, float pY);
  // Where box n (1..4) rests: its slot, x cut to a whole number.
  static float SlotX(int pBox);
  // How wide the box pictures are drawn: the answer box width, less on a screen so slim that
  // the row would not fit in the game area.
  static float BoxPictureWidth();
  // The scale of the names under the boxes: readable by a child on every screen.
  static float CaptionScale();
  // Where a state shape stands in box n (1..4) of the question shown: the centre height and
  // the tallest it may be, above the box's name when names are shown.
  struct StateRoom {
    float centreY, height;
  };
  StateRoom RoomForState(int pBox) const;

 private:
  void Say(const std::string& pText, bool pQueue);
  void PlaceSpeaker();
  std::string sQuestionText;
  std::string sAnswerSentence;
  std::array<std::string, kBoxes> aryNames;

  TavSprite* Box(int pBox) const;
  void FitBoxPicture(TavSprite* pPicture);
  TavSprite* Shadow(int pBox) const;
  TavText* Caption(int pBox) const;
  void FitCaption(TavText* pCaption, const std::string& pName);
  void StateShown(int pBox);
  void Blink(TavSprite* pMarker, const std::string& pPrefix);
  void RemoveFlag();
  void MakeFlag(const std::string& pAbbrev);
};

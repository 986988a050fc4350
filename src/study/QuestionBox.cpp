// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/QuestionBox.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"

namespace {

// Numbers written into timeline steps: plain decimals with a point.
std::string Num(float v) { return global::FloatToString(v); }

constexpr float kPanelWidth = 640;        // the question panel's width on a 1024-pixel screen
constexpr int kWrapChars = 38;            // question and answer wrap width on a full-width panel
constexpr float kAnswerWidth = 550;       // the answer bubble's width
constexpr float kAnswerTextDrop = 131.5f;  // the bubble's text centre below its top edge, at 1x
constexpr float kFlagHeight = 400;
constexpr float kFlagMaxWidth = 630;
constexpr float kFlagMaxShare = 0.9f;      // and never wider than this share of the game area
constexpr float kFullBoxWidth = 168.3f;    // an answer box at full size, on a 1024-pixel screen
constexpr float kBubbleEdge = 8;           // the bubble keeps this far from the game area's sides
constexpr float kRowEdge = 2;              // a narrowed row of boxes keeps this far from the sides
constexpr float kAnswerScale = 0.4f;       // the answer's text scale on a 1024-pixel screen
constexpr int kAnswerWrapChars = 32;       // and its wrap width in characters
constexpr float kPanelTopGap = 2;          // the resting panel's top border keeps this far under the edge
constexpr float kCaptionRoom = 0.94f;      // a name may take this share of its box's width
constexpr float kStateShare = 0.76f;       // a state shape is at most this share of its box's height
constexpr float kStateTopMargin = 0.06f;   // and keeps this share of it clear under the box's top
constexpr int kBoxSection[4] = {0, 0, 174, 188};  // one box of the box pictures
constexpr float kSpeakerSize = 56;          // the speaker button on the panel, at 1x
constexpr float kSpeakerInsetX = 0.5f;      // its right edge from the panel's centre, share of the width
constexpr float kSpeakerInsetY = 0.5f;      // its centre below the panel's centre, share of the height

// A sprite part of the question box: picture, layer, resolution factor, hidden; its timeline
// reports to the question box.
TavSprite* Part(QuestionBox* pOwner, const std::string& pObjectName, const std::string& pPicture, float pZ,
                bool pSection) {
  TavSprite* s = NewObject<TavSprite>(pObjectName);
  if (pSection)
    s->Set(pPicture + global::ResPostfix(true, true), kBoxSection[0], kBoxSection[1], kBoxSection[2], kBoxSection[3]);
  else
    s->Set(pPicture + global::ResPostfix(true, true));
  pOwner->AddChild(s, pZ, true);
  s->ScaleFactor = global::ResScaleFactor(true, true);
  s->SetScale(1);
  s->TargetDelegate = pOwner;
  s->SetVisible(false, true);
  return s;
}

// A black Arial text part, hidden until it is needed.
TavText* Label(QuestionBox* pOwner, const std::string& pObjectName, const std::string& pAlignY, float pZ,
               int pMaxChars, int pWrap, float pScale) {
  TavText* t = NewObject<TavText>(pObjectName);
  t->SetWordWrap(pWrap);
  t->Set(pOwner, "Arial", "", "center", pAlignY, pMaxChars);
  pOwner->AddChild(t, pZ, true);
  t->SetScale(pScale);
  t->SetColor(0, 0, 0);
  t->SetVisible(false, true);
  return t;
}

}  // namespace

TavSprite* QuestionBox::Box(int pBox) const {
  return pBox >= 1 && pBox <= kBoxes ? mcChoiceBox[static_cast<std::size_t>(pBox - 1)].Get() : nullptr;
}
TavSprite* QuestionBox::Shadow(int pBox) const {
  return pBox >= 1 && pBox <= kBoxes ? mcChoiceBoxShadow[static_cast<std::size_t>(pBox - 1)].Get() : nullptr;
}
TavText* QuestionBox::Caption(int pBox) const {
  return pBox >= 1 && pBox <= kBoxes ? lblState[static_cast<std::size_t>(pBox - 1)].Get() : nullptr;
}

float QuestionBox::SlotX(int pBox) { return std::trunc(global::StateBoxX(pBox)); }

float QuestionBox::BoxPictureWidth() {
  const float span = global::StateBoxX(kBoxes) - global::StateBoxX(1);
  return std::min(global::ChoiceBoxWidth(), global::GameWidth() - span - 2 * global::Conv(kRowEdge));
}

float QuestionBox::CaptionScale() { return std::max(0.22f * global::ScreenScale(), global::ReadableTextScale()); }

// A name too wide for its box goes onto two lines at the blank nearest its middle; a single
// word still too wide (on a slim phone) shrinks to the box.
void QuestionBox::FitCaption(TavText* pCaption, const std::string& pName) {
  const float room = BoxPictureWidth() * kCaptionRoom;
  pCaption->SetScale(CaptionScale());
  pCaption->SetText(pName);
  if (pCaption->TextWidth() <= room) return;
  std::size_t best = std::string::npos;
  for (std::size_t i = pName.find(' '); i != std::string::npos; i = pName.find(' ', i + 1))
    if (best == std::string::npos ||
        std::abs(static_cast<float>(i) - pName.size() * 0.5f) < std::abs(static_cast<float>(best) - pName.size() * 0.5f))
      best = i;
  if (best != std::string::npos) pCaption->SetText(pName.substr(0, best) + "\n" + pName.substr(best + 1));
  const float width = pCaption->TextWidth();
  if (width > room) pCaption->SetScale(pCaption->CurrScale * room / width);
}

QuestionBox::StateRoom QuestionBox::RoomForState(int pBox) const {
  const float y = global::StateBoxY(), h = global::ChoiceBoxHeight();
  TavText* caption = Caption(pBox);
  if (!bShowCaptions || !caption) return {y, h * kStateShare};
  // From just above the name to just under the box's top edge.
  const float top = y + h * 0.5f - h * kStateTopMargin;
  const float bottom = caption->CurrY + caption->TextHeight() + 2 * global::ScreenScale();
  const float height = std::min(h * kStateShare, top - bottom);
  return {(top + bottom) * 0.5f, height};
}

int QuestionBox::BoxAt(float pX, float pY) {
  int hit = 0;
  for (int n = 1; n <= kBoxes; ++n)
    if (global::TapInBox(pX, pY, global::StateBoxX(n), global::StateBoxY(), global::ChoiceBoxWidth(),
                         global::ChoiceBoxHeight()))
      hit = n;
  return hit;
}

// ---------------------------------------------------------------- building

// On a slim phone the four boxes at full width would overlap and run off both sides: they
// keep their height and lose only as much width as the row needs to fit.
void QuestionBox::FitBoxPicture(TavSprite* pPicture) {
  pPicture->SetWidth(global::ChoiceBoxWidth(), true);
  const float width = BoxPictureWidth();
  if (width < global::ChoiceBoxWidth()) pPicture->SetWidth(width, false);
}

void QuestionBox::Set(TavObject* pParent) {
  Parent = pParent;
  TargetDelegate = this;
  const float s = global::ScreenScale();
  const float boxWidth = global::ChoiceBoxWidth();

  // The panel keeps its aspect unless the game area is too narrow for it; then only its width
  // shrinks, and the question wraps earlier so that it still fits.
  TavSprite* panel = Part(this, "QuestionBox: mcQuestionBox", "QuestionBox", 1, false);
  panel->SetWidth(kPanelWidth * s, true);
  iQuestionWrap = kWrapChars;
  const float widest = global::GameWidth() + 2 * s;
  if (panel->CurrWidth() > widest) {
    panel->SetWidth(widest, false);
    iQuestionWrap = static_cast<int>(kWrapChars * widest / (kPanelWidth * s)) + 1;
  }
  QuestionBoxHeight = panel->CurrHeight();
  mcQuestionBox = panel;

  TavSprite* speaker = Part(this, "QuestionBox: mcButtonSpeak", "ButtonSpeaker", 4, false);
  speaker->SetWidth(kSpeakerSize * s, true);
  mcButtonSpeak = speaker;

  StateBackWidth = static_cast<int>(boxWidth);
  StateBackHeight = static_cast<int>(global::ChoiceBoxHeight());
  for (int n = 1; n <= kBoxes; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    TavSprite* box = Part(this, "QuestionBox: mcChoiceBox" + std::to_string(n), "ChoiceBox", 1, true);
    FitBoxPicture(box);
    mcChoiceBox[i] = box;

    TavSprite* shadow = Part(this, "QuestionBox: mcChoiceBoxShadow" + std::to_string(n), "ChoiceBoxShadow", 1.5f, false);
    if (shadow->FullWidth() > 0) fShadowScale = BoxPictureWidth() * 0.94f / shadow->FullWidth();
    shadow->SetScale(fShadowScale);
    mcChoiceBoxShadow[i] = shadow;
  }

  TavSprite* correct = Part(this, "QuestionBox: mcChoiceBoxCorrect", "ChoiceBoxCorrect", 2, true);
  FitBoxPicture(correct);
  mcChoiceBoxCorrect = correct;
  TavSprite* incorrect = Part(this, "QuestionBox: mcChoiceBoxIncorrect", "ChoiceBoxIncorrect", 2, true);
  FitBoxPicture(incorrect);
  mcChoiceBoxIncorrect = incorrect;

  // The bubble hangs from the tip of its tail: 53 % across its top edge.
  TavSprite* bubble = NewObject<TavSprite>("QuestionBox: mcAnswerBox");
  bubble->SetOffset(0.53f, 1);
  bubble->Set("AnswerBox" + global::ResPostfix(true, true));
  AddChild(bubble, 10, true);
  bubble->ScaleFactor = global::ResScaleFactor(true, true);
  bubble->SetWidth(std::min(kAnswerWidth * s, global::GameWidth() - 2 * kBubbleEdge * s), true);
  bubble->TargetDelegate = this;
  bubble->SetVisible(false, true);
  mcAnswerBox = bubble;

  lblQuestion = Label(this, "QuestionBox: lblQuestion", "center", 3, 100, iQuestionWrap, 0.39f * s);
  // The answer fills its bubble in letters a child reads easily.
  lblAnswer = Label(this, "QuestionBox: lblAnswer", "center", 11, 100, kAnswerWrapChars, kAnswerScale * s);
  for (int n = 1; n <= kBoxes; ++n)
    lblState[static_cast<std::size_t>(n - 1)] =
        Label(this, "QuestionBox: lblState" + std::to_string(n), "bottom", 2, 15, -1, CaptionScale());

  aryChoices.fill(0);
  AnswerChosen = false;
  HighestChoiceShown = 0;
  AnswerLength = 0;
  bProcessBoxMove = false;
  bProcessAnswerMove = false;
}

// ---------------------------------------------------------------- one question

void QuestionBox::ShowQuestion(const std::string& pQuestionData, float pTime) {
  // The boxes take taps one after another, from left to right.
  HighestChoiceShown = 0;
  AddTarget("PlayerCanSelectState-1,1,linear", true);
  AddTarget("PlayerCanSelectState-2,.2,linear", false);
  AddTarget("PlayerCanSelectState-3,.2,linear", false);
  AddTarget("PlayerCanSelectState-4,.2,linear", false);
  TavText* question = lblQuestion;
  if (question) question->SetVisible(false, true);
  if (TavSprite* marker = mcChoiceBoxIncorrect) {
    marker->ClearTarget();
    marker->SetVisible(false, true);
  }
  iMarkedBox = 0;

  const std::string questionText = global::GetFromList(pQuestionData, 1, "|");
  const std::string choices = global::GetFromList(pQuestionData, 2, "|");
  iAnswer = global::ParseInt(global::GetFromList(pQuestionData, 3, "|"));
  bShowCaptions = global::GetFromList(pQuestionData, 4, "|") != "NO";
  const std::string sentence = global::GetFromList(pQuestionData, 5, "|");
  iQuestionType = global::ParseInt(global::GetFromList(pQuestionData, 6, "|"));
  const std::string abbrev = global::GetFromList(pQuestionData, 7, "|");
  sQuestionText = questionText;
  sAnswerSentence = sentence;
  std::array<std::string, kBoxes>& names = aryNames;
  TavObject* parent = Parent;
  for (int n = 1; n <= kBoxes; ++n) {
    const int id = global::ParseInt(global::GetFromList(choices, n, ","));
    aryChoices[static_cast<std::size_t>(n - 1)] = id;
    names[static_cast<std::size_t>(n - 1)] = parent ? parent->Command("StateData", std::to_string(id), "name") : "";
  }

  tQuestion = pTime * 0.5f;
  const float s = global::ScreenScale();
  // The panel rests with its whole top border on the screen, just under the top edge.
  const float restY =
      global::Y(100) - QuestionBoxHeight * 0.5f - kPanelTopGap * s - 0.8f * global::SafeSpaceMarginTop();

  // The panel slides down from just above the top edge.
  if (TavSprite* panel = mcQuestionBox) {
    panel->SetXY(global::X(50), global::Y(100) + QuestionBoxHeight * 0.5f);
    panel->SetVisible(true, true);
    panel->AddTarget("ShowQuestion," + Num(tQuestion) + ",linear,,," + Num(restY), true);
  }
  if (TavSprite* speaker = mcButtonSpeak) {
    speaker->SetVisible(true, true);
    PlaceSpeaker();
  }
  if (question) {
    question->SetWordWrap(iQuestionWrap);
    question->SetText(questionText);
    question->SetXY(global::X(50), restY);
    question->SetScale(0.39f * s);
  }
  if (TavText* answer = lblAnswer) answer->SetText(sentence);
  AnswerLength = static_cast<int>(sentence.size());

  // The boxes wait outside the screen, then slide in together from both sides.
  const float y = global::StateBoxY();
  for (int n = 1; n <= kBoxes; ++n) {
    const float slotX = SlotX(n);
    if (TavSprite* box = Box(n)) {
      box->SetXY(n <= 2 ? global::X(0) - static_cast<float>(StateBackWidth)
                        : global::X(100) + static_cast<float>(StateBackWidth),
                 y);
      box->SetVisible(true, true);
      box->AddTarget("Pause," + Num(tQuestion) + ",linear", true);
      box->AddTarget("ShowState" + std::to_string(n) + "," + Num(tQuestion) + ",linear,," + Num(slotX) + "," + Num(y),
                     false);
    }
    if (TavText* caption = Caption(n)) {
      // A caption left over from the last question stays hidden until its box is in.
      caption->SetVisible(false, true);
      if (bShowCaptions) {
        caption->SetXY(slotX, y + static_cast<float>(StateBackHeight) / -2.1f + 6 * s);
        FitCaption(caption, names[static_cast<std::size_t>(n - 1)]);
      }
    }
    if (TavSprite* shadow = Shadow(n)) shadow->SetVisible(false, true);
  }

  RemoveFlag();
  if (iQuestionType == 10) MakeFlag(abbrev);
  AnswerChosen = false;
}

void QuestionBox::RemoveFlag() {
  if (TavSprite* flag = mcFlag) RemoveChild(flag, true);
  mcFlag = nullptr;
}

void QuestionBox::MakeFlag(const std::string& pAbbrev) {
  const float s = global::ScreenScale();
  TavSprite* flag = NewObject<TavSprite>("QuestionBox: Flag");
  flag->Set(global::FlagFileName(pAbbrev, true) + global::ResPostfix(false, true));
  AddChild(flag, 92, true);
  flag->ScaleFactor = global::ResScaleFactor(false, true);
  flag->SetHeight(kFlagHeight * s, true);
  // A wide flag is held to the panel's width, and on a narrow phone to the game area.
  const float widest = std::min(kFlagMaxWidth * s, kFlagMaxShare * global::GameWidth());
  if (flag->CurrWidth() > widest) flag->SetWidth(widest, true);
  flag->TargetDelegate = this;
  // It rests just below the row of boxes and waits outside the left edge until the question
  // is up.
  fFlagX = global::X(50);
  TavSprite* box4 = Box(4);
  const float boxY = box4 ? box4->CurrY : global::StateBoxY();
  const float boxHeight = box4 ? box4->CurrHeight() : global::ChoiceBoxHeight();
  fFlagY = boxY - boxHeight * 0.5f - flag->CurrHeight() * 0.5f + 6 * s;
  flag->SetXY(-0.6f * flag->CurrWidth(), fFlagY);
  mcFlag = flag;
}

// ---------------------------------------------------------------- answering

void QuestionBox::Say(const std::string& pText, bool pQueue) {
  if (TavObject* parent = Parent) parent->Command("sound", "Speak", pText, pQueue ? "Queue" : "", "");
}

void QuestionBox::ReadAgain() {
  Say(sQuestionText, false);
  if (!bShowCaptions) return;
  for (int n = 1; n <= HighestChoiceShown && n <= kBoxes; ++n) Say(aryNames[static_cast<std::size_t>(n - 1)], true);
}

bool QuestionBox::OnSpeaker(float pX, float pY) const {
  TavSprite* speaker = mcButtonSpeak;
  if (!speaker || !speaker->CurrVisible) return false;
  // A finger-sized target around the small picture.
  const float r = std::max(speaker->CurrWidth(), 44 * global::ScreenScale()) * 0.65f;
  return std::fabs(pX - speaker->CurrX) < r && std::fabs(pY - speaker->CurrY) < r;
}

void QuestionBox::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  if (!AnswerChosen)
    for (int n = 1; n <= HighestChoiceShown && n <= kBoxes; ++n)
      pTargets.push_back({global::StateBoxX(n), global::StateBoxY(), global::ChoiceBoxWidth(), global::ChoiceBoxHeight(),
                          "Answer " + std::to_string(n)});
  if (TavSprite* speaker = mcButtonSpeak; speaker && speaker->CurrVisible)
    pTargets.push_back({speaker->CurrX, speaker->CurrY, speaker->CurrWidth(), speaker->CurrHeight(), "Read Aloud"});
}

void QuestionBox::PlaceSpeaker() {
  TavSprite* speaker = mcButtonSpeak;
  TavSprite* panel = mcQuestionBox;
  if (!speaker || !panel) return;
  // A badge on the panel's lower right corner, half over its rim, clear of the question's lines.
  speaker->SetXY(panel->CurrX + panel->CurrWidth() * kSpeakerInsetX - speaker->CurrWidth() * 0.6f,
                 panel->CurrY - QuestionBoxHeight * kSpeakerInsetY + speaker->CurrHeight() * 0.38f);
}

std::string QuestionBox::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  TavObject::TouchEvent(pTouchID, pType, pX, pY);
  if (pType == 1 && OnSpeaker(pX, pY)) {
    if (TavObject* parent = Parent) parent->Command("sound", "SoftClick", ".28", "", "");
    ReadAgain();
    return "";
  }
  if (pType != 1 || AnswerChosen) return "";
  const int tapped = BoxAt(pX, pY);
  if (tapped == 0 || tapped > HighestChoiceShown) return "";
  AnswerChosen = true;
  Say("", false);  // the choice cuts the reading of the question
  int right = 0;
  for (int n = 1; n <= kBoxes; ++n)
    if (aryChoices[static_cast<std::size_t>(n - 1)] == iAnswer) right = n;

  const bool correct = tapped == right;
  TavSprite* marker = correct ? mcChoiceBoxCorrect.Get() : mcChoiceBoxIncorrect.Get();
  if (marker) {
    TavSprite* box = Box(tapped);
    marker->SetXY(box ? box->CurrX : global::StateBoxX(tapped), box ? box->CurrY : global::StateBoxY());
    marker->SetAlpha(1);
    marker->SetVisible(true, true);
    Blink(marker, correct ? "CorrectChoice" : "IncorrectChoice");
    if (!correct) iMarkedBox = tapped;
  }
  if (TavObject* parent = Parent)
    parent->Command("QuestionAnswered", correct ? "YES" : "NO", std::to_string(tapped), std::to_string(right),
                    std::to_string(iAnswer));
  return "";
}

// Two blinks in 0.75 s; the marker hides itself when the last step ends.
void QuestionBox::Blink(TavSprite* pMarker, const std::string& pPrefix) {
  const std::string pause = pPrefix + "Pause,.1,linear";
  const std::string off = pPrefix + "Off,.05,linear,,,,,,,0";
  const std::string on = pPrefix + "On,.05,linear,,,,,,,1";
  pMarker->ClearTarget();
  for (const std::string& step : {pause, off, pause, on, pause, off, pause, on, pause})
    pMarker->AddTarget(step, false);
  // The correct marker fades out; the incorrect one stays on the picked box until the box
  // leaves, so that the child sees which box was wrong.
  pMarker->AddTarget(pPrefix + "End,.05,linear,,,,,,," + std::string(pMarker == mcChoiceBoxIncorrect.Get() ? "1" : "0"),
                     false);
}

// ---------------------------------------------------------------- what the parent drives

void QuestionBox::HideBox(int pBox, int pDirection) {
  TavSprite* box = Box(pBox);
  if (!box) return;
  const float x = std::trunc(pDirection == -1 ? global::X(-50) : global::X(150));
  box->AddTarget("HideBox,.6,linear,," + Num(x), true);
  if (TavSprite* shadow = Shadow(pBox))
    shadow->AddTarget("ShadowUp,.25,linear,,,," + Num(0.4f * fShadowScale) + ",,,0", true);
  if (TavText* caption = Caption(pBox)) caption->SetVisible(false, true);
  // The incorrect marker leaves with the box it marks.
  if (TavSprite* marker = mcChoiceBoxIncorrect; marker && iMarkedBox == pBox && marker->CurrVisible) {
    marker->AddTarget("IncorrectChoiceAway,.6,linear,," + Num(x), true);
    iMarkedBox = 0;
  }
}

void QuestionBox::MoveBoxToCenter(int pBox) {
  TavSprite* box = Box(pBox);
  if (!box) return;
  box->AddTarget("MoveBoxToCenter,.5,linear,," + Num(global::X(50)), true);
  if (TavSprite* shadow = Shadow(pBox))
    shadow->AddTarget("MoveBoxShadowToCenter,.5,linear,," + Num(global::X(50)), true);
  // The name moves with the same step, so that it does not trail its box by a frame; the
  // per-frame follow keeps it with a box that was not where its name was.
  if (TavText* caption = Caption(pBox); caption && std::fabs(caption->CurrX - box->CurrX) < 0.5f)
    caption->AddTarget("MoveBoxToCenter,.5,linear,," + Num(global::X(50)), true);
  MovingBox = pBox;
  bProcessBoxMove = true;
}

void QuestionBox::ShowAnswer(float pX, float pY) {
  TavSprite* bubble = mcAnswerBox;
  TavText* answer = lblAnswer;
  if (!bubble || !answer) return;
  float offset = -kAnswerTextDrop * bubble->CurrScaleX;
  // Three lines or more sit a little lower and closer together to stay inside the bubble.
  if (answer->NumLines() >= 3) {
    answer->SetLineSpacing(-0.07f);
    offset -= global::Conv(2.5f);
  } else {
    answer->SetLineSpacing(0);
  }
  // The tail goes on the given point, unless the bubble would then leave the game area: it
  // slides back inside and its tail still points at the speaker.
  float x = pX;
  const float width = bubble->CurrWidth();
  const float overLeft = 0 - (x - bubble->OffsetX * width);
  const float overRight = x + (1 - bubble->OffsetX) * width - global::GameWidth();
  if (overLeft > 0) x += overLeft;
  else if (overRight > 0) x -= overRight;
  bubble->SetXY(x, pY);
  answer->SetXY(bubble->CurrX - 0.03f * bubble->CurrWidth(), bubble->CurrY + offset);
  bubble->SetAlpha(0);
  answer->SetAlpha(0);
  bubble->SetVisible(true, true);
  answer->SetVisible(true, true);
  bubble->AddTarget("ShowAnswer,1,easein,,,,,,,1", true);
  Say(sAnswerSentence, false);
  // The sentence fades in with the same step, so that it does not trail its bubble by a frame.
  answer->AddTarget("ShowAnswer,1,easein,,,,,,,1", true);
  bProcessAnswerMove = true;
  if (TavSprite* flag = mcFlag) {
    const float y = bubble->CurrY - bubble->CurrHeight() - flag->CurrHeight() * 0.5f - 40 * global::ScreenScale();
    flag->AddTarget("FlagMoveDown,.5,easein,,," + Num(y), true);
  }
}

void QuestionBox::HideAnswer() {
  if (TavSprite* bubble = mcAnswerBox) bubble->AddTarget("HideAnswer,.6,easein,,,,,,,0", true);
  if (TavText* answer = lblAnswer) answer->AddTarget("HideAnswer,.6,easein,,,,,,,0", true);
  bProcessAnswerMove = false;
}

void QuestionBox::HideQuestion() {
  if (TavSprite* flag = mcFlag) flag->AddTarget("FlagHide,.4,easeout,," + Num(-0.55f * flag->CurrWidth()), true);
  if (TavText* question = lblQuestion) question->SetVisible(false, true);
  if (TavSprite* speaker = mcButtonSpeak) speaker->SetVisible(false, true);
  if (TavSprite* panel = mcQuestionBox)
    panel->AddTarget("HideQuestion," + Num(tQuestion) + ",linear,,," +
                         Num(global::Y(100) + QuestionBoxHeight * 0.5f + 10),
                     true);
}

// ---------------------------------------------------------------- timeline reports

void QuestionBox::StateShown(int pBox) {
  const float s = global::ScreenScale();
  TavText* caption = Caption(pBox);
  TavSprite* shadow = Shadow(pBox);
  if (bShowCaptions && caption) caption->SetVisible(true, true);
  if (!shadow) return;
  // The shadow sits under the state's feet: higher when a caption takes the box's lower band.
  // Boxes narrowed for a slim screen take their shadows up with them, so that they stay in.
  const float boxShare = std::min(1.0f, global::ChoiceBoxWidth() / (kFullBoxWidth * s));
  shadow->SetXY(global::StateBoxX(pBox) + 1, global::StateBoxY() - (bShowCaptions ? 52 : 73) * s * boxShare);
  shadow->SetAlpha(0);
  shadow->SetScaleX(0.4f);
  shadow->SetVisible(true, true);
  const std::string grow = "ShadowUp,.25,linear,,,," + Num(fShadowScale) + ",,,1";
  if (pBox == 1) {
    shadow->AddTarget(grow, true);
  } else {
    shadow->AddTarget(pBox == 2 ? "ShadowPause,.2,linear" : "ShadowPause,.4,linear", true);
    shadow->AddTarget(grow, false);
  }
}

std::string QuestionBox::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                 const std::string& pParam3, const std::string& pParam4) {
  TavObject* parent = Parent;
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber")
    return parent ? parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  if (pCommand != "TargetCompleted") return TavObject::Command(pCommand, pParam1, pParam2, pParam3, pParam4);

  const std::string& name = pParam1;
  if (name == "ShowQuestion") {
    if (TavText* question = lblQuestion) question->SetVisible(true, true);
    Say(sQuestionText, false);
    if (TavSprite* flag = mcFlag) flag->AddTarget("FlagHide,1,easein,," + Num(fFlagX), true);
  } else if (name.size() == 10 && name.rfind("ShowState", 0) == 0) {
    StateShown(name[9] - '0');
  } else if (name.rfind("PlayerCanSelectState-", 0) == 0) {
    HighestChoiceShown = global::ParseInt(name.substr(21));
    // Each name is read as its box takes taps, after the question and the names before it.
    // Shape questions show no names: reading them would give the answer away.
    if (bShowCaptions && !AnswerChosen && HighestChoiceShown >= 1 && HighestChoiceShown <= kBoxes)
      Say(aryNames[static_cast<std::size_t>(HighestChoiceShown - 1)], true);
  } else if (name == "MoveBoxToCenter") {
    bProcessBoxMove = false;
    // The caption lands with its box (its frame step may have run before the box's last one).
    TavSprite* box = Box(MovingBox);
    if (TavText* caption = Caption(MovingBox); caption && box) caption->SetXY(box->CurrX, caption->CurrY);
  } else if (name == "ShowAnswer") {
    bProcessAnswerMove = false;
    TavSprite* bubble = mcAnswerBox;
    if (TavText* answer = lblAnswer; answer && bubble) answer->SetAlpha(bubble->CurrAlpha);
  } else if (name == "HideAnswer") {
    bProcessAnswerMove = false;
    if (TavSprite* bubble = mcAnswerBox) bubble->SetVisible(false, true);
    if (TavText* answer = lblAnswer) answer->SetVisible(false, true);
  } else if (name == "CorrectChoiceEnd") {
    if (TavSprite* marker = mcChoiceBoxCorrect) marker->SetVisible(false, true);
  } else if (name == "IncorrectChoiceAway") {
    if (TavSprite* marker = mcChoiceBoxIncorrect) marker->SetVisible(false, true);
  } else if (name.find("StatePropel") != std::string::npos) {
    // The state has been thrown out of its box: its shadow shrinks and fades.
    const std::size_t dash = name.find('-');
    const int n = dash == std::string::npos ? 0 : global::ParseInt(name.substr(dash + 1));
    if (TavSprite* shadow = Shadow(n))
      shadow->AddTarget("FadeShadow,.2,linear,,,," + Num(0.25f * fShadowScale) + ",,,0", true);
  }
  return "";
}

void QuestionBox::Update() {
  TavObject::Update();
  PlaceSpeaker();  // it rides on the panel as the panel slides
  if (bProcessBoxMove) {
    TavSprite* box = Box(MovingBox);
    if (TavText* caption = Caption(MovingBox); caption && box) caption->SetXY(box->CurrX, caption->CurrY);
  }
  if (bProcessAnswerMove) {
    TavSprite* bubble = mcAnswerBox;
    if (TavText* answer = lblAnswer; answer && bubble) answer->SetAlpha(bubble->CurrAlpha);
  }
}

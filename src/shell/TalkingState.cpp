// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TalkingState.h"

#include <algorithm>

#include "framework/global.h"
#include "platform/Engine.h"

namespace {
constexpr int kFirstState = 1;
constexpr int kLastState = 50;

// The character fits a box this big (times the screen scale), beside a bubble this wide.
// Of the game area's width, character and bubble together take at most this share.
constexpr float kMaxWidthShare = 0.96f;

constexpr float kStateBoxWidth = 230.0f;
constexpr float kStateBoxHeight = 132.0f;
constexpr float kBubbleWidth = 488.0f;
constexpr float kBubbleScale = 1.1f;
constexpr float kMouthToBubble = 14.0f;    // gap between mouth and bubble
constexpr float kBubbleAboveMouth = 20.0f;  // the tail then points at the mouth
constexpr float kTextRightOfPicture = 36.0f;

// The sentence's text: Impact, black, at most four short lines in the bubble's body.
constexpr int kWrapCharacters = 26;
constexpr int kMaxCharacters = 100;
constexpr float kTextScale = 0.48f;
constexpr float kLineSpacing = -0.02f;

// The character in front of its bubble: a wide state (Tennessee) reaches past its mouth into
// the bubble and would otherwise hide half behind it. The sentence is in front of both.
constexpr float kBubbleDepth = 0;
constexpr float kStateDepth = 1;
constexpr float kTextDepth = 2.6f;

float Dt() { return platform::Engine::Get().GetTime().deltaTime; }
}  // namespace

void TalkingState::Set(TavObject* pParent, int pStateID) {
  Parent = pParent;
  sSpeech = "";
  SpeechAlpha = 1;
  SpeechDuration = kDefaultSpeechDuration;
  EnterFrameActive = false;
  fTalkTime = fFlapTime = 0;
  bMouthShut = false;
  if (pStateID < kFirstState || pStateID > kLastState)
    pStateID = static_cast<int>(global::RandomNumber(kFirstState, kLastState, true));

  ::State* state = NewObject<::State>("TalkingState: State");
  state->Set(this, pStateID, true);
  AddChild(state, kStateDepth, true);
  state->LookForward();
  mcPlayersState = state;

  TavSprite* bubble = NewObject<TavSprite>("TalkingState: SpeechBubble");
  bubble->Set("SpeechBubble" + global::ResPostfix(true, true));
  AddChild(bubble, kBubbleDepth, true);
  bubble->ScaleFactor = global::ResScaleFactor(true, true);
  mcSpeechBubble = bubble;

  TavText* text = NewObject<TavText>("TalkingState: Speech");
  text->SetWordWrap(kWrapCharacters);
  text->Set(this, "Impact", "", "center", "center", kMaxCharacters);
  AddChild(text, kTextDepth, true);
  text->SetColor(0, 0, 0);
  text->SetLineSpacing(kLineSpacing);
  lblSpeech = text;

  SpeechIndex = 1;
  fSpeechTime = -1;
  SpeechAlphaDir = 1;

  // On a screen narrower than three quarters of its height, character and bubble side by side
  // would not fit across: everything is drawn smaller there, in proportion.
  Layout(global::ScreenScale());
  const float room = kMaxWidthShare * global::GameWidth();
  if (fTotalWidth > room) Layout(fUnit * room / fTotalWidth);
}

void TalkingState::Layout(float pUnit) {
  fUnit = pUnit;
  ::State* state = mcPlayersState;
  TavSprite* bubble = mcSpeechBubble;
  TavText* text = lblSpeech;
  if (!state || !bubble || !text) return;
  fTextOffsetX = kTextRightOfPicture * pUnit;
  fTextOffsetY = 0;
  fSpacing = kMouthToBubble * pUnit;

  state->SetXY(0, 0);
  state->SetScale(state->ScaleToFitBox(kStateBoxWidth * pUnit, kStateBoxHeight * pUnit));
  if (bubble->RealWidth > 0) bubble->SetWidth(kBubbleWidth * pUnit, true);
  bubble->SetScale(kBubbleScale * pUnit);
  const float bubbleWidth = bubble->CurrWidth();
  text->SetScale(std::max(kTextScale * pUnit, global::ReadableTextScale()));

  // Character and bubble side by side, centred on the object's position.
  const float left = state->RealX() - state->CurrWidth() * 0.5f;
  const float right = state->MouthX() + bubbleWidth + fSpacing;
  fTotalWidth = right - left;
  OffsetX = -(left + right) * 0.5f;
  fCentredOffsetX = OffsetX;

  // Standing in the middle of the game area, the bubble must not pass its right edge.
  state->SetXY(OffsetX, 0);
  SpeechBubbleX = fSpacing + state->CurrX + state->MouthX() + bubbleWidth * 0.5f;
  const float excess = global::X(50) + SpeechBubbleX + bubbleWidth * 0.5f - global::X(100);
  if (excess > 0) {
    OffsetX -= excess;
    SpeechBubbleX -= excess;
    state->SetXY(state->CurrX - excess, 0);
  }

  SpeechBubbleY = state->MouthY() + kBubbleAboveMouth * pUnit;
  bubble->SetXY(SpeechBubbleX, SpeechBubbleY);
  text->SetXY(bubble->CurrX + fTextOffsetX, bubble->CurrY + fTextOffsetY);
  const float stillOver = global::X(50) + bubble->CurrX + bubbleWidth * 0.5f - global::X(100);
  if (stillOver > 0) OffsetX -= stillOver;
}

// ---------------------------------------------------------------- sentences

void TalkingState::AddSpeech(const std::string& pText) {
  // An empty sentence would only make a silent pause in the list.
  if (pText.empty() || global::ItemInList(sSpeech, pText, "|")) return;
  const bool first = sSpeech.empty();
  sSpeech = first ? pText : sSpeech + "|" + pText;
  if (first) DisplayText(pText);
  else EnterFrameActive = true;
}

void TalkingState::DisplayText(const std::string& pText) {
  if (TavText* text = lblSpeech) text->SetText(pText);
  // The voice reads each sentence as its bubble shows it.
  if (TavObject* p = Parent; p && !pText.empty()) p->Command("sound", "Speak", pText, "", "");
  SetXY(CurrX, CurrY);
  StartTalking(pText);
}

void TalkingState::ClearSpeech(float pAdvanceTime) {
  EnterFrameActive = false;
  if (TavText* text = lblSpeech) text->SetText("");
  sSpeech = "";
  fSpeechTime = pAdvanceTime;
  SpeechIndex = 1;
  SpeechAlpha = 1;
  SpeechAlphaDir = 1;
  ApplySpeechAlpha();
  StopTalking();
}

float TalkingState::BubbleX() {
  TavSprite* bubble = mcSpeechBubble;
  return (bubble ? bubble->CurrX : SpeechBubbleX) + kBubbleBodyShift * fUnit;
}

float TalkingState::BubbleY() {
  TavSprite* bubble = mcSpeechBubble;
  return bubble ? bubble->CurrY : SpeechBubbleY;
}

float TalkingState::CurrHeight() {
  TavSprite* bubble = mcSpeechBubble;
  return bubble ? bubble->CurrHeight() : 0;
}

float TalkingState::RealX() { return CurrX + OffsetX - fCentredOffsetX; }

// ---------------------------------------------------------------- per frame

void TalkingState::Update() {
  TavObject::Update();
  if (IsDestroyed()) return;
  const float dt = Dt();
  if (EnterFrameActive) CycleStep(dt);
  TalkStep(dt);
}

void TalkingState::CycleStep(float pDeltaTime) {
  fSpeechTime += pDeltaTime;
  SpeechAlpha += pDeltaTime * SpeechAlphaDir;
  if (SpeechAlpha > 1) {
    SpeechAlpha = 1;
  } else if (SpeechAlpha < 0) {
    SpeechAlpha = 0;
    ++SpeechIndex;
    if (SpeechIndex > global::ListSize(sSpeech, "|")) SpeechIndex = 1;
    DisplayText(global::GetFromList(sSpeech, SpeechIndex, "|"));
    SpeechAlphaDir = 1;
  }
  ApplySpeechAlpha();
  if (fSpeechTime > SpeechDuration) {
    SpeechAlphaDir = -1;
    fSpeechTime = 0;
  }
}

void TalkingState::ApplySpeechAlpha() {
  if (TavText* text = lblSpeech) text->SetAlpha(CurrAlpha * SpeechAlpha);
}

void TalkingState::SetAlphaFromParent(float pAlpha) {
  TavObject::SetAlphaFromParent(pAlpha);
  // A fading parent passes its alpha down to the text too; the fade of the sentence stays on it.
  if (EnterFrameActive) ApplySpeechAlpha();
}

// ---------------------------------------------------------------- the mouth

void TalkingState::StartTalking(const std::string& pText) {
  const float length = static_cast<float>(pText.size()) * kTalkSecondsPerCharacter;
  // A cycle ends with a second of fading out; the mouth is still by then.
  fTalkTime = std::min(length, std::max(SpeechDuration - 1.0f, kMouthFlapSeconds));
  fFlapTime = 0;
  SetMouthShut(fTalkTime > 0);
}

void TalkingState::TalkStep(float pDeltaTime) {
  if (fTalkTime <= 0) return;
  fTalkTime -= pDeltaTime;
  if (fTalkTime <= 0) {
    StopTalking();
    return;
  }
  fFlapTime += pDeltaTime;
  if (fFlapTime >= kMouthFlapSeconds) {
    fFlapTime -= kMouthFlapSeconds;
    SetMouthShut(!bMouthShut);
  }
}

void TalkingState::SetMouthShut(bool pShut) {
  bMouthShut = pShut;
  ::State* state = mcPlayersState;
  Mouth* mouth = state ? state->mcMouth.Get() : nullptr;
  TavSprite* lips = mouth ? mouth->mcMouth.Get() : nullptr;
  if (!lips) return;
  // The mouth's picture is drawn at half size; only its height changes.
  lips->SetScaleY(lips->CurrScaleX * (pShut ? kShutMouthHeight : 1.0f));
}

void TalkingState::StopTalking() {
  fTalkTime = fFlapTime = 0;
  if (bMouthShut) SetMouthShut(false);
}

// ---------------------------------------------------------------- commands

std::string TalkingState::Command(const std::string& pCommand, const std::string& pParam1,
                                  const std::string& pParam2, const std::string& pParam3,
                                  const std::string& pParam4) {
  TavObject* p = Parent;
  if (pCommand == "StateData" || pCommand == "RandomNumber")
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  if (pCommand == "sound" && p) p->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
  return "";
}

void TalkingState::Destroy() {
  EnterFrameActive = false;
  fTalkTime = 0;
  TavObject::Destroy();
}

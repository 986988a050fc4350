// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state character with a speech bubble beside its mouth. It says a list of sentences one
// after another, fading each out and the next in, and moves its mouth while a sentence is
// new. The My States screen greets the player with it and the popups ask their questions
// through it.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "physics/State.h"

class TalkingState : public TavObject {
 public:
  // Seconds of one sentence's cycle after Set: shown, faded out over 1 s, the next faded in.
  static constexpr float kDefaultSpeechDuration = 6.5f;
  // The bubble's picture is wider than its body: the body's centre lies this far (in layout
  // units) right of the picture's centre, past the tail.
  static constexpr float kBubbleBodyShift = 35.0f;
  // While a new sentence is being said the state's own mouth shuts and opens again every
  // kMouthFlapSeconds, for kTalkSecondsPerCharacter per character of it (never longer than
  // the sentence's cycle). Shut, it is squashed to kShutMouthHeight of its height.
  static constexpr float kMouthFlapSeconds = 0.11f;
  static constexpr float kTalkSecondsPerCharacter = 0.06f;
  static constexpr float kShutMouthHeight = 0.3f;

  Ref<::State> mcPlayersState;
  Ref<TavSprite> mcSpeechBubble;
  Ref<TavText> lblSpeech;
  std::string sSpeech;
  int SpeechIndex = 1;
  float fSpeechTime = -1;
  float SpeechAlpha = 1;
  float SpeechAlphaDir = 1;
  float SpeechDuration = kDefaultSpeechDuration;
  bool EnterFrameActive = false;
  float SpeechBubbleX = 0, SpeechBubbleY = 0;
  float fTextOffsetX = 0, fTextOffsetY = 0;
  float fSpacing = 0;
  float fTotalWidth = 0;
  // One design pixel of the layout: the screen scale, or less where the screen is too narrow
  // for character and bubble side by side at that scale.
  float fUnit = 1;
  // OffsetX (of TavObject) holds the horizontal shift that centres character and bubble on the
  // object's position.

  // The mouth while talking.
  float fTalkTime = 0;   // seconds of talking left for the sentence shown
  float fFlapTime = 0;   // seconds since the mouth last opened or closed
  bool bMouthShut = false;

  // Builds character, bubble and text; a state ID of 0 (or any number that is no state)
  // picks a random state.
  using TavObject::Set;
  void Set(TavObject* pParent, int pStateID);
  // Appends a sentence unless it is already in the list; the first one shows at once, a
  // second one starts the cycle.
  void AddSpeech(const std::string& pText);
  // Shows pText at once.
  void DisplayText(const std::string& pText);
  std::string CurrentSpeech() const { return sSpeech; }
  void ClearSpeech() { ClearSpeech(0); }
  // Stops the cycle and empties the list; the first cycle afterwards is pAdvanceTime shorter.
  void ClearSpeech(float pAdvanceTime);
  void SetSpeechDuration(float pDuration) { SpeechDuration = pDuration; }
  // The centre of the bubble's body, and the bubble's y, relative to the object.
  float BubbleX();
  float BubbleY();

  float CurrWidth() override { return fTotalWidth; }
  float CurrHeight() override;
  // Character and bubble are laid out around the object's position, so that is their centre.
  float RealX() override;
  float RealY() override { return CurrY; }
  void SetAlphaFromParent(float pAlpha) override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  std::string TouchEvent(int pTouchID, int pType, float pX, float pY) override { return ""; }
  void Update() override;
  void Destroy() override;
  const char* ClassName() const override { return "TalkingState"; }

  // Whether the mouth is shut this moment (tests and the tree dump).
  bool MouthShut() const { return bMouthShut; }

 private:
  // Sizes and places character, bubble and text for one design pixel of pUnit game pixels.
  void Layout(float pUnit);
  void CycleStep(float pDeltaTime);
  void ApplySpeechAlpha();
  void StartTalking(const std::string& pText);
  void TalkStep(float pDeltaTime);
  void SetMouthShut(bool pShut);
  void StopTalking();

  // OffsetX as the layout centred character and bubble, before any push back from the right edge.
  float fCentredOffsetX = 0;
};

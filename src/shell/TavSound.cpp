// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TavSound.h"

#include "framework/global.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"

namespace {
// Plays one looping or one-shot clip through an audio source on the object's own scene object and
// moves its volume over time. Set names the clip and loads it, Play starts it, and the fade
// methods merely store a rate and a flag that Update applies frame by frame. CurrVolume is the
// shared starting point of both fades. FadeUpDown queues a timeline step whose name carries this
// prefix and the fade time; its end comes back through Command, which starts the fade down.
constexpr const char* kFadeDownStep = "FadeDown-";
}

void TavSound::Set(TavObject* pParent, const std::string& pSound, bool pDestroyOnStop) {
  Parent = pParent;
  bDestroyOnStop = pDestroyOnStop;
  TargetDelegate = this;
  sSound = pSound;
  LoadSound();
}

// May be called again: an audio source or clip already held is kept. Without a scene object it
// leaves both unset, and Play tries once more.
void TavSound::LoadSound() {
  platform::SceneObject* so = GameObject();
  if (!so) return;
  if (!oAudioSource) {
    oAudioSource = so->GetComponent<platform::AudioSource>();
    if (!oAudioSource) oAudioSource = so->AddComponent<platform::AudioSource>();
  }
  if (!oAudioClip) oAudioClip = platform::Audio::Get().LoadClip("Sounds/" + sSound);
  oAudioSource->SetClip(oAudioClip);
}

// Cancels fades in progress, so start a fade after Play, not before it.
void TavSound::Play() {
  bFadingDown = false;
  bFadingUp = false;
  if (!oAudioSource) LoadSound();
  if (oAudioSource && !oAudioSource->IsPlaying()) oAudioSource->Play();
}

// The parent is told even when nothing was playing, as long as bDestroyOnStop is set.
void TavSound::Stop() {
  if (oAudioSource && oAudioSource->IsPlaying()) oAudioSource->Stop();
  if (bDestroyOnStop) {
    if (TavObject* p = Parent) p->Command("DestroySound-" + sSound, "", "", "", "");
  }
}

void TavSound::SetVolume(float pVolume) {
  if (!oAudioSource) return;
  CurrVolume = pVolume;
  oAudioSource->SetVolume(pVolume);
}

void TavSound::SetLoop(bool pLoop) {
  if (oAudioSource) oAudioSource->SetLoop(pLoop);
}

bool TavSound::IsPlaying() const { return oAudioSource && oAudioSource->IsPlaying(); }

void TavSound::FadeDown(float pTime) {
  if (!(pTime > 0)) {
    // No time to fade in: silent at once.
    bFadingDown = false;
    CurrVolume = 0;
    Stop();
    return;
  }
  // From volume 0.8 over 2 s this gives 0.4 per second, so a frame of 0.05 s takes off 0.02.
  fFadeDownAdjust = CurrVolume / pTime;
  bFadingDown = true;
}

void TavSound::FadeUp(float pTime, float pVolumeTarget) {
  fFadeUpVolumeTarget = pVolumeTarget;
  if (!(pTime > 0)) {
    bFadingUp = false;
    SetVolume(pVolumeTarget);
    return;
  }
  float difference = pVolumeTarget - CurrVolume;
  // Already above the target: a small positive rate, so the first frame settles on the target.
  if (difference < 0) difference = 0.2f;
  fFadeUpAdjust = difference / pTime;
  bFadingUp = true;
}

void TavSound::FadeUpDown(float pFadeUpTime, float pVolumeTarget, float pHoldTime, float pFadeDownTime) {
  FadeUp(pFadeUpTime, pVolumeTarget);
  // Up 1 s, hold 3 s, down 2 s: the step lasts 4 s and its name carries the 2.
  AddTarget(kFadeDownStep + global::FloatToString(pFadeDownTime) + "," +
                global::FloatToString(pFadeUpTime + pHoldTime) + ",linear",
            true);
}

void TavSound::Update() {
  TavObject::Update();
  // The object may be gone after the base update, so the fades must not touch it then.
  if (IsDestroyed()) return;
  const float dt = platform::Engine::Get().GetTime().deltaTime;
  if (bFadingDown) {
    CurrVolume -= fFadeDownAdjust * dt;
    if (CurrVolume < 0) {
      CurrVolume = 0;
      bFadingDown = false;
      Stop();
    } else if (oAudioSource) {
      oAudioSource->SetVolume(CurrVolume);
    }
  }
  if (bFadingUp) {
    CurrVolume += fFadeUpAdjust * dt;
    if (CurrVolume > fFadeUpVolumeTarget) {
      CurrVolume = fFadeUpVolumeTarget;
      bFadingUp = false;
    }
    if (oAudioSource) oAudioSource->SetVolume(CurrVolume);
  }
}

std::string TavSound::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const int at = global::IndexOf(pParam1, kFadeDownStep);
    if (at >= 0) {
      // The prefix has 9 characters, so "FadeDown-2.5" leaves "2.5". A rest that is no number
      // starts no fade.
      const std::string seconds = pParam1.substr(static_cast<std::size_t>(at) + std::string(kFadeDownStep).size());
      float time = 0;
      if (global::TryParseFloat(seconds, time)) FadeDown(time);
    }
  }
  return "";
}

void TavSound::Destroy() {
  TavObject::Destroy();
  ClearTarget();
  // Let go of the clip now, so that unloading unused sounds right after can free it.
  if (oAudioSource) oAudioSource->SetClip(nullptr);
  oAudioClip.reset();
}

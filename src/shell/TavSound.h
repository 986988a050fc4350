// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One long sound (the music, the crowd, the twinkling of stars) on an audio source of its own,
// with volume fades that advance every frame: a fade down that stops the sound when it reaches
// silence, a fade up to a target volume, and the two joined by a timeline step that starts the
// fade down after a hold.
#include <memory>
#include <string>

#include "framework/TavObject.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class TavSound : public TavObject {
 public:
  platform::AudioSource* oAudioSource = nullptr;  // on this object's own scene object
  std::shared_ptr<platform::AudioClip> oAudioClip;
  float CurrVolume = 1;
  std::string sSound;
  bool bDestroyOnStop = false;
  bool bFadingDown = false;
  float fFadeDownAdjust = 0;  // volume per second
  bool bFadingUp = false;
  float fFadeUpAdjust = 0;    // volume per second
  float fFadeUpVolumeTarget = 1;

  void Set(TavObject* pParent, const std::string& pSound, bool pDestroyOnStop);
  void LoadSound();
  void Play();
  void Stop();
  void SetVolume(float pVolume);
  void SetLoop(bool pLoop);
  void FadeDown(float pTime);
  // Rises from the current volume to pVolumeTarget over pTime seconds (replaces the base
  // class's alpha fade, which a sound has no use for).
  void FadeUp(float pTime, float pVolumeTarget) override;
  void FadeUpDown(float pFadeUpTime, float pVolumeTarget, float pHoldTime, float pFadeDownTime);
  bool IsPlaying() const;

  void Update() override;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  void Destroy() override;
  const char* ClassName() const override { return "TavSound"; }
};

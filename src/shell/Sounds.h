// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound service, a child of the driver. Objects play sound by sending "sound" up the tree:
// short effects go to a pool of six audio sources (a seventh at the same time is dropped), and
// the music, the crowd and the twinkling of stars each have a TavSound of their own that fades.
// It keeps the player's two switches: music and effects.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/TavObject.h"
#include "shell/TavSound.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class Sounds : public TavObject {
 public:
  static constexpr int kMaxAudioSources = 6;
  static constexpr int kMaxAudioClips = 50;
  static constexpr float kMusicFadeSeconds = 3.0f;
  static constexpr float kCrowdFadeSeconds = 4.0f;
  static constexpr float kStarsRiseSeconds = 2.5f;
  static constexpr float kStarsVolume = 0.6f;
  static constexpr float kStarsFallSeconds = 4.0f;
  static constexpr float kStarsDefaultHold = 2.0f;

  // The effect pool: sources on the service's own scene object, made when first needed.
  std::vector<platform::AudioSource*> aryAudioSources;
  std::vector<std::shared_ptr<platform::AudioClip>> aryClips;
  Ref<TavSound> oSoundCrowd, oSoundStars, oSoundMusic;
  std::map<std::string, std::string> dClips;  // sound name -> slot in aryClips
  int iNextClipIndex = -1;
  bool MusicOn = true;
  bool SoundOn = true;

  void Set(TavObject* pParent);
  void PreloadSounds();
  std::shared_ptr<platform::AudioClip> LoadAudioClip(const std::string& pSound);
  std::shared_ptr<platform::AudioClip> GetAudioClip(const std::string& pSound);
  platform::AudioSource* GetFreeAudioSource();
  void PlaySingleSound(const std::string& pSound, float pVolume);
  void NewScreen(const std::string& pScreen);
  void SetMusic(bool pMusicOn) { MusicOn = pMusicOn; }
  void SetSound(bool pSoundOn) { SoundOn = pSoundOn; }
  float StateBumpVolumeAdjust() const { return fStateBumpVolumeAdjust; }

  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                      const std::string& pParam3, const std::string& pParam4) override;
  const char* ClassName() const override { return "Sounds"; }

 private:
  void MusicCommand(const std::string& pOnOff, const std::string& pHow);
  void CrowdCommand(const std::string& pOnOff);
  void StarsCommand(const std::string& pHold);
  TavSound* MakeLongSound(const std::string& pRole, const std::string& pSound, float pVolume);
  void DestroyLongSound(Ref<TavSound>& pSound);

  float fStateBumpVolumeAdjust = 0.6f;
};

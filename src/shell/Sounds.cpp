// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Sounds.h"

#include <algorithm>

#include "framework/global.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"

namespace {
// A volume parameter: "" means full volume.
float VolumeParam(const std::string& pText) { return pText.empty() ? 1.0f : global::ParseFloat(pText, 1.0f); }
}  // namespace

void Sounds::Set(TavObject* pParent) {
  Parent = pParent;
  aryAudioSources.assign(kMaxAudioSources, nullptr);
  aryClips.assign(kMaxAudioClips, nullptr);
  dClips.clear();
  TargetDelegate = this;
  MusicOn = !(Parent && Parent->Command("GetMusic", "", "", "", "") == "NO");
  SoundOn = !(Parent && Parent->Command("GetSound", "", "", "", "") == "NO");
  PreloadSounds();
}

void Sounds::PreloadSounds() {
  for (const char* sound : {"ButtonClick", "Ready", "Set", "Go", "StarsTwinkle", "MusicMain"}) LoadAudioClip(sound);
}

std::shared_ptr<platform::AudioClip> Sounds::LoadAudioClip(const std::string& pSound) {
  // Past the last slot every new name is refused (and tried again on its next request).
  iNextClipIndex = std::min(iNextClipIndex + 1, kMaxAudioClips);
  if (iNextClipIndex >= kMaxAudioClips) return nullptr;
  auto clip = platform::Audio::Get().LoadClip("Sounds/" + pSound);
  aryClips[static_cast<std::size_t>(iNextClipIndex)] = clip;
  dClips[pSound] = std::to_string(iNextClipIndex);
  return clip;
}

std::shared_ptr<platform::AudioClip> Sounds::GetAudioClip(const std::string& pSound) {
  auto it = dClips.find(pSound);
  if (it == dClips.end()) return LoadAudioClip(pSound);
  int slot = -1;
  if (!global::TryParseInt(it->second, slot) || slot < 0 || slot >= kMaxAudioClips) return nullptr;
  return aryClips[static_cast<std::size_t>(slot)];
}

platform::AudioSource* Sounds::GetFreeAudioSource() {
  platform::SceneObject* so = GameObject();
  for (platform::AudioSource*& source : aryAudioSources) {
    if (!source) {
      if (!so) return nullptr;
      source = so->AddComponent<platform::AudioSource>();
      return source;
    }
    if (!source->IsPlaying()) return source;
  }
  return nullptr;
}

void Sounds::PlaySingleSound(const std::string& pSound, float pVolume) {
  if (!SoundOn || pSound.empty() || pSound == " ") return;
  platform::AudioSource* source = GetFreeAudioSource();
  if (!source) return;  // all six are busy: the effect is dropped
  source->SetClip(GetAudioClip(pSound));
  source->SetVolume(pVolume);
  source->Play();
}

void Sounds::NewScreen(const std::string& pScreen) {
  // Screens full of tumbling states bump often: the busier the screen, the softer each bump.
  if (pScreen == "Stack Game")
    fStateBumpVolumeAdjust = 0.5f;
  else if (pScreen == "Pile Up")
    fStateBumpVolumeAdjust = 0.4f;
  else if (pScreen == "Capital Drop")
    fStateBumpVolumeAdjust = 0.2f;
  else
    fStateBumpVolumeAdjust = 0.6f;
}

TavSound* Sounds::MakeLongSound(const std::string& pRole, const std::string& pSound, float pVolume) {
  TavSound* sound = NewObject<TavSound>("Sounds: TavSound: " + pRole);
  sound->Set(this, pSound, false);
  AddChild(sound, 0, true);
  sound->SetLoop(true);
  sound->SetVolume(pVolume);
  return sound;
}

void Sounds::MusicCommand(const std::string& pOnOff, const std::string& pHow) {
  if (pOnOff == "On") {
    if (!MusicOn) return;
    if (!oSoundMusic) oSoundMusic = MakeLongSound("Music", "MusicMain", 1);
    oSoundMusic->SetVolume(1);
    oSoundMusic->Play();  // also cancels a fade-out under way
    return;
  }
  TavSound* music = oSoundMusic;
  if (!music) return;
  if (pHow == "Immediate")
    music->Stop();
  else
    music->FadeDown(kMusicFadeSeconds);
}

void Sounds::CrowdCommand(const std::string& pOnOff) {
  if (pOnOff == "On" && SoundOn) {
    if (!oSoundCrowd) oSoundCrowd = MakeLongSound("Crowd", "Crowd", 1);
    oSoundCrowd->SetVolume(1);
    oSoundCrowd->Play();
    return;
  }
  if (TavSound* crowd = oSoundCrowd) crowd->FadeDown(kCrowdFadeSeconds);
}

void Sounds::StarsCommand(const std::string& pHold) {
  if (!SoundOn) return;
  float hold = pHold.empty() ? kStarsDefaultHold : global::ParseFloat(pHold, kStarsDefaultHold);
  if (!oSoundStars) oSoundStars = MakeLongSound("StarsTwinkle", "StarsTwinkle", 0);
  // A long shower holds the full volume for its length less the rise.
  if (hold > kStarsRiseSeconds) hold -= kStarsRiseSeconds;
  oSoundStars->Play();
  oSoundStars->FadeUpDown(kStarsRiseSeconds, kStarsVolume, hold, kStarsFallSeconds);
}

void Sounds::DestroyLongSound(Ref<TavSound>& pSound) {
  if (TavSound* sound = pSound) sound->Destroy();
  pSound = nullptr;
  platform::Engine& engine = platform::Engine::Get();
  engine.GetResources().UnloadUnused();
  engine.GetAudio().UnloadUnused();
}

std::string Sounds::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                            const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "sound") {
    if (pParam1 == "Music")
      MusicCommand(pParam2, pParam3);
    else if (pParam1 == "Crowd")
      CrowdCommand(pParam2);
    else if (pParam1 == "StarsTwinkle")
      StarsCommand(pParam2);
    else if (pParam1 == "StateBump") {
      if (SoundOn) PlaySingleSound("StateBump", VolumeParam(pParam2) * fStateBumpVolumeAdjust);
    } else
      PlaySingleSound(pParam1, VolumeParam(pParam2));
  } else if (pCommand == "DestroySound-MusicMain") {
    DestroyLongSound(oSoundMusic);
  } else if (pCommand == "DestroySound-Crowd") {
    DestroyLongSound(oSoundCrowd);
  } else if (pCommand == "DestroySound-StarsTwinkle") {
    DestroyLongSound(oSoundStars);
  }
  return "";
}

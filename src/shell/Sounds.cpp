// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Sounds.h"

#include <algorithm>

#include "framework/global.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "facts/Phrases.h"

namespace {
// A volume parameter: "" means full volume.
float VolumeParam(const std::string& pText) { return pText.empty() ? 1.0f : global::ParseFloat(pText, 1.0f); }
}  // namespace

// Both lists need their full size before PreloadSounds, which writes into aryClips by index. The
// switches are on unless the parent answers exactly "NO", so a missing parent or an empty answer
// leaves them on.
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

// These six take the first slots of the clip table, leaving 44 of the 50 for sounds loaded on
// request.
void Sounds::PreloadSounds() {
  for (const char* sound : {"ButtonClick", "Ready", "Set", "Go", "StarsTwinkle", "MusicMain"}) LoadAudioClip(sound);
}

// Gives the name the next slot; the index starts at -1, so the first clip lands in slot 0. A
// failed load takes a slot too, and GetAudioClip then returns that null without trying again. Call
// it only for names not yet in dClips, or the same sound uses up a second slot.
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
  // The slot is kept as text, so it is parsed and range-checked before it indexes aryClips.
  if (!global::TryParseInt(it->second, slot) || slot < 0 || slot >= kMaxAudioClips) return nullptr;
  return aryClips[static_cast<std::size_t>(slot)];
}

// Slots fill from the front, so a new source is made only when all the earlier ones are playing.
// The loop variable is a reference to the pointer so that the new source is stored in the pool.
// Null means that all are busy or that there is no scene object to hold a source.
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

// An empty name or a single space stands for no sound.
void Sounds::PlaySingleSound(const std::string& pSound, float pVolume) {
  if (!SoundOn || pSound.empty() || pSound == " ") return;
  platform::AudioSource* source = GetFreeAudioSource();
  if (!source) return;  // all six are busy: the effect is dropped
  source->SetClip(GetAudioClip(pSound));
  // Sources are reused, so the volume is set each time or the last effect's would remain.
  source->SetVolume(pVolume);
  source->Play();
}

void Sounds::NewScreen(const std::string& pScreen) {
  StopSpeaking();  // what the last screen was saying is over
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

// The sound loops until something fades or stops it. pRole only goes into the object's name.
TavSound* Sounds::MakeLongSound(const std::string& pRole, const std::string& pSound, float pVolume) {
  TavSound* sound = NewObject<TavSound>("Sounds: TavSound: " + pRole);
  sound->Set(this, pSound, false);
  AddChild(sound, 0, true);
  sound->SetLoop(true);
  sound->SetVolume(pVolume);
  return sound;
}

// Anything but "On" means off. The MusicOn switch blocks only starting, so music already playing
// can still be stopped after the switch is turned off.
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

// "On" with effects switched off falls through to the fade, so it quiets a crowd that is still
// playing.
void Sounds::CrowdCommand(const std::string& pOnOff) {
  if (pOnOff == "On" && SoundOn) {
    if (!oSoundCrowd) oSoundCrowd = MakeLongSound("Crowd", "Crowd", 1);
    oSoundCrowd->SetVolume(1);
    oSoundCrowd->Play();
    return;
  }
  if (TavSound* crowd = oSoundCrowd) crowd->FadeDown(kCrowdFadeSeconds);
}

// The sound is created at volume 0 because it rises from silence. A hold of "5" becomes 5 - 2.5 =
// 2.5 s at full volume, so rise and hold together last the 5 s asked for, and the 4 s fall
// follows. The default of 2 s is shorter than the rise and is used as it is.
void Sounds::StarsCommand(const std::string& pHold) {
  if (!SoundOn) return;
  float hold = pHold.empty() ? kStarsDefaultHold : global::ParseFloat(pHold, kStarsDefaultHold);
  if (!oSoundStars) oSoundStars = MakeLongSound("StarsTwinkle", "StarsTwinkle", 0);
  // A long shower holds the full volume for its length less the rise.
  if (hold > kStarsRiseSeconds) hold -= kStarsRiseSeconds;
  oSoundStars->Play();
  oSoundStars->FadeUpDown(kStarsRiseSeconds, kStarsVolume, hold, kStarsFallSeconds);
}

// Takes the field by reference and clears it before the unused resources are unloaded. The next
// command that needs this sound finds null and makes it anew.
void Sounds::DestroyLongSound(Ref<TavSound>& pSound) {
  if (TavSound* sound = pSound) sound->Destroy();
  pSound = nullptr;
  platform::Engine& engine = platform::Engine::Get();
  engine.GetResources().UnloadUnused();
  engine.GetAudio().UnloadUnused();
}

std::string Sounds::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                            const std::string& pParam3, const std::string& pParam4) {
  // The first parameter is either one of the named channels or, failing that, the name of an
  // effect for the pool.
  if (pCommand == "sound") {
    if (pParam1 == "Speak")
      Speak(pParam2, pParam3 == "Queue");
    else if (pParam1 == "Music")
      MusicCommand(pParam2, pParam3);
    else if (pParam1 == "Crowd")
      CrowdCommand(pParam2);
    else if (pParam1 == "StarsTwinkle")
      StarsCommand(pParam2);
    else if (pParam1 == "StateBump") {
      // A bump sent with "0.5" on "Pile Up" plays at 0.5 * 0.4 = 0.2.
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

// ---------------------------------------------------------------- the voice

std::optional<bool>& Sounds::ReadAloudOverride() {
  // Empty means no override, which leaves the choice to the player's switch.
  static std::optional<bool> value;
  return value;
}

bool Sounds::ReadAloudOn() {
  if (ReadAloudOverride()) return *ReadAloudOverride();
  return !(Parent && Parent->Command("GetReadAloud", "", "", "", "") == "NO");
}

// The clock test covers what the source cannot show: the pause after a recording, and the whole
// length of a line that has none.
bool Sounds::IsSpeaking() const {
  return (oSpeechSource && oSpeechSource->IsPlaying()) || platform::Audio::Get().Now() < fSpeechEnds ||
         !arySpeechQueue.empty();
}

void Sounds::StopSpeaking() {
  // The queue goes first, or the next Update would start the line waiting in it.
  arySpeechQueue.clear();
  if (oSpeechSource) oSpeechSource->Stop();
  fSpeechEnds = -1;
  DuckMusic(false);
}

// Empty text silences the voice even when pQueue is set. A line that does not queue cuts the voice
// before the read-aloud switch is asked, so old speech ends even if the new line is not read. A
// queued line starts at once when the voice is idle.
void Sounds::Speak(const std::string& pText, bool pQueue) {
  if (!pQueue || pText.empty()) StopSpeaking();
  if (pText.empty() || !ReadAloudOn()) return;
  if (pQueue && IsSpeaking()) {
    arySpeechQueue.push_back(pText);
    return;
  }
  StartLine(pText);
}

void Sounds::StartLine(const std::string& pText) {
  platform::Audio& audio = platform::Audio::Get();
  SpokenLine line;
  line.text = pText;
  line.clip = phrases::ClipName(pText);
  line.frame = platform::Engine::Exists() ? platform::Engine::Get().GetTime().frameCount : -1;
  oSpeechClip = audio.LoadClip("Sounds/" + line.clip);
  line.recorded = oSpeechClip != nullptr;
  // Without a recording, 20 bytes of text count as 20 * 0.065 = 1.3 s.
  double length = static_cast<double>(pText.size()) * kUnrecordedSecondsPerChar;
  if (oSpeechClip) {
    length = oSpeechClip->Length();
    if (!oSpeechSource) {
      // Without a scene object no source is made and nothing is heard, but the line is still timed
      // and logged.
      if (platform::SceneObject* so = GameObject()) oSpeechSource = so->AddComponent<platform::AudioSource>();
    }
    if (oSpeechSource) {
      oSpeechSource->Stop();
      oSpeechSource->SetClip(oSpeechClip);
      oSpeechSource->SetVolume(1);
      oSpeechSource->SetLoop(false);
      oSpeechSource->Play();
    }
  }
  // A recording of 2 s keeps the voice busy for 2.12 s from now.
  fSpeechEnds = audio.Now() + length + kSpeechGapSeconds;
  arySpoken.push_back(std::move(line));
  DuckMusic(true);
}

// Changes only the audio source's volume and leaves CurrVolume alone, so the music's own level can
// be restored: at 0.5 it plays at 0.5 * 0.35 = 0.175 while ducked.
void Sounds::DuckMusic(bool pDucked) {
  TavSound* music = oSoundMusic;
  if (!music || !music->oAudioSource) {
    bMusicDucked = false;
    return;
  }
  // Only a repeated release is skipped. A repeated duck goes through, because Update relies on it
  // to reapply the lower volume on each frame of speech.
  if (pDucked == bMusicDucked && !pDucked) return;
  bMusicDucked = pDucked;
  music->oAudioSource->SetVolume(music->CurrVolume * (pDucked ? kSpeechDuck : 1.0f));
}

void Sounds::Update() {
  TavObject::Update();
  // Both must hold: the source has finished and the clock has passed the end, pause included.
  const bool lineOver =
      !(oSpeechSource && oSpeechSource->IsPlaying()) && platform::Audio::Get().Now() >= fSpeechEnds;
  if (!lineOver) {
    DuckMusic(true);  // the music's own fades set its volume too: keep it under the voice
    return;
  }
  if (!arySpeechQueue.empty()) {
    // Copied, not referenced, because pop_front destroys the element before StartLine reads it.
    const std::string next = arySpeechQueue.front();
    arySpeechQueue.pop_front();
    StartLine(next);
  } else if (bMusicDucked) {
    // Reached only with an empty queue, so the music stays low between queued lines.
    DuckMusic(false);
  }
}

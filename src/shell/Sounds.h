// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound service, a child of the driver. Objects play sound by sending "sound" up the tree:
// short effects go to a pool of six audio sources (a seventh at the same time is dropped), and
// the music, the crowd and the twinkling of stars each have a TavSound of their own that fades.
// It keeps the player's two switches: music and effects.
//
// The voice has a channel of its own beside the pool: "sound" "Speak" TEXT reads a phrase aloud
// (a recording of the whole phrase, Phrases.h), cutting whatever the voice was saying; with
// "Queue" as the next parameter the phrase waits until the lines before it are over. "Speak" ""
// silences the voice. The music is ducked under the voice. Every line the voice begins is
// recorded, so tests can check what was said and in what order.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/TavObject.h"
#include "shell/TavSound.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

// One line the voice began: its text, its clip, whether the recording exists, and when.
struct SpokenLine {
  std::string text;
  std::string clip;
  bool recorded = false;  // false: no recording of this text is installed (nothing was heard)
  long long frame = -1;   // the engine's frame number, -1 without an engine
};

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

  // The music's volume while the voice speaks, as a share of its own.
  static constexpr float kSpeechDuck = 0.35f;
  // Speaking time of a phrase whose recording is missing: a pause for its length of text keeps
  // the lines after it in step.
  static constexpr double kUnrecordedSecondsPerChar = 0.065;
  // The pause the voice leaves between two queued lines.
  static constexpr double kSpeechGapSeconds = 0.12;

  // Set from the command line: forces reading aloud on or off for every player.
  static std::optional<bool>& ReadAloudOverride();
  // Whether the voice reads aloud now: the override, else the current player's switch.
  bool ReadAloudOn();
  // Reads pText aloud: cuts the voice and what waits for it, unless pQueue.
  void Speak(const std::string& pText, bool pQueue);
  void StopSpeaking();
  bool IsSpeaking() const;
  // Every line the voice began since the start (or ClearSpoken), oldest first.
  const std::vector<SpokenLine>& Spoken() const { return arySpoken; }
  void ClearSpoken() { arySpoken.clear(); }
  void Update() override;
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

  void StartLine(const std::string& pText);
  void DuckMusic(bool pDucked);

  float fStateBumpVolumeAdjust = 0.6f;

  platform::AudioSource* oSpeechSource = nullptr;  // the voice's own source, made on first use
  std::shared_ptr<platform::AudioClip> oSpeechClip;
  std::deque<std::string> arySpeechQueue;
  std::vector<SpokenLine> arySpoken;
  double fSpeechEnds = -1;  // the audio clock when the current line (and its pause) is over
  bool bMusicDucked = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound output: clips loaded by name from the sounds folder (NAME.ogg or NAME.wav) and the
// mixing channels the audio sources play on (SDL2_mixer underneath, never visible to the game).
//
// A windowed run opens the sound device; when that fails (no sound card, no sound server) it
// retries on SDL's dummy driver, which plays in real time into nothing, and only when that fails
// too it runs silent. A headless run never opens a device: it is silent from the start. Silent
// output keeps the same API and behaviour: a source plays for its clip's length (read from the
// file) on the engine's real-time clock, so pools of sources fill and free up as they would with
// sound. Every play, with or without a device, is recorded so tests can check what was heard.
//
// Long sounds (music) are never decoded whole: each playback decodes the file as it plays.
// A windowed game opens the device on a thread of its own, so that probing sound drivers does
// not hold up the first frames; it plays silently (on the clock) until the device is open,
// then carries on there, looping sounds still going.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioSource;

namespace audio {
struct OutputImpl;
struct ClipData;
}  // namespace audio

// A loaded sound. Shared by every source that plays it; freed when nothing holds it.
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The resource name it was loaded by ("Sounds/ButtonClick").
  const std::string& Name() const { return name_; }
  // Seconds of sound.
  double Length() const { return length_; }
  // Whether it is decoded while it plays (a sound longer than Audio::kStreamSeconds).
  bool Streamed() const;

  // Engine internals.
  AudioClip(std::string name, double length, std::unique_ptr<audio::ClipData> data);
  audio::ClipData* Data() const { return data_.get(); }

 private:
  std::string name_;
  double length_ = 0;
  std::unique_ptr<audio::ClipData> data_;
};

// One recorded play: which clip a source started, how loud, whether it loops, and when.
struct PlayedSound {
  std::string clip;       // the clip's resource name
  float volume = 1;       // the source's volume when it started
  bool loop = false;
  double time = 0;        // the audio clock (engine real time) at the start
  long long frame = -1;   // the engine's frame number, -1 without an engine
};

// What a live source is doing now (tests read the whole set through Audio::Sources).
struct SourceState {
  std::string object;  // the name of the scene object the source sits on, "" when unattached
  std::string clip;    // "" without a clip
  float volume = 1;
  bool loop = false;
  bool playing = false;
};

class Audio {
 public:
  enum class Output {
    Device,  // the sound device, falling back to the dummy driver, then to silence
    Silent,  // no device at all
    DeviceInBackground,  // like Device, opened on another thread; silent until it is open
  };
  // Sounds longer than this stream from their file instead of being decoded whole.
  static constexpr double kStreamSeconds = 8.0;

  // The audio of the running engine (made on its first use), or without an engine a silent
  // audio on a clock that only AdvanceClock moves.
  static Audio& Get();

  // `soundDirectory` holds the clip files; `clock` gives the current time in seconds (the
  // engine's real time); when empty, a clock that only AdvanceClock moves.
  Audio(Output output, std::string soundDirectory, std::function<double()> clock = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Whether sound goes to a device (a real one or the dummy driver) rather than nowhere.
  bool HasDevice() const;
  // The SDL driver in use ("pulseaudio", "alsa", "dummy"), or "silent".
  std::string DriverName() const;
  // Whether the device is still being opened in the background.
  bool DeviceOpening() const;
  // Takes the device over once it has opened in the background (the engine calls this every
  // frame); with `wait`, waits for it first.
  void Poll(bool wait = false);

  // A clip by resource name: "Sounds/NAME" (or just "NAME") is the file NAME.ogg, else
  // NAME.wav, in the sounds folder ("Sounds/speech/NAME" in its subfolder speech/). Cached while anything holds it. Null and one log line when
  // it is missing or cannot be decoded.
  std::shared_ptr<AudioClip> LoadClip(const std::string& name);
  // Forgets cached clips that nothing holds any more.
  void UnloadUnused();
  std::size_t CachedClipCount() const;
  const std::string& SoundDirectory() const;

  // Every play since the start (or the last ClearPlayed), oldest first.
  const std::vector<PlayedSound>& Played() const;
  void ClearPlayed();
  // The live sources in creation order.
  std::vector<SourceState> Sources() const;
  // How many live sources are playing now.
  int PlayingCount() const;

  // Muted: everything plays on at volume 0 (the M key, --mute). Paused: every playing sound
  // holds where it is until resumed (the window lost focus or was minimised).
  void SetMuted(bool muted);
  bool Muted() const;
  void SetPaused(bool paused);
  bool Paused() const;

  // The audio clock in seconds.
  double Now() const;
  // Moves the manual clock (only when no clock function was given).
  void AdvanceClock(double seconds);

  // Engine internals.
  const std::shared_ptr<audio::OutputImpl>& Impl() const { return impl_; }

 private:
  std::shared_ptr<audio::OutputImpl> impl_;
};

}  // namespace platform

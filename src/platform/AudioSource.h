// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An audio source: a component that plays one clip at a time with its own volume and looping,
// on a mixing channel of its own, and says whether it is playing. Destroying its scene object
// silences it at once.
#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace platform {

namespace audio {
struct Stream;
}

class AudioSource : public Component {
 public:
  // A source on the engine's audio (Audio::Get()).
  AudioSource();
  explicit AudioSource(Audio& audio);
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // The clip the next Play starts. Changing it stops what plays now.
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  // 0..1 (values outside are held at the ends); takes effect at once, also while playing.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

  // Whether Play repeats the clip until Stop. Read when playback starts.
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Starts the clip from its beginning (restarting it when it plays already). Without a clip
  // nothing plays: a missing sound is silence.
  void Play();
  void Stop();
  bool IsPlaying() const;

  void OnOwnerDestroyed() override { Stop(); }

  // Engine internals: the output has just opened its device; a looping playback under way
  // goes on there.
  void ContinueOnDevice();

 private:
  std::shared_ptr<audio::OutputImpl> out_;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool started_ = false;   // Play was called and Stop was not since
  bool playLoop_ = false;  // the looping of the playback under way
  double startedAt_ = 0;   // audio clock at Play (silent output)
  int channel_ = -1;       // mixing channel (device output), taken on the first Play
  std::unique_ptr<audio::Stream> stream_;  // the decoder of a streamed clip playing now

  bool StartOnDevice();
  void EndStream();
};

}  // namespace platform

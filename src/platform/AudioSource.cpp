// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/AudioInternal.h"
#include "platform/Log.h"

namespace platform {

AudioSource::AudioSource() : AudioSource(Audio::Get()) {}

AudioSource::AudioSource(Audio& audio) : out_(audio.Impl()) { out_->sources.push_back(this); }

AudioSource::~AudioSource() {
  Stop();
  out_->ReleaseChannel(channel_);
  stream_.reset();
  auto& list = out_->sources;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (out_->open && out_->device && channel_ >= 0)
    audio::Mixer().Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

// Starts the clip on this source's mixing channel: a short clip's decoded sound, or a fresh
// decoder for a streamed one. False when it cannot play.
bool AudioSource::StartOnDevice() {
  audio::ClipData* data = clip_->Data();
  if (channel_ < 0) channel_ = out_->AcquireChannel();
  if (!data || channel_ < 0) return false;
  EndStream();
  std::unique_ptr<audio::Stream> stream;
  Mix_Chunk* chunk = nullptr;
  if (data->streamed) {
    stream = audio::Stream::Open(data->path, loop_);
    chunk = stream ? out_->silence : nullptr;
  } else {
    chunk = out_->Chunk(*data);
  }
  if (!chunk) return false;
  audio::Mixer().Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
  if (audio::Mixer().PlayChannelTimed(channel_, chunk, loop_ || stream ? -1 : 0, -1) < 0) {
    Log(std::string("Audio: could not play \"") + clip_->Name() + "\": " + Mix_GetError());
    return false;
  }
  if (stream) {
    // Playing a chunk drops the channel's effects, so the stream is attached after it starts;
    // until then the channel plays a moment of silence.
    stream_ = std::move(stream);
    audio::Mixer().RegisterEffect(channel_, audio::Stream::Effect, nullptr, stream_.get());
  }
  return true;
}

// Halts the channel (which detaches the stream's effect under the mixer's lock) before the
// decoder goes.
void AudioSource::EndStream() {
  if (!stream_) return;
  if (out_->open && out_->device && channel_ >= 0) audio::Mixer().HaltChannel(channel_);
  stream_.reset();
}

void AudioSource::Play() {
  if (!clip_ || !out_->open) {
    Stop();
    return;
  }
  if (out_->device) {
    if (!StartOnDevice()) {
      Stop();
      started_ = false;
      return;
    }
  } else {
    startedAt_ = out_->Now();
  }
  started_ = true;
  playLoop_ = loop_;
  out_->Record(*clip_, volume_, loop_);
}

void AudioSource::ContinueOnDevice() {
  if (!started_ || !playLoop_ || !clip_ || !out_->device) return;
  const bool loop = loop_;
  loop_ = true;
  if (!StartOnDevice()) started_ = false;
  loop_ = loop;
}

void AudioSource::Stop() {
  if (!started_) return;
  started_ = false;
  if (out_->open && out_->device && channel_ >= 0) audio::Mixer().HaltChannel(channel_);
  stream_.reset();
}

bool AudioSource::IsPlaying() const {
  if (!started_ || !out_->open || !clip_) return false;
  if (out_->device)
    return channel_ >= 0 && audio::Mixer().Playing(channel_) != 0 && !(stream_ && stream_->finished.load());
  // Silent output: a clip plays for its length on the audio clock, a loop until stopped.
  return playLoop_ || out_->Now() < startedAt_ + clip_->Length();
}

}  // namespace platform

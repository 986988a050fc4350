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
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSource::Play() {
  if (!clip_ || !out_->open) {
    Stop();
    return;
  }
  if (out_->device) {
    Mix_Chunk* chunk = clip_->Data() ? clip_->Data()->chunk : nullptr;
    if (channel_ < 0) channel_ = out_->AcquireChannel();
    if (!chunk || channel_ < 0) {
      Stop();
      return;
    }
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0) {
      Log(std::string("Audio: could not play \"") + clip_->Name() + "\": " + Mix_GetError());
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

void AudioSource::Stop() {
  if (!started_) return;
  started_ = false;
  if (out_->open && out_->device && channel_ >= 0) Mix_HaltChannel(channel_);
}

bool AudioSource::IsPlaying() const {
  if (!started_ || !out_->open || !clip_) return false;
  if (out_->device) return channel_ >= 0 && Mix_Playing(channel_) != 0;
  // Silent output: a clip plays for its length on the audio clock, a loop until stopped.
  return playLoop_ || out_->Now() < startedAt_ + clip_->Length();
}

}  // namespace platform

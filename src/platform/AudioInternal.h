// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the audio module: the output (device or silent), the clip cache, the mixing
// channels and the record of plays, shared by Audio and every AudioSource made on it, so that a
// source that outlives its Audio (a test's stray object) finds the output closed, not freed.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace platform::audio {

struct ClipData {
  Mix_Chunk* chunk = nullptr;  // decoded sound (device output only)
};

struct OutputImpl {
  bool open = false;    // false once the Audio is gone: sources then play nothing
  bool device = false;  // a mixer is open (a real device or the dummy driver)
  bool muted = false;
  bool paused = false;
  std::string driver = "silent";
  std::string directory;
  std::function<double()> clock;
  double manualClock = 0;

  std::map<std::string, std::shared_ptr<AudioClip>> cache;
  std::set<std::string> reported;              // names already logged as missing
  std::vector<std::weak_ptr<AudioClip>> loaded;  // every clip decoded on the mixer

  std::vector<AudioSource*> sources;  // live sources, creation order
  std::vector<PlayedSound> played;

  int channelCount = 0;
  std::vector<int> freeChannels;

  double Now() const { return clock ? clock() : manualClock; }
  // A mixing channel for one source, the mixer grown when all are taken; -1 without a mixer.
  int AcquireChannel();
  void ReleaseChannel(int channel);
  void Record(const AudioClip& clip, float volume, bool loop);
};

}  // namespace platform::audio

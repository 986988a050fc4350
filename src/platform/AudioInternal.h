// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to the audio module: the output (device or silent), the clip cache, the mixing
// channels and the record of plays, shared by Audio and every AudioSource made on it, so that a
// source that outlives its Audio (a test's stray object) finds the output closed, not freed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "platform/Audio.h"

struct SDL_Thread;
struct OggVorbis_File;
struct _SDL_AudioStream;

namespace platform::audio {

// SDL_mixer, loaded when the sound device is first opened (on the thread that opens it), not
// at start: with it come its codec libraries (MOD, MIDI with its synthesiser and the JACK,
// GLib and sound-file libraries that one links, FLAC, MP3, Opus), some forty libraries whose
// loading and linking cost more time before the first frame than the rest of the game's
// start. The game plays only WAV and Ogg Vorbis. It is the library the dynamic linker would
// load at start (the same name and search path). The entries are null until `loaded`.
struct MixerLibrary {
  bool loaded = false;
  std::string error;  // why it did not load
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_MasterVolume) MasterVolume = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_RegisterEffect) RegisterEffect = nullptr;
};
// Loads the library on the first call (from any thread, once).
const MixerLibrary& Mixer();

struct ClipData {
  std::string path;            // the file it was loaded from
  bool streamed = false;       // a long sound, decoded while it plays instead of whole
  Mix_Chunk* chunk = nullptr;  // decoded sound (short clips on a mixer)
};

// One playback of a streamed clip: a decoder of its own, read by the mixer's thread through a
// channel effect that writes the decoded sound over a looping silent chunk. The channel's
// volume applies after the effect, so a streamed source is loud and quiet like any other.
struct Stream {
  ~Stream();
  // A decoder at the start of the file, converting to the mixer's format; null when the file
  // does not open as Ogg Vorbis.
  static std::unique_ptr<Stream> Open(const std::string& path, bool loop);
  // The channel effect (runs on the mixer's thread).
  static void Effect(int channel, void* buffer, int bytes, void* self);
  // True once a playback that does not loop has run out (set on the mixer's thread).
  std::atomic<bool> finished{false};
  // Bytes of the mixer's format per second of sound.
  int OutputBytesPerSecond() const { return outputBytesPerSecond_; }

 private:
  void Decode();
  OggVorbis_File* file_ = nullptr;
  _SDL_AudioStream* convert_ = nullptr;
  bool loop_ = false;
  bool ended_ = false;
  bool soundSinceRewind_ = true;
  int outputBytesPerSecond_ = 0;
};

// What opening the mixer gave: the driver's name (nothing when no driver opened) and the lines
// to log about it (logged on the main thread: the log is not shared between threads).
struct OpenResult {
  std::optional<std::string> driver;
  std::vector<std::string> log;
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

  // Opening the mixer on a thread of its own, so that probing sound drivers never holds up a
  // frame; until it is done the output is silent.
  // An SDL thread rather than a std::thread: SDL frees what it keeps per thread (its error
  // text) only for threads it started itself.
  SDL_Thread* opener = nullptr;
  std::atomic<bool> openerDone{false};
  OpenResult openResult;  // written by the opener before openerDone
  bool opening = false;

  std::vector<std::uint8_t> silenceBytes;
  Mix_Chunk* silence = nullptr;  // what a streamed playback's channel plays under its effect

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
  // Decodes a short clip whole for the mixer (clips loaded before the mixer was open are
  // decoded on their first play). Null when it cannot be decoded.
  Mix_Chunk* Chunk(ClipData& data);
  // Takes the mixer over once the opener is done (or, with `wait`, after waiting for it).
  void FinishOpening(bool wait);
};

}  // namespace platform::audio

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#define OV_EXCLUDE_STATIC_CALLBACKS  // the default callbacks would be unused statics here
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <iterator>
#include <optional>
#include <type_traits>

#include "platform/AudioInternal.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SharedLibrary.h"

namespace platform {
namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;     // stereo output
constexpr int kMixBufferFrames = 1024;
constexpr int kFirstChannelCount = 16;  // the game needs 9 at most: six effects, three long sounds
constexpr std::size_t kMaxRecorded = 10000;  // a long run keeps the newest plays only
constexpr std::size_t kSilenceBytes = 4096;  // the looping silent chunk under a stream
constexpr int kDecodeBytes = 4096;           // what a stream decodes at a time
// Decoder calls in one mixing pass that give nothing (damage, an empty looping file) before
// the stream counts as ended, so that the mixer's thread never spins.
constexpr int kMaxFruitlessDecodes = 64;
const char* const kResourcePrefix = "Sounds/";

// The mixing channels are global to SDL_mixer, so every output that opened the mixer shares one
// pool; it starts again when the mixer is opened afresh.
struct ChannelPool {
  int users = 0;
  int count = 0;
  std::vector<int> free;
};
ChannelPool& Pool() {
  static ChannelPool pool;
  return pool;
}

// Seconds of a WAV file, from its header (SDL reads it without any audio device).
std::optional<double> WavLength(const std::string& path) {
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return std::nullopt;
  SDL_FreeWAV(buffer);
  const double bytesPerSecond = static_cast<double>(wav.freq) * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
  if (bytesPerSecond <= 0) return std::nullopt;
  return length / bytesPerSecond;
}

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

}  // namespace

namespace audio {
const MixerLibrary& Mixer() {
  static const MixerLibrary lib = [] {
    MixerLibrary m;
    void* handle = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      m.error = why ? why : kMixerLibrary;
      return m;
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
      const bool found = platform::FindFunction(handle, fn, name);
      if (!found && all) m.error = std::string(kMixerLibrary) + " lacks " + name;
      all = all && found;
    };
    find(m.Init, "Mix_Init");
    find(m.OpenAudio, "Mix_OpenAudio");
    find(m.CloseAudio, "Mix_CloseAudio");
    find(m.QuerySpec, "Mix_QuerySpec");
    find(m.AllocateChannels, "Mix_AllocateChannels");
    find(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(m.FreeChunk, "Mix_FreeChunk");
    find(m.MasterVolume, "Mix_MasterVolume");
    find(m.Volume, "Mix_Volume");
    find(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(m.HaltChannel, "Mix_HaltChannel");
    find(m.Playing, "Mix_Playing");
    find(m.Pause, "Mix_Pause");
    find(m.Resume, "Mix_Resume");
    find(m.RegisterEffect, "Mix_RegisterEffect");
    m.loaded = all;
    return m;
  }();
  return lib;
}
}  // namespace audio

namespace {

// Opens the mixer on the default device, else on the dummy driver (SDL never picks it by
// itself). Touches nothing but SDL's audio, so it may run on a thread of its own.
audio::OpenResult OpenMixer() {
  audio::OpenResult result;
  auto tryOpen = [](std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (audio::Mixer().OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixBufferFrames) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  };
  const audio::MixerLibrary& mixer = audio::Mixer();
  if (!mixer.loaded) {
    result.log.push_back("Audio: no mixer (" + mixer.error + "), playing silently");
    return result;
  }
  if ((mixer.Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    result.log.push_back(std::string("Audio: no Ogg Vorbis decoder: ") + Mix_GetError());
  std::string error;
  if (!tryOpen(error)) {
    result.log.push_back("Audio: no sound device (" + error + "), playing on the dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool ok = tryOpen(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
      result.log.push_back("Audio: the dummy driver failed too (" + error + "), playing silently");
      return result;
    }
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  result.driver = std::string(driver ? driver : "unknown");
  return result;
}

// Makes an opened mixer the output's: the shared channel pool and the silent chunk that
// streamed playbacks run under. Main thread only.
void AdoptMixer(audio::OutputImpl& o, const audio::OpenResult& result) {
  for (const std::string& line : result.log) Log(line);
  if (!result.driver) return;
  ChannelPool& pool = Pool();
  if (pool.users++ == 0) {
    pool.count = audio::Mixer().AllocateChannels(kFirstChannelCount);
    pool.free.clear();
    for (int c = pool.count - 1; c >= 0; --c) pool.free.push_back(c);
  }
  o.silenceBytes.assign(kSilenceBytes, 0);
  o.silence = audio::Mixer().QuickLoad_RAW(o.silenceBytes.data(), static_cast<Uint32>(o.silenceBytes.size()));
  o.device = true;
  o.driver = *result.driver;
}

// Seconds of an Ogg Vorbis file as its decoder sees it; nothing when it does not open.
std::optional<double> StreamLength(const std::string& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
  const double seconds = ov_time_total(&file, -1);
  const bool ok = ov_info(&file, -1) != nullptr && seconds >= 0;
  ov_clear(&file);
  if (!ok) return std::nullopt;
  return seconds;
}

}  // namespace

// ---------------------------------------------------------------- clips

AudioClip::AudioClip(std::string name, double length, std::unique_ptr<audio::ClipData> data)
    : name_(std::move(name)), length_(length), data_(std::move(data)) {}

AudioClip::~AudioClip() {
  // Freeing a chunk halts the channels that play it.
  if (data_ && data_->chunk) audio::Mixer().FreeChunk(data_->chunk);
}

bool AudioClip::Streamed() const { return data_ && data_->streamed; }

// ---------------------------------------------------------------- output internals

namespace audio {

Stream::~Stream() {
  if (convert_) SDL_FreeAudioStream(convert_);
  if (file_) {
    ov_clear(file_);
    delete file_;
  }
}

std::unique_ptr<Stream> Stream::Open(const std::string& path, bool loop) {
  auto s = std::make_unique<Stream>();
  s->file_ = new OggVorbis_File;
  if (ov_fopen(path.c_str(), s->file_) != 0) {
    delete s->file_;
    s->file_ = nullptr;
    return nullptr;
  }
  const vorbis_info* info = ov_info(s->file_, -1);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!info || info->channels < 1 || info->rate < 1 || !audio::Mixer().loaded ||
      audio::Mixer().QuerySpec(&freq, &format, &channels) == 0)
    return nullptr;
  s->convert_ = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                   format, static_cast<Uint8>(channels), freq);
  if (!s->convert_) return nullptr;
  s->loop_ = loop;
  s->outputBytesPerSecond_ = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return s;
}

void Stream::Decode() {
  char pcm[kDecodeBytes];
  int section = 0;
  const long n = ov_read(file_, pcm, sizeof pcm, 0 /* little-endian */, 2, 1, &section);
  if (n > 0) {
    soundSinceRewind_ = true;
    if (SDL_AudioStreamPut(convert_, pcm, static_cast<int>(n)) == 0) return;
  } else if (n == OV_HOLE) {
    return;  // a gap in the data: carry on after it
  } else if (n == 0 && loop_ && soundSinceRewind_ && ov_pcm_seek(file_, 0) == 0) {
    soundSinceRewind_ = false;  // a file with no sound at all must not loop for ever
    return;
  }
  ended_ = true;
  SDL_AudioStreamFlush(convert_);
}

void Stream::Effect(int, void* buffer, int bytes, void* self) {
  auto* s = static_cast<Stream*>(self);
  auto* out = static_cast<Uint8*>(buffer);
  int got = 0, fruitless = 0;
  while (got < bytes) {
    const int n = SDL_AudioStreamGet(s->convert_, out + got, bytes - got);
    if (n > 0) {
      got += n;
      fruitless = 0;
      continue;
    }
    if (n < 0 || s->ended_) break;
    if (++fruitless > kMaxFruitlessDecodes) {
      s->ended_ = true;
      SDL_AudioStreamFlush(s->convert_);
      continue;
    }
    s->Decode();
  }
  // The mixer's format is signed 16-bit, whose silence is zero.
  if (got < bytes) std::memset(out + got, 0, static_cast<std::size_t>(bytes - got));
  if (s->ended_ && got < bytes) s->finished = true;
}

Mix_Chunk* OutputImpl::Chunk(ClipData& data) {
  if (!data.chunk && device && !data.streamed) data.chunk = audio::Mixer().LoadWAV_RW(SDL_RWFromFile(data.path.c_str(), "rb"), 1);
  return data.chunk;
}

void OutputImpl::FinishOpening(bool wait) {
  if (!opening || (!wait && !openerDone.load())) return;
  SDL_WaitThread(opener, nullptr);
  opener = nullptr;
  opening = false;
  AdoptMixer(*this, openResult);
  if (!device) return;
  // Looping sounds started while the output was silent go on on the device; a short sound
  // that began then is over or nearly so.
  for (AudioSource* s : sources) s->ContinueOnDevice();
  // A mute or pause asked for while the device was still opening holds on the device too.
  if (muted) audio::Mixer().MasterVolume(0);
  if (paused) audio::Mixer().Pause(-1);
}

int OutputImpl::AcquireChannel() {
  if (!open || !device) return -1;
  ChannelPool& pool = Pool();
  if (pool.free.empty()) {
    const int grown = audio::Mixer().AllocateChannels(std::max(kFirstChannelCount, pool.count * 2));
    for (int c = grown - 1; c >= pool.count; --c) pool.free.push_back(c);
    pool.count = grown;
    if (pool.free.empty()) return -1;
  }
  const int c = pool.free.back();
  pool.free.pop_back();
  return c;
}

void OutputImpl::ReleaseChannel(int channel) {
  if (channel < 0 || !open || !device) return;
  audio::Mixer().HaltChannel(channel);
  Pool().free.push_back(channel);
}

void OutputImpl::Record(const AudioClip& clip, float volume, bool loop) {
  if (played.size() >= kMaxRecorded) played.erase(played.begin(), played.begin() + kMaxRecorded / 2);
  PlayedSound p;
  p.clip = clip.Name();
  p.volume = volume;
  p.loop = loop;
  p.time = Now();
  p.frame = Engine::Exists() ? Engine::Get().GetTime().frameCount : -1;
  played.push_back(std::move(p));
}

}  // namespace audio

// ---------------------------------------------------------------- Audio

Audio& Audio::Get() {
  if (Engine::Exists()) return Engine::Get().GetAudio();
  static Audio standalone(Output::Silent, Resources::FindAssetDirectory("") + "/sounds");
  return standalone;
}

Audio::Audio(Output output, std::string soundDirectory, std::function<double()> clock)
    : impl_(std::make_shared<audio::OutputImpl>()) {
  impl_->open = true;
  impl_->directory = std::move(soundDirectory);
  impl_->clock = std::move(clock);
  if (output == Output::Device) {
    AdoptMixer(*impl_, OpenMixer());
  } else if (output == Output::DeviceInBackground) {
    audio::OutputImpl* o = impl_.get();
    o->opening = true;
    o->opener = SDL_CreateThread(
        [](void* data) {
          auto* out = static_cast<audio::OutputImpl*>(data);
          out->openResult = OpenMixer();
          out->openerDone = true;
          return 0;
        },
        "fifty-up audio", o);
    if (!o->opener) {
      // No thread to be had: open it here, as a plain start would.
      o->opening = false;
      AdoptMixer(*o, OpenMixer());
    }
  }
}

Audio::~Audio() {
  audio::OutputImpl& o = *impl_;
  o.FinishOpening(true);
  for (AudioSource* s : o.sources) s->Stop();
  if (o.device) {
    for (auto& weak : o.loaded) {
      if (auto clip = weak.lock(); clip && clip->Data()->chunk) {
        audio::Mixer().FreeChunk(clip->Data()->chunk);
        clip->Data()->chunk = nullptr;
      }
    }
    ChannelPool& pool = Pool();
    if (--pool.users == 0) {
      pool.free.clear();
      pool.count = 0;
    }
    if (o.silence) audio::Mixer().FreeChunk(o.silence);
    o.silence = nullptr;
    audio::Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  o.cache.clear();
  o.open = false;
  o.device = false;
}

bool Audio::HasDevice() const { return impl_->device; }
bool Audio::DeviceOpening() const { return impl_->opening; }
void Audio::Poll(bool wait) { impl_->FinishOpening(wait); }

void Audio::SetMuted(bool muted) {
  impl_->muted = muted;
  if (impl_->device) audio::Mixer().MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}
bool Audio::Muted() const { return impl_->muted; }

void Audio::SetPaused(bool paused) {
  if (impl_->paused == paused) return;
  impl_->paused = paused;
  if (!impl_->device) return;
  if (paused) {
    audio::Mixer().Pause(-1);
  } else {
    audio::Mixer().Resume(-1);
  }
}
bool Audio::Paused() const { return impl_->paused; }
std::string Audio::DriverName() const { return impl_->driver; }
const std::string& Audio::SoundDirectory() const { return impl_->directory; }

namespace {
// The one subfolder of the sounds folder that holds clips: the recordings of the reading voice.
constexpr const char* kSpeechFolder = "speech/";

// A name that stays inside the folder: a file name, or "speech/" and a file name.
bool SafeClipName(const std::string& pName) {
  std::string_view n = pName;
  if (n.rfind(kSpeechFolder, 0) == 0) n.remove_prefix(std::strlen(kSpeechFolder));
  return !n.empty() && n.find("..") == std::string_view::npos && n.find('/') == std::string_view::npos &&
         n.find('\\') == std::string_view::npos;
}
}  // namespace

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& name) {
  audio::OutputImpl& o = *impl_;
  if (auto it = o.cache.find(name); it != o.cache.end()) return it->second;
  std::string file = name.rfind(kResourcePrefix, 0) == 0 ? name.substr(std::strlen(kResourcePrefix)) : name;
  auto missing = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    if (o.reported.insert(name).second) Log("Audio: sound \"" + name + "\" " + why);
    return nullptr;
  };
  // Names come from the game's own tables; anything that could leave the folder is refused.
  if (!SafeClipName(file)) return missing("refused");
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string path = o.directory + "/" + file + ".ogg";
  bool ogg = true;
  if (!fs::is_regular_file(path, ec)) {
    path = o.directory + "/" + file + ".wav";
    ogg = false;
    if (!fs::is_regular_file(path, ec)) return missing("not found");
  }

  auto data = std::make_unique<audio::ClipData>();
  data->path = path;
  std::optional<double> seconds;
  if (ogg) {
    seconds = StreamLength(path);
    data->streamed = seconds && *seconds > Audio::kStreamSeconds;
  } else {
    seconds = WavLength(path);
  }
  if (o.device && !data->streamed) {
    // Short sounds are decoded whole when loaded, so that playing them costs nothing.
    Mix_Chunk* chunk = o.Chunk(*data);
    if (!chunk) return missing(std::string("could not be decoded: ") + Mix_GetError());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    audio::Mixer().QuerySpec(&freq, &format, &channels);
    const double bytesPerSecond = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
  }
  if (!seconds) return missing("could not be read");
  const double length = *seconds;
  auto clip = std::make_shared<AudioClip>(name, length, std::move(data));
  if (o.device) {
    o.loaded.erase(std::remove_if(o.loaded.begin(), o.loaded.end(), [](auto& w) { return w.expired(); }),
                   o.loaded.end());
    o.loaded.push_back(clip);
  }
  o.cache[name] = clip;
  return clip;
}

void Audio::UnloadUnused() {
  auto& cache = impl_->cache;
  for (auto it = cache.begin(); it != cache.end();)
    it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

std::size_t Audio::CachedClipCount() const { return impl_->cache.size(); }

const std::vector<PlayedSound>& Audio::Played() const { return impl_->played; }
void Audio::ClearPlayed() { impl_->played.clear(); }

std::vector<SourceState> Audio::Sources() const {
  std::vector<SourceState> out;
  for (const AudioSource* s : impl_->sources) {
    SourceState st;
    if (s->Owner()) st.object = s->Owner()->Name();
    if (s->Clip()) st.clip = s->Clip()->Name();
    st.volume = s->Volume();
    st.loop = s->Loop();
    st.playing = s->IsPlaying();
    out.push_back(std::move(st));
  }
  return out;
}

int Audio::PlayingCount() const {
  return static_cast<int>(std::count_if(impl_->sources.begin(), impl_->sources.end(),
                                        [](const AudioSource* s) { return s->IsPlaying(); }));
}

double Audio::Now() const { return impl_->Now(); }
void Audio::AdvanceClock(double seconds) { impl_->manualClock += seconds; }

}  // namespace platform

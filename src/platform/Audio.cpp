#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <iterator>
#include <optional>

#include "platform/AudioInternal.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace platform {
namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;     // stereo output
constexpr int kMixBufferFrames = 1024;
constexpr int kFirstChannelCount = 16;  // the game needs 9 at most: six effects, three long sounds
constexpr std::size_t kMaxRecorded = 10000;  // a long run keeps the newest plays only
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

std::uint32_t ReadLE32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t ReadLE64(const unsigned char* p) {
  return static_cast<std::uint64_t>(ReadLE32(p)) | static_cast<std::uint64_t>(ReadLE32(p + 4)) << 32;
}

std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seconds of an Ogg Vorbis file without decoding it: the sample rate from the identification
// header on the first page, the sample count from the granule position of the stream's last
// page. Nothing for a file that is not well-formed Ogg Vorbis.
std::optional<double> OggVorbisLength(const std::vector<unsigned char>& b) {
  constexpr std::size_t kPageHeader = 27;
  std::size_t pos = 0;
  std::uint32_t serial = 0;
  std::uint32_t rate = 0;
  std::optional<std::uint64_t> samples;
  bool first = true;
  while (pos + kPageHeader <= b.size()) {
    if (std::memcmp(&b[pos], "OggS", 4) != 0) return std::nullopt;
    const std::size_t segments = b[pos + 26];
    const std::size_t data = pos + kPageHeader + segments;
    if (data > b.size()) return std::nullopt;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += b[pos + kPageHeader + i];
    if (data + body > b.size()) return std::nullopt;
    const std::uint64_t granule = ReadLE64(&b[pos + 6]);
    const std::uint32_t pageSerial = ReadLE32(&b[pos + 14]);
    if (first) {
      // Packet type 1, "vorbis", version (4 bytes), channels (1), sample rate (4).
      if (body < 16 || b[data] != 1 || std::memcmp(&b[data + 1], "vorbis", 6) != 0) return std::nullopt;
      rate = ReadLE32(&b[data + 12]);
      serial = pageSerial;
      first = false;
    }
    // A granule of all ones marks a page on which no packet ends.
    if (pageSerial == serial && granule != ~std::uint64_t{0}) samples = granule;
    pos = data + body;
  }
  if (first || rate == 0 || !samples) return std::nullopt;
  return static_cast<double>(*samples) / rate;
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

// Opens the mixer on the default device, else on the dummy driver (SDL never picks it by
// itself). The driver's name, or nothing when neither opens.
std::optional<std::string> OpenMixer() {
  auto tryOpen = [](std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixBufferFrames) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  };
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log(std::string("Audio: no Ogg Vorbis decoder: ") + Mix_GetError());
  std::string error;
  if (!tryOpen(error)) {
    Log("Audio: no sound device (" + error + "), playing on the dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool ok = tryOpen(error);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!ok) {
      Log("Audio: the dummy driver failed too (" + error + "), playing silently");
      return std::nullopt;
    }
  }
  ChannelPool& pool = Pool();
  if (pool.users++ == 0) {
    pool.count = Mix_AllocateChannels(kFirstChannelCount);
    pool.free.clear();
    for (int c = pool.count - 1; c >= 0; --c) pool.free.push_back(c);
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string(driver ? driver : "unknown");
}

}  // namespace

// ---------------------------------------------------------------- clips

AudioClip::AudioClip(std::string name, double length, std::unique_ptr<audio::ClipData> data)
    : name_(std::move(name)), length_(length), data_(std::move(data)) {}

AudioClip::~AudioClip() {
  // Freeing a chunk halts the channels that play it.
  if (data_ && data_->chunk) Mix_FreeChunk(data_->chunk);
}

// ---------------------------------------------------------------- output internals

namespace audio {

int OutputImpl::AcquireChannel() {
  if (!open || !device) return -1;
  ChannelPool& pool = Pool();
  if (pool.free.empty()) {
    const int grown = Mix_AllocateChannels(std::max(kFirstChannelCount, pool.count * 2));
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
  Mix_HaltChannel(channel);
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
    if (auto driver = OpenMixer()) {
      impl_->device = true;
      impl_->driver = *driver;
    }
  }
}

Audio::~Audio() {
  audio::OutputImpl& o = *impl_;
  for (AudioSource* s : o.sources) s->Stop();
  if (o.device) {
    for (auto& weak : o.loaded) {
      if (auto clip = weak.lock(); clip && clip->Data()->chunk) {
        Mix_FreeChunk(clip->Data()->chunk);
        clip->Data()->chunk = nullptr;
      }
    }
    ChannelPool& pool = Pool();
    if (--pool.users == 0) {
      pool.free.clear();
      pool.count = 0;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  o.cache.clear();
  o.open = false;
  o.device = false;
}

bool Audio::HasDevice() const { return impl_->device; }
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
  double length = 0;
  if (o.device) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return missing(std::string("could not be decoded: ") + Mix_GetError());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const double bytesPerSecond = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    data->chunk = chunk;
  } else {
    std::optional<double> seconds;
    if (ogg) {
      if (auto bytes = ReadFile(path)) seconds = OggVorbisLength(*bytes);
    } else {
      seconds = WavLength(path);
    }
    if (!seconds) return missing("could not be read");
    length = *seconds;
  }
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

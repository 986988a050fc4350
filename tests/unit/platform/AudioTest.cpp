// SPDX-License-Identifier: GPL-3.0-or-later
// Audio: clips by name, sources with volume, looping, play, stop and a playing flag, on the
// silent output (headless runs, on a clock the test moves) and on a mixer opened on SDL's dummy
// driver; the retry on the dummy driver when the device will not open; and the record of plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioInternal.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using platform::Audio;
using platform::AudioSource;

namespace {

const std::string kSoundDir = std::string(FIFTYUP_ASSET_DIR) + "/sounds";

const char* const kAllSounds[] = {
    "ButtonClick", "SoftClick",  "MediumThud", "SmallThud",   "Chime",      "Ready",          "Set",
    "Go",          "LevelCompleted", "CorrectAnswer", "IncorrectAnswer", "ShowCorrectAnswer", "NewQuestion",
    "Checking",    "Warning",    "SuccessBig", "Popup",       "Select1",    "Snap",           "SmallWhoosh",
    "Whoosh",      "DropStateClick", "StateBump", "MusicMain", "Crowd",     "StarsTwinkle"};

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder of made-up sound files, removed afterwards.
class TempSounds {
 public:
  TempSounds() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("fiftyup-audio-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  ~TempSounds() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Dir() const { return dir_.string(); }
  void Write(const std::string& file, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(dir_ / file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Copy(const std::string& from, const std::string& to) const { fs::copy_file(from, dir_ / to); }

 private:
  fs::path dir_;
};

void PutLE(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A mono 16-bit WAV of a 440 Hz tone.
std::vector<unsigned char> ToneWav(int rate, double seconds) {
  const auto samples = static_cast<std::uint32_t>(std::lround(rate * seconds));
  std::vector<unsigned char> b;
  b.reserve(44 + samples * 2);
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
  };
  tag("RIFF");
  PutLE(b, 36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  PutLE(b, 16, 4);
  PutLE(b, 1, 2);  // PCM
  PutLE(b, 1, 2);  // mono
  PutLE(b, static_cast<std::uint32_t>(rate), 4);
  PutLE(b, static_cast<std::uint32_t>(rate * 2), 4);
  PutLE(b, 2, 2);
  PutLE(b, 16, 2);
  tag("data");
  PutLE(b, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double v = 8000 * std::sin(2 * 3.14159265358979 * 440 * i / rate);
    PutLE(b, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
  }
  return b;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearLogLines();
    platform::SetLogToStderr(false);
  }
  void TearDown() override { platform::SetLogToStderr(true); }
};

// ---------------------------------------------------------------- clips

TEST_F(AudioTest, ClipsLoadByResourceNameAndAreSharedWhileHeld) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  auto click = audio.LoadClip("Sounds/ButtonClick");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Name(), "Sounds/ButtonClick");
  EXPECT_EQ(audio.LoadClip("Sounds/ButtonClick"), click);
  EXPECT_NE(audio.LoadClip("ButtonClick"), nullptr);  // the bare file name works too
  EXPECT_EQ(audio.CachedClipCount(), 2u);

  click.reset();
  audio.UnloadUnused();
  EXPECT_EQ(audio.CachedClipCount(), 0u);
}

TEST_F(AudioTest, MissingAndRefusedNamesGiveNullAndOneLogLine) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  struct Case {
    const char* name;
    const char* log;
  } cases[] = {
      {"Sounds/NoSuchSound", "\"Sounds/NoSuchSound\" not found"},
      {"Sounds/../sounds/ButtonClick", "refused"},
      {"Sounds/a/b", "refused"},
      {"Sounds/", "refused"},
      {"Sounds/speech/", "refused"},
      {"Sounds/speech/../ButtonClick", "refused"},
      {"Sounds/speech/a/b", "refused"},
      {"Sounds/other/ButtonClick", "refused"},
      {"Sounds/speech/0000000000000000", "not found"},
  };
  for (const Case& c : cases) {
    platform::ClearLogLines();
    EXPECT_EQ(audio.LoadClip(c.name), nullptr) << c.name;
    EXPECT_EQ(audio.LoadClip(c.name), nullptr) << c.name;
    ASSERT_EQ(platform::LogLines().size(), 1u) << c.name;
    EXPECT_TRUE(platform::LogContains(c.log)) << c.name << ": " << platform::LogLines()[0];
  }
}

// The silent output reads a clip's length from the file's headers; it must agree with the
// length of the sound the mixer decodes, or pools would free up at the wrong moments.
TEST_F(AudioTest, SilentLengthsMatchTheDecodedSoundForEveryGameSound) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Audio silent(Audio::Output::Silent, kSoundDir);
  Audio mixer(Audio::Output::Device, kSoundDir);
  ASSERT_TRUE(mixer.HasDevice());
  for (const char* name : kAllSounds) {
    auto a = silent.LoadClip(std::string("Sounds/") + name);
    auto b = mixer.LoadClip(std::string("Sounds/") + name);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_NE(b, nullptr) << name;
    EXPECT_GT(a->Length(), 0.005) << name;
    EXPECT_NEAR(a->Length(), b->Length(), 0.002) << name;
  }
}

TEST_F(AudioTest, WavFilesLoadWithTheirLengthOnBothOutputs) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TempSounds files;
  files.Write("Tone.wav", ToneWav(22050, 0.5));
  Audio silent(Audio::Output::Silent, files.Dir());
  Audio mixer(Audio::Output::Device, files.Dir());
  for (Audio* audio : {&silent, &mixer}) {
    auto tone = audio->LoadClip("Sounds/Tone");
    ASSERT_NE(tone, nullptr) << audio->DriverName();
    EXPECT_NEAR(tone->Length(), 0.5, 0.002) << audio->DriverName();
  }
}

TEST_F(AudioTest, DamagedFilesGiveNullOnBothOutputs) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TempSounds files;
  const auto good = ReadBytes(kSoundDir + "/Chime.ogg");
  ASSERT_GT(good.size(), 200u);
  std::mt19937 rng(7);
  std::vector<unsigned char> noise(4000);
  for (auto& byte : noise) byte = static_cast<unsigned char>(rng());
  files.Write("Noise.ogg", noise);
  files.Write("Empty.ogg", {});
  files.Write("Truncated.ogg", std::vector<unsigned char>(good.begin(), good.begin() + 40));
  auto wav = ToneWav(22050, 0.1);
  files.Write("Headless.wav", std::vector<unsigned char>(wav.begin(), wav.begin() + 20));

  Audio silent(Audio::Output::Silent, files.Dir());
  Audio mixer(Audio::Output::Device, files.Dir());
  for (Audio* audio : {&silent, &mixer}) {
    for (const char* name : {"Noise", "Empty", "Truncated", "Headless"}) {
      platform::ClearLogLines();
      EXPECT_EQ(audio->LoadClip(std::string("Sounds/") + name), nullptr) << name << " on " << audio->DriverName();
      EXPECT_EQ(platform::LogLines().size(), 1u) << name << " on " << audio->DriverName();
    }
  }
}

// ---------------------------------------------------------------- sources, silent output

TEST_F(AudioTest, SilentSourcePlaysForTheClipLengthOnTheAudioClock) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  auto chime = audio.LoadClip("Sounds/Chime");
  ASSERT_NE(chime, nullptr);
  AudioSource source(audio);
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(chime);
  source.SetVolume(0.7f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  audio.AdvanceClock(chime->Length() * 0.9);
  EXPECT_TRUE(source.IsPlaying());
  audio.AdvanceClock(chime->Length() * 0.2);
  EXPECT_FALSE(source.IsPlaying());

  // Play again restarts from the beginning.
  source.Play();
  audio.AdvanceClock(chime->Length() * 0.9);
  source.Play();
  audio.AdvanceClock(chime->Length() * 0.9);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, SilentLoopPlaysUntilStoppedAndLoopingIsTakenAtPlay) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  AudioSource source(audio);
  source.SetClip(audio.LoadClip("Sounds/SoftClick"));
  source.SetLoop(true);
  source.Play();
  source.SetLoop(false);  // the playback under way keeps looping
  audio.AdvanceClock(600);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  source.Play();  // now without looping
  audio.AdvanceClock(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipIsSilenceAndChangingTheClipStopsPlayback) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  AudioSource source(audio);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(audio.LoadClip("Sounds/NoSuchSound"));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(audio.Played().empty());

  source.SetClip(audio.LoadClip("Sounds/Crowd"));
  source.SetLoop(true);
  source.Play();
  source.SetClip(audio.LoadClip("Sounds/Chime"));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeIsHeldBetweenZeroAndOne) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  AudioSource source(audio);
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {-0.2f, 0}, {1.7f, 1}, {NAN, 0}, {INFINITY, 0}, {0, 0}, {1, 1}};
  for (const auto& c : cases) {
    source.SetVolume(c.in);
    EXPECT_EQ(source.Volume(), c.out) << c.in;
  }
}

TEST_F(AudioTest, EveryPlayIsRecordedWithClipVolumeLoopAndTime) {
  Audio audio(Audio::Output::Silent, kSoundDir);
  AudioSource a(audio), b(audio);
  a.SetClip(audio.LoadClip("Sounds/ButtonClick"));
  a.SetVolume(0.8f);
  a.Play();
  audio.AdvanceClock(0.25);
  b.SetClip(audio.LoadClip("Sounds/MusicMain"));
  b.SetLoop(true);
  b.Play();
  b.SetVolume(0.3f);  // later changes are not plays

  const auto& played = audio.Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "Sounds/ButtonClick");
  EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
  EXPECT_FALSE(played[0].loop);
  EXPECT_DOUBLE_EQ(played[0].time, 0);
  EXPECT_EQ(played[1].clip, "Sounds/MusicMain");
  EXPECT_FLOAT_EQ(played[1].volume, 1);
  EXPECT_TRUE(played[1].loop);
  EXPECT_DOUBLE_EQ(played[1].time, 0.25);

  const auto sources = audio.Sources();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[1].clip, "Sounds/MusicMain");
  EXPECT_FLOAT_EQ(sources[1].volume, 0.3f);
  EXPECT_TRUE(sources[1].playing);
  ASSERT_LT(a.Clip()->Length(), 0.25);
  EXPECT_FALSE(sources[0].playing);  // the click is over
  EXPECT_EQ(audio.PlayingCount(), 1);

  audio.ClearPlayed();
  EXPECT_TRUE(audio.Played().empty());
}

// ---------------------------------------------------------------- sources, mixer output

TEST_F(AudioTest, MixerSourcesPlayTogetherEachOnItsOwnChannel) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Audio audio(Audio::Output::Device, kSoundDir);
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_EQ(audio.DriverName(), "dummy");
  auto music = audio.LoadClip("Sounds/MusicMain");
  ASSERT_NE(music, nullptr);
  // More sources than the mixer starts with: it grows.
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(std::make_unique<AudioSource>(audio));
    sources.back()->SetClip(music);
    sources.back()->SetLoop(true);
    sources.back()->SetVolume(0.02f);
    sources.back()->Play();
  }
  EXPECT_EQ(audio.PlayingCount(), 40);
  sources[3]->Stop();
  EXPECT_FALSE(sources[3]->IsPlaying());
  EXPECT_TRUE(sources[4]->IsPlaying());
  sources.erase(sources.begin() + 5);  // a destroyed source gives its channel back, silenced
  EXPECT_EQ(audio.PlayingCount(), 38);
  auto extra = std::make_unique<AudioSource>(audio);
  extra->SetClip(music);
  extra->Play();
  EXPECT_EQ(audio.PlayingCount(), 39);
  EXPECT_EQ(audio.Played().size(), 41u);
}

TEST_F(AudioTest, DestroyingTheSceneObjectSilencesItsSourceAtOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Audio silent(Audio::Output::Silent, kSoundDir);
  Audio mixer(Audio::Output::Device, kSoundDir);
  for (Audio* audio : {&silent, &mixer}) {
    platform::Scene scene;
    platform::SceneObject* o = scene.CreateObject("Sounds: TavSound: Crowd");
    AudioSource* source = o->AddComponent<AudioSource>(*audio);
    source->SetClip(audio->LoadClip("Sounds/Crowd"));
    source->SetLoop(true);
    source->Play();
    ASSERT_EQ(audio->Sources().size(), 1u);
    EXPECT_EQ(audio->Sources()[0].object, "Sounds: TavSound: Crowd");
    scene.Destroy(o);
    EXPECT_FALSE(source->IsPlaying()) << audio->DriverName();
    scene.FreeDestroyed();
    EXPECT_TRUE(audio->Sources().empty());
  }
}

TEST_F(AudioTest, ASourceThatOutlivesItsAudioPlaysNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  for (Audio::Output output : {Audio::Output::Silent, Audio::Output::Device}) {
    auto audio = std::make_unique<Audio>(output, kSoundDir);
    auto source = std::make_unique<AudioSource>(*audio);
    auto clip = audio->LoadClip("Sounds/Crowd");
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    audio.reset();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    source->SetVolume(0.5f);
    EXPECT_FALSE(source->IsPlaying());
    source.reset();
  }
}

// ---------------------------------------------------------------- streamed sounds

// Music is decoded while it plays: the clip holds no decoded sound, every playback has a
// decoder of its own, and the sound it gives is the file's, to its end or round and round.
TEST_F(AudioTest, LongSoundsStreamFromTheirFileInsteadOfBeingDecodedWhole) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Audio mixer(Audio::Output::Device, kSoundDir);
  ASSERT_TRUE(mixer.HasDevice());
  auto music = mixer.LoadClip("Sounds/MusicMain");
  auto crowd = mixer.LoadClip("Sounds/Crowd");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(crowd, nullptr);
  EXPECT_TRUE(music->Streamed());
  EXPECT_EQ(music->Data()->chunk, nullptr);
  EXPECT_GT(music->Length(), Audio::kStreamSeconds);
  EXPECT_FALSE(crowd->Streamed()) << "short sounds are decoded whole, ready to play at once";
  EXPECT_NE(crowd->Data()->chunk, nullptr);

  // Two sources play the same music at once, each from its own decoder.
  AudioSource a(mixer), b(mixer);
  for (AudioSource* s : {&a, &b}) {
    s->SetClip(music);
    s->SetLoop(true);
    s->SetVolume(0.01f);
    s->Play();
  }
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  a.Stop();
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  b.Play();  // starts again from the beginning
  EXPECT_TRUE(b.IsPlaying());

  // What the mixer's thread reads, read here by hand: the whole piece in the mixer's format,
  // then silence and the end; when looping, sound again after the end.
  for (bool loop : {false, true}) {
    auto stream = platform::audio::Stream::Open(music->Data()->path, loop);
    ASSERT_NE(stream, nullptr);
    const double bytesPerSecond = stream->OutputBytesPerSecond();
    ASSERT_GT(bytesPerSecond, 0);
    std::vector<std::int16_t> buffer(4096);
    const int bytes = static_cast<int>(buffer.size() * sizeof(std::int16_t));
    double seconds = 0;
    bool soundAfterTheEnd = false;
    while (!stream->finished && seconds < music->Length() + 5) {
      std::fill(buffer.begin(), buffer.end(), std::int16_t{1234});
      platform::audio::Stream::Effect(0, buffer.data(), bytes, stream.get());
      if (seconds > music->Length() + 1)
        for (std::int16_t v : buffer) soundAfterTheEnd = soundAfterTheEnd || v != 0;
      seconds += bytes / bytesPerSecond;
    }
    if (loop) {
      EXPECT_FALSE(stream->finished);
      EXPECT_TRUE(soundAfterTheEnd);
    } else {
      EXPECT_TRUE(stream->finished);
      EXPECT_NEAR(seconds, music->Length(), 0.1);
    }
  }
}

// ---------------------------------------------------------------- opening the device

// SDL never falls back to a silent device by itself: a device that cannot be opened (here a
// driver that does not exist) must end on the dummy driver, with one log line saying so.
TEST_F(AudioTest, ADeviceThatWillNotOpenFallsBackToTheDummyDriver) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  Audio audio(Audio::Output::Device, kSoundDir);
  EXPECT_TRUE(audio.HasDevice());
  EXPECT_EQ(audio.DriverName(), "dummy");
  EXPECT_TRUE(platform::LogContains("Audio: no sound device")) << (platform::LogLines().empty() ? "" : platform::LogLines()[0]);
  AudioSource source(audio);
  source.SetClip(audio.LoadClip("Sounds/Crowd"));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
}

// A window opens its device in the background. Until it is open the output is silent and
// keeps time on the clock; once it is, looping sounds go on on the device without being played
// (or recorded) again, and clips loaded before are decoded when first played.
TEST_F(AudioTest, ADeviceOpenedInTheBackgroundTakesOverWhatIsPlaying) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Audio audio(Audio::Output::DeviceInBackground, kSoundDir);
  EXPECT_TRUE(audio.DeviceOpening());
  EXPECT_FALSE(audio.HasDevice());
  auto music = audio.LoadClip("Sounds/MusicMain");
  auto click = audio.LoadClip("Sounds/ButtonClick");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(click, nullptr);
  AudioSource loop(audio), effect(audio), idle(audio);
  loop.SetClip(music);
  loop.SetLoop(true);
  loop.SetVolume(0.01f);
  loop.Play();
  idle.SetClip(music);
  EXPECT_TRUE(loop.IsPlaying());

  audio.Poll(true);
  EXPECT_FALSE(audio.DeviceOpening());
  ASSERT_TRUE(audio.HasDevice());
  EXPECT_EQ(audio.DriverName(), "dummy");
  EXPECT_TRUE(loop.IsPlaying());
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_EQ(audio.Played().size(), 1u);
  effect.SetClip(click);
  effect.SetVolume(0.01f);
  effect.Play();
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_NE(click->Data()->chunk, nullptr);
  EXPECT_EQ(audio.Played().size(), 2u);
  audio.Poll();  // nothing more to do
  EXPECT_TRUE(loop.IsPlaying());
}

// An output that goes before its device has opened waits for it and closes it.
TEST_F(AudioTest, AnOutputClosedWhileItsDeviceOpensClosesItCleanly) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  for (int i = 0; i < 3; ++i) {
    Audio audio(Audio::Output::DeviceInBackground, kSoundDir);
    AudioSource source(audio);
    source.SetClip(audio.LoadClip("Sounds/Crowd"));
    source.Play();
  }
  Audio after(Audio::Output::Device, kSoundDir);
  EXPECT_TRUE(after.HasDevice());
}

TEST_F(AudioTest, AHeadlessEngineNeverOpensADevice) {
  GameHarness game(HarnessOptions::EngineOnly());
  Audio& audio = game.Engine().GetAudio();
  EXPECT_EQ(&Audio::Get(), &audio);
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(audio.DriverName(), "silent");

  // The engine's real-time clock drives it, and plays carry the frame number.
  platform::SceneObject* o = game.Engine().CreateObject("Effect");
  AudioSource* source = o->AddComponent<AudioSource>();
  auto chime = audio.LoadClip("Sounds/Chime");
  source->SetClip(chime);
  game.Step(3);
  source->Play();
  ASSERT_EQ(audio.Played().size(), 1u);
  EXPECT_EQ(audio.Played()[0].frame, 3);
  EXPECT_NEAR(audio.Played()[0].time, 3.0 / 60, 1e-6);
  const int framesOfChime = static_cast<int>(std::ceil(chime->Length() * 60));
  game.Step(framesOfChime - 1);
  EXPECT_TRUE(source->IsPlaying());
  game.Step(2);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace

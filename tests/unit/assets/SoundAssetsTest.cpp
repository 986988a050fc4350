// SPDX-License-Identifier: GPL-3.0-or-later
// Every sound the game plays by name exists in assets/sounds/ and decodes through SDL_mixer,
// and the decoded audio is fit to ship: a plausible length for its use, no clipping, not
// silent, one-shots that start promptly and begin and end at silence (no click), loops whose
// last sample flows into the first, effects of a consistent loudness and music below them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

enum class Kind { Effect, Voice, Loop, Music };

struct SoundCase {
  const char* name;
  Kind kind;
  double minSeconds;
  double maxSeconds;
  double maxOnsetSeconds = 0.03;  // one-shots: time to come within 20 dB of the peak
};

// The sounds the game loads ("Sounds/" + name), with the length each may have given where it
// is played: the soft tick repeats every 40 ms on the roulette, the warning every 2 s, the
// countdown words follow each other about once a second, the music loop runs at least 45 s.
const SoundCase kSounds[] = {
    {"ButtonClick", Kind::Effect, 0.02, 0.25},
    {"SoftClick", Kind::Effect, 0.01, 0.10},
    {"MediumThud", Kind::Effect, 0.10, 0.80},
    {"SmallThud", Kind::Effect, 0.05, 0.50},
    {"Chime", Kind::Effect, 0.30, 2.50},
    {"Ready", Kind::Voice, 0.25, 1.20},
    {"Set", Kind::Voice, 0.20, 1.00},
    {"Go", Kind::Voice, 0.20, 1.00},
    {"LevelCompleted", Kind::Effect, 1.00, 5.00},
    {"CorrectAnswer", Kind::Effect, 0.20, 1.50},
    {"IncorrectAnswer", Kind::Effect, 0.20, 1.50},
    {"ShowCorrectAnswer", Kind::Effect, 0.20, 2.00},
    {"NewQuestion", Kind::Effect, 0.10, 1.20},
    {"Checking", Kind::Effect, 0.30, 2.50},
    {"Warning", Kind::Effect, 0.05, 1.00},
    {"SuccessBig", Kind::Effect, 1.50, 8.00},
    {"Popup", Kind::Effect, 0.03, 0.50},
    {"Select1", Kind::Effect, 0.03, 0.50},
    {"Snap", Kind::Effect, 0.03, 0.50},
    {"SmallWhoosh", Kind::Effect, 0.10, 0.80},
    {"Whoosh", Kind::Effect, 0.20, 1.50, 0.12},  // swells as the word drops
    {"DropStateClick", Kind::Effect, 0.02, 0.40},
    {"StateBump", Kind::Effect, 0.05, 0.50},
    {"MusicMain", Kind::Music, 45.0, 180.0},
    {"Crowd", Kind::Loop, 4.0, 30.0},
    {"StarsTwinkle", Kind::Loop, 3.0, 30.0},
};

bool IsOneShot(Kind k) { return k == Kind::Effect || k == Kind::Voice; }

std::string SoundPath(const std::string& name) { return std::string(FIFTYUP_ASSET_DIR) + "/sounds/" + name + ".ogg"; }

double ToDb(double amplitude) { return amplitude > 0 ? 20.0 * std::log10(amplitude) : -1000.0; }

// Interleaved stereo float frames, as the mixer decoded them.
struct Decoded {
  std::vector<float> samples;
  std::size_t Frames() const { return samples.size() / kChannels; }
  double Seconds() const { return static_cast<double>(Frames()) / kRate; }
  // Mean square over [first, first + count) frames, both channels.
  double Power(std::size_t first, std::size_t count) const {
    double sum = 0;
    const std::size_t end = std::min(Frames(), first + count);
    for (std::size_t i = first * kChannels; i < end * kChannels; ++i) sum += double(samples[i]) * samples[i];
    return end > first ? sum / double((end - first) * kChannels) : 0.0;
  }
  double Peak(std::size_t first, std::size_t count) const {
    float p = 0;
    const std::size_t end = std::min(Frames(), first + count);
    for (std::size_t i = first * kChannels; i < end * kChannels; ++i) p = std::max(p, std::fabs(samples[i]));
    return p;
  }
  // Loudest RMS over windows of `windowSec`, in dBFS.
  double LoudestWindowDb(double windowSec) const {
    const auto window = static_cast<std::size_t>(windowSec * kRate);
    const std::size_t hop = std::max<std::size_t>(1, window / 10);
    double best = 0;
    if (Frames() <= window) return 10.0 * std::log10(std::max(Power(0, Frames()), 1e-30));
    for (std::size_t i = 0; i + window <= Frames(); i += hop) best = std::max(best, Power(i, window));
    return 10.0 * std::log10(std::max(best, 1e-30));
  }
};

class SoundAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << "SDL_mixer has no Ogg Vorbis decoder: " << Mix_GetError();
    // No format changes allowed: every chunk arrives as 44.1 kHz stereo float.
    ASSERT_EQ(Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, kChannels, 1024, nullptr, 0), 0) << Mix_GetError();
    for (const SoundCase& c : kSounds) {
      Mix_Chunk* chunk = Mix_LoadWAV(SoundPath(c.name).c_str());
      if (chunk == nullptr) continue;
      const float* data = reinterpret_cast<const float*>(chunk->abuf);
      decoded_[c.name].samples.assign(data, data + chunk->alen / sizeof(float));
      Mix_FreeChunk(chunk);
    }
  }
  static void TearDownTestSuite() {
    decoded_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static const Decoded* Find(const char* name) {
    auto it = decoded_.find(name);
    return it == decoded_.end() ? nullptr : &it->second;
  }
  static std::map<std::string, Decoded> decoded_;
};

std::map<std::string, Decoded> SoundAssets::decoded_;

TEST_F(SoundAssets, EveryNamedSoundDecodesWithALengthFitForItsUse) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fs::is_regular_file(SoundPath(c.name))) << SoundPath(c.name);
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr) << "Mix_LoadWAV could not decode " << SoundPath(c.name);
    EXPECT_GE(d->Seconds(), c.minSeconds);
    EXPECT_LE(d->Seconds(), c.maxSeconds);
  }
}

TEST_F(SoundAssets, TheFolderHoldsOnlyNamedSounds) {
  std::set<std::string> named;
  for (const SoundCase& c : kSounds) named.insert(std::string(c.name) + ".ogg");
  for (const auto& entry : fs::directory_iterator(std::string(FIFTYUP_ASSET_DIR) + "/sounds")) {
    if (entry.is_directory() && entry.path().filename() == "speech") continue;  // the voice, checked on its own
    EXPECT_TRUE(named.count(entry.path().filename().string())) << "not a sound the game plays: " << entry.path();
  }
}

TEST_F(SoundAssets, NothingClipsAndNothingIsSilent) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr);
    const std::size_t atFullScale =
        std::count_if(d->samples.begin(), d->samples.end(), [](float v) { return std::fabs(v) >= 0.999f; });
    EXPECT_EQ(atFullScale, 0u) << "samples at full scale";
    EXPECT_LT(ToDb(d->Peak(0, d->Frames())), -0.5) << "no headroom left for the mixer";
    EXPECT_GT(ToDb(d->Peak(0, d->Frames())), -12.0) << "mastered far too quietly";
    EXPECT_GT(d->LoudestWindowDb(0.1), -40.0) << "practically silent";
  }
}

TEST_F(SoundAssets, OneShotsStartPromptlyAndBeginAndEndAtSilence) {
  const auto edge = static_cast<std::size_t>(0.002 * kRate);
  for (const SoundCase& c : kSounds) {
    if (!IsOneShot(c.kind)) continue;
    SCOPED_TRACE(c.name);
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr);
    const double peak = d->Peak(0, d->Frames());
    EXPECT_LT(ToDb(d->Peak(0, edge) / peak), -40.0) << "starts with a click";
    EXPECT_LT(ToDb(d->Peak(d->Frames() - edge, edge) / peak), -40.0) << "is cut off at the end";
    // A tap has to be answered at once: the sound comes within 20 dB of its peak in 30 ms.
    std::size_t onset = 0;
    while (onset < d->Frames() && ToDb(d->Peak(onset, 1) / peak) < -20.0) ++onset;
    EXPECT_LT(static_cast<double>(onset) / kRate, c.maxOnsetSeconds) << "starts late";
  }
}

// A tone cut off while it still rings, or a splice, shows as a kink: a second difference far
// above those of the 10 ms around it. Smooth material stays below about 8. Spoken words are
// left out: their plosives are real, sharp bursts.
TEST_F(SoundAssets, NoClicksInsideTheSounds) {
  const auto around = static_cast<std::size_t>(0.01 * kRate);
  for (const SoundCase& c : kSounds) {
    if (c.kind == Kind::Voice) continue;
    SCOPED_TRACE(c.name);
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr);
    const std::size_t n = d->Frames();
    if (n < 2 * around + 2) continue;
    for (int ch = 0; ch < kChannels; ++ch) {
      std::vector<double> kink(n, 0.0);
      for (std::size_t i = 1; i + 1 < n; ++i) {
        kink[i] = std::fabs(double(d->samples[(i + 1) * kChannels + ch]) - 2.0 * d->samples[i * kChannels + ch] +
                            d->samples[(i - 1) * kChannels + ch]);
      }
      std::vector<double> sum(n + 1, 0.0);
      for (std::size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + kink[i] * kink[i];
      double worst = 0;
      std::size_t worstAt = 0;
      for (std::size_t i = around; i + around < n; ++i) {
        const double meanSquare = (sum[i + around] - sum[i - around] - kink[i] * kink[i]) / double(2 * around - 1);
        if (meanSquare < 1e-8) continue;  // silence around it: nothing to hear
        const double ratio = kink[i] / std::sqrt(meanSquare);
        if (ratio > worst) { worst = ratio; worstAt = i; }
      }
      EXPECT_LT(worst, 10.0) << "channel " << ch << ": a click at " << double(worstAt) / kRate << " s";
    }
  }
}

TEST_F(SoundAssets, LoopsWrapWithoutASeamOrAGap) {
  for (const SoundCase& c : kSounds) {
    if (IsOneShot(c.kind)) continue;
    SCOPED_TRACE(c.name);
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr);
    const std::size_t n = d->Frames();
    // The step across the wrap, against the largest step in the 5 ms on either side of it:
    // a loop cut at the wrong place or built with a tail jumps far beyond its neighbours.
    const auto near = static_cast<std::size_t>(0.005 * kRate);
    for (int ch = 0; ch < kChannels; ++ch) {
      auto at = [&](std::size_t i) { return d->samples[(i % n) * kChannels + ch]; };
      float neighbours = 0;
      for (std::size_t i = n - near; i < n + near; ++i) {
        if (i == n - 1) continue;  // the wrap itself
        neighbours = std::max(neighbours, std::fabs(at(i + 1) - at(i)));
      }
      const float seam = std::fabs(at(0) - at(n - 1));
      EXPECT_LT(seam, 1.5f * neighbours) << "channel " << ch << ": the wrap jumps by " << seam << " against steps up to "
                                         << neighbours << " around it";
    }
    // Played on repeat, a loop that drops out for a moment sounds broken: every 0.5 s stays
    // within 20 dB of the loop's loudest 0.5 s.
    const auto window = static_cast<std::size_t>(0.5 * kRate);
    const double loudest = d->LoudestWindowDb(0.5);
    for (std::size_t i = 0; i + window <= n; i += window / 2) {
      EXPECT_GT(10.0 * std::log10(std::max(d->Power(i, window), 1e-30)), loudest - 20.0)
          << "near-silence at " << static_cast<double>(i) / kRate << " s";
    }
  }
}

TEST_F(SoundAssets, EffectsShareOneLoudnessAndTheMusicSitsBelowThem) {
  std::vector<double> effectLevels;
  for (const SoundCase& c : kSounds) {
    if (!IsOneShot(c.kind)) continue;
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr) << c.name;
    effectLevels.push_back(d->LoudestWindowDb(0.1));
  }
  const auto [quietest, loudest] = std::minmax_element(effectLevels.begin(), effectLevels.end());
  EXPECT_LT(*loudest - *quietest, 10.0) << "effects from " << *quietest << " to " << *loudest << " dBFS (loudest 100 ms)";
  std::nth_element(effectLevels.begin(), effectLevels.begin() + effectLevels.size() / 2, effectLevels.end());
  const double median = effectLevels[effectLevels.size() / 2];

  const Decoded* music = Find("MusicMain");
  ASSERT_NE(music, nullptr);
  const double musicLevel = 10.0 * std::log10(music->Power(0, music->Frames()));
  EXPECT_LT(musicLevel, median - 3.0) << "music " << musicLevel << " dBFS against effects' median " << median;
}

TEST_F(SoundAssets, TheLongSoundsAlsoOpenAsStreamedMusicOfTheSameLength) {
  for (const SoundCase& c : kSounds) {
    if (IsOneShot(c.kind)) continue;
    SCOPED_TRACE(c.name);
    Mix_Music* music = Mix_LoadMUS(SoundPath(c.name).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
    const Decoded* d = Find(c.name);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(Mix_MusicDuration(music), d->Seconds(), 0.05);
    Mix_FreeMusic(music);
  }
}

}  // namespace

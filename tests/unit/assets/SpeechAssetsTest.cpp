// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings of the reading voice, as the game loads them (SDL_mixer on the dummy audio
// driver): one file for every phrase the game can say and no other, each a whole phrase of
// natural length with clean edges, no clipping, no long silence inside (a sentence must never
// fall apart into separate clips), all of one loudness; and the hard place names that the
// voice's own dictionary gets wrong have entries in our lexicon.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "facts/Phrases.h"
#include "facts/StateData.h"
#include "framework/global.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
const std::string kSpeechDir = std::string(FIFTYUP_ASSET_DIR) + "/sounds/speech";

double ToDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -1000.0; }

std::vector<std::string> AllPhrases() {
  StateData data;
  data.Set(nullptr, global::VersionMajor(), global::VersionMinor(), global::VersionPatch());
  return phrases::All(data);
}

std::string FileOf(const std::string& pPhrase) {
  return std::string(FIFTYUP_ASSET_DIR) + "/sounds/" + phrases::ClipName(pPhrase) + ".ogg";
}

struct Measured {
  std::string text;
  double seconds = 0, peakDb = 0, loudestDb = 0, edgeDb = 0, longestPause = 0;
};

Measured Measure(const std::string& pText, const std::vector<float>& s) {
  Measured m;
  m.text = pText;
  m.seconds = static_cast<double>(s.size()) / kRate;
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  m.peakDb = ToDb(peak);
  auto rms = [&](std::size_t from, std::size_t n) {
    double sum = 0;
    const std::size_t end = std::min(s.size(), from + n);
    for (std::size_t i = from; i < end; ++i) sum += double(s[i]) * s[i];
    return end > from ? std::sqrt(sum / double(end - from)) : 0.0;
  };
  const std::size_t window = kRate * 4 / 10, hop = kRate / 20;
  double best = 0;
  for (std::size_t i = 0; i + window <= s.size() || i == 0; i += hop) best = std::max(best, rms(i, window));
  m.loudestDb = ToDb(best);
  const std::size_t edge = kRate * 5 / 1000;
  m.edgeDb = ToDb(std::max(rms(0, edge), rms(s.size() - std::min(s.size(), edge), edge)));
  // The longest run of 10 ms blocks 40 dB under the loudest part, between the first and the
  // last sound.
  const std::size_t block = kRate / 100;
  std::vector<bool> quiet;
  for (std::size_t i = 0; i + block <= s.size(); i += block) quiet.push_back(ToDb(rms(i, block)) < m.loudestDb - 40);
  const auto first = std::find(quiet.begin(), quiet.end(), false);
  const auto last = std::find(quiet.rbegin(), quiet.rend(), false).base();
  int run = 0, longest = 0;
  for (auto it = first; it < last; ++it) {
    run = *it ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  m.longestPause = longest * 0.01;
  return m;
}

class SpeechAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << Mix_GetError();
    ASSERT_EQ(Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 1, 1024, nullptr, 0), 0) << Mix_GetError();
    phrases_ = AllPhrases();
    // Every fifth phrase, and every phrase with a hard name in it.
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
      const std::string& p = phrases_[i];
      const bool hard = p.find("Des Moines") != std::string::npos || p.find("Boise") != std::string::npos ||
                        p.find("Pierre") != std::string::npos || p.find("Montpelier") != std::string::npos;
      if (i % 5 != 0 && !hard) continue;
      Mix_Chunk* chunk = Mix_LoadWAV(FileOf(p).c_str());
      if (!chunk) continue;
      const float* data = reinterpret_cast<const float*>(chunk->abuf);
      measured_.push_back(Measure(p, std::vector<float>(data, data + chunk->alen / sizeof(float))));
      Mix_FreeChunk(chunk);
    }
  }
  static void TearDownTestSuite() {
    measured_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static std::vector<std::string> phrases_;
  static std::vector<Measured> measured_;
};

std::vector<std::string> SpeechAssets::phrases_;
std::vector<Measured> SpeechAssets::measured_;

TEST_F(SpeechAssets, EveryPhraseHasItsRecordingAndTheFolderNothingElse) {
  ASSERT_GT(phrases_.size(), 2000u);
  std::set<std::string> wanted;
  for (const std::string& p : phrases_) {
    wanted.insert(fs::path(FileOf(p)).filename().string());
    EXPECT_TRUE(fs::is_regular_file(FileOf(p))) << "no recording of \"" << p << "\"";
  }
  EXPECT_EQ(wanted.size(), phrases_.size()) << "two phrases share a clip name";
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(kSpeechDir)) {
    const std::string name = entry.path().filename().string();
    if (name == "phrases.tsv") continue;
    EXPECT_TRUE(wanted.count(name)) << "a recording of no phrase: " << name;
    bytes += entry.file_size();
  }
  EXPECT_LT(bytes, 40u * 1024 * 1024) << "the voice should stay under 40 MB";
  // The list beside them says what each one says.
  std::ifstream tsv(kSpeechDir + "/phrases.tsv");
  std::string line;
  std::size_t lines = 0;
  while (std::getline(tsv, line)) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ("speech/" + line.substr(0, tab), phrases::ClipName(line.substr(tab + 1))) << line;
    ++lines;
  }
  EXPECT_EQ(lines, phrases_.size());
}

TEST_F(SpeechAssets, EachIsOneNaturalPhraseAtTheSameLoudness) {
  ASSERT_GT(measured_.size(), 400u) << "the recordings did not decode";
  std::vector<double> loud;
  for (const Measured& m : measured_) loud.push_back(m.loudestDb);
  std::sort(loud.begin(), loud.end());
  const double median = loud[loud.size() / 2];
  for (const Measured& m : measured_) {
    SCOPED_TRACE(m.text);
    const double chars = static_cast<double>(m.text.size());
    EXPECT_GE(m.seconds, std::max(0.3, 0.03 * chars)) << "cut short";
    EXPECT_LE(m.seconds, 0.5 + 0.12 * chars) << "far too slow, or silence at an end";
    EXPECT_LT(m.peakDb, -0.5) << "no headroom";
    EXPECT_NEAR(m.loudestDb, median, 3.0) << "louder or softer than the other lines";
    EXPECT_LT(m.edgeDb, m.loudestDb - 30) << "starts or ends with a click";
    EXPECT_LT(m.longestPause, 0.6) << "a gap inside the phrase";
  }
}

// The names the voice's dictionary says wrongly each have our own pronunciation, and each is
// in what the game says (an entry for a name the game never says would be dead weight).
TEST_F(SpeechAssets, TheHardNamesHaveLexiconEntries) {
  std::ifstream in(std::string(FIFTYUP_ASSET_DIR) + "/../tools/audio/lexicon.scm");
  ASSERT_TRUE(in.good());
  std::stringstream lexicon;
  lexicon << in.rdbuf();
  std::string all;
  for (const std::string& p : phrases_) all += p + "\n";
  const struct {
    const char* entry;  // as the lexicon spells it
    const char* shown;  // as the game writes it
  } cases[] = {
      {"arkansas", "Arkansas"},       {"boise", "Boise"},          {"pierre", "Pierre"},
      {"desmoines", "Des Moines"},    {"montpelier", "Montpelier"}, {"cheyenne", "Cheyenne"},
      {"siouxfalls", "Sioux Falls"},  {"tucson", "Tucson"},         {"albuquerque", "Albuquerque"},
      {"worcester", "Worcester"},     {"honolulu", "Honolulu"},     {"hawaii", "Hawaii"},
      {"illinois", "Illinois"},       {"spokane", "Spokane"},       {"biloxi", "Biloxi"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(lexicon.str().find(std::string("(lex.add.entry '(\"") + c.entry + "\""), std::string::npos) << c.entry;
    EXPECT_NE(all.find(c.shown), std::string::npos) << c.shown << " is never said";
  }
}

}  // namespace

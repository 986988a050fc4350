// SPDX-License-Identifier: GPL-3.0-or-later
// The sound service and its long sounds, headless on the silent output and a fixed 60 fps
// clock: the switches read from the driver, the effect pool of six, the 50 clip slots, the
// bump volume per screen, music on and off with its fade and "Immediate", the crowd, the stars'
// rise, hold and fall, and the fades of TavSound itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "facts/Phrases.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "shell/Sounds.h"
#include "shell/TavSound.h"
#include "support/GameHarness.h"

namespace {

// Stands in for the driver: answers the two settings and keeps every other command it gets.
class FakeDriver : public TavObject {
 public:
  std::string music, sound, readAloud;
  std::vector<std::string> received;
  std::string Command(const std::string& pCommand, const std::string& pParam1, const std::string&,
                      const std::string&, const std::string&) override {
    if (pCommand == "GetMusic") return music;
    if (pCommand == "GetSound") return sound;
    if (pCommand == "GetReadAloud") return readAloud;
    received.push_back(pCommand + (pParam1.empty() ? "" : " " + pParam1));
    return "";
  }
};

class SoundsTest : public ::testing::Test {
 protected:
  GameHarness game{HarnessOptions::EngineOnly()};
  FakeDriver* driver = nullptr;

  void SetUp() override { platform::SetLogToStderr(false); }
  void TearDown() override { platform::SetLogToStderr(true); }

  Sounds* MakeSounds(const std::string& music = "YES", const std::string& sound = "YES") {
    driver = NewObject<FakeDriver>("Main");
    driver->music = music;
    driver->sound = sound;
    Sounds* sounds = NewObject<Sounds>("Main: Sounds");
    sounds->Set(driver);
    driver->AddChild(sounds, 0, true);
    return sounds;
  }
  platform::Audio& Audio() { return game.Engine().GetAudio(); }
  const std::vector<platform::PlayedSound>& Played() { return Audio().Played(); }
  // The plays of one clip ("Sounds/" + name).
  std::vector<platform::PlayedSound> PlaysOf(const std::string& name) {
    std::vector<platform::PlayedSound> out;
    for (const auto& p : Played())
      if (p.clip == "Sounds/" + name) out.push_back(p);
    return out;
  }
  void Sound(Sounds* s, const std::string& p1, const std::string& p2 = "", const std::string& p3 = "") {
    s->Command("sound", p1, p2, p3, "");
  }
};

// ---------------------------------------------------------------- set-up

TEST_F(SoundsTest, TheSwitchesAreOffOnlyWhenTheDriverSaysNO) {
  const struct {
    const char *music, *sound;
    bool musicOn, soundOn;
  } cases[] = {
      {"", "", true, true},  // a driver that does not answer yet: both on
      {"YES", "YES", true, true},
      {"NO", "YES", false, true},
      {"YES", "NO", true, false},
      {"no", "No", true, true},
      {"NO", "NO", false, false},
  };
  for (const auto& c : cases) {
    Sounds* s = MakeSounds(c.music, c.sound);
    EXPECT_EQ(s->MusicOn, c.musicOn) << c.music;
    EXPECT_EQ(s->SoundOn, c.soundOn) << c.sound;
    driver->Destroy();
  }
}

TEST_F(SoundsTest, SixSoundsArePreloadedIntoTheFirstSlots) {
  Sounds* s = MakeSounds();
  const char* preloaded[] = {"ButtonClick", "Ready", "Set", "Go", "StarsTwinkle", "MusicMain"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(s->dClips.count(preloaded[i]), 1u) << preloaded[i];
    EXPECT_EQ(s->dClips[preloaded[i]], std::to_string(i));
    ASSERT_NE(s->aryClips[static_cast<std::size_t>(i)], nullptr) << preloaded[i];
    EXPECT_EQ(s->aryClips[static_cast<std::size_t>(i)]->Name(), std::string("Sounds/") + preloaded[i]);
  }
  EXPECT_EQ(s->iNextClipIndex, 5);
  EXPECT_EQ(s->aryClips.size(), 50u);
  EXPECT_EQ(s->aryAudioSources.size(), 6u);
  EXPECT_TRUE(Played().empty());  // loading plays nothing
}

// ---------------------------------------------------------------- effects

TEST_F(SoundsTest, EffectsPlayOnceAtTheVolumeAsked) {
  Sounds* s = MakeSounds();
  const struct {
    const char *name, *volume;
    float expected;
  } cases[] = {
      {"ButtonClick", "0.8", 0.8f}, {"SoftClick", ".22", 0.22f}, {"Popup", "", 1.0f},
      {"CorrectAnswer", ".4", 0.4f}, {"Go", "0.9", 0.9f},
  };
  for (const auto& c : cases) {
    Audio().ClearPlayed();
    Sound(s, c.name, c.volume);
    ASSERT_EQ(Played().size(), 1u) << c.name;
    EXPECT_EQ(Played()[0].clip, std::string("Sounds/") + c.name);
    EXPECT_FLOAT_EQ(Played()[0].volume, c.expected) << c.name;
    EXPECT_FALSE(Played()[0].loop) << c.name;
    game.Step(120);  // let the pool drain
  }
  EXPECT_EQ(s->Command("sound", "ButtonClick", "0.8", "", ""), "");
}

TEST_F(SoundsTest, EffectsOffSilencesEffectsButNotTheMusic) {
  Sounds* s = MakeSounds("YES", "NO");
  for (const char* name : {"ButtonClick", "StateBump", "Chime"}) Sound(s, name, "0.8");
  Sound(s, "Crowd", "On");
  Sound(s, "StarsTwinkle", "1.0");
  EXPECT_TRUE(Played().empty());
  Sound(s, "Music", "On");
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].clip, "Sounds/MusicMain");
}

TEST_F(SoundsTest, BlankNamesPlayNothing) {
  Sounds* s = MakeSounds();
  Sound(s, "");
  Sound(s, " ");
  s->PlaySingleSound("", 1);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(s->dClips.size(), 6u);
}

TEST_F(SoundsTest, SevenEffectsInOneFrameSixPlayAndTheSeventhIsDropped) {
  Sounds* s = MakeSounds();
  const char* effects[] = {"Chime", "LevelCompleted", "SuccessBig", "Checking", "ShowCorrectAnswer", "Whoosh",
                           "CorrectAnswer"};
  for (const char* e : effects) Sound(s, e, "0.9");
  ASSERT_EQ(Played().size(), 6u);
  EXPECT_TRUE(PlaysOf("CorrectAnswer").empty());
  EXPECT_EQ(s->GetFreeAudioSource(), nullptr);

  // The shortest of them ends first and its source takes the next effect.
  game.Step(static_cast<int>(Audio().LoadClip("Sounds/Whoosh")->Length() * 60) + 2);
  Sound(s, "CorrectAnswer", "0.6");
  EXPECT_EQ(PlaysOf("CorrectAnswer").size(), 1u);
  EXPECT_EQ(s->GameObject()->GetComponents<platform::AudioSource>().size(), 6u);
  EXPECT_EQ(s->aryAudioSources[5]->Clip()->Name(), "Sounds/CorrectAnswer");
}

TEST_F(SoundsTest, FiftyClipSlotsThenNewNamesAreNeitherLoadedNorRemembered) {
  Sounds* s = MakeSounds();
  // 44 more names fill slots 6..49; none of these files exists, so each plays silence.
  for (int i = 0; i < 44; ++i) Sound(s, "Missing" + std::to_string(i));
  EXPECT_EQ(s->iNextClipIndex, 49);
  EXPECT_EQ(s->dClips.size(), 50u);
  EXPECT_EQ(s->dClips["Missing43"], "49");
  EXPECT_TRUE(Played().empty());

  Sound(s, "Chime");  // a 51st name: no slot, no entry, nothing heard
  EXPECT_EQ(s->dClips.count("Chime"), 0u);
  EXPECT_EQ(s->iNextClipIndex, 50);
  EXPECT_EQ(s->GetAudioClip("Chime"), nullptr);  // tried again, refused again
  EXPECT_EQ(s->dClips.count("Chime"), 0u);
  EXPECT_TRUE(PlaysOf("Chime").empty());

  Sound(s, "ButtonClick", "0.5");  // names with a slot still play
  EXPECT_EQ(PlaysOf("ButtonClick").size(), 1u);
}

TEST_F(SoundsTest, StateBumpIsSofterOnBusierScreens) {
  Sounds* s = MakeSounds();
  const struct {
    const char *screen, *volume;
    float expected;
  } cases[] = {
      {"Stack Game", "1", 0.5f},  {"Pile Up", "1", 0.4f},    {"Capital Drop", "1", 0.2f},
      {"Main Menu", "1", 0.6f},   {"Map It", "", 0.6f},      {"Stack Game", "0.5", 0.25f},
      {"Capital Drop", "", 0.2f}, {"Puzzler", "0.5", 0.3f},
  };
  for (const auto& c : cases) {
    s->NewScreen(c.screen);
    Audio().ClearPlayed();
    Sound(s, "StateBump", c.volume);
    ASSERT_EQ(Played().size(), 1u) << c.screen;
    EXPECT_NEAR(Played()[0].volume, c.expected, 1e-6) << c.screen << " " << c.volume;
    game.Step(60);
  }
}

// ---------------------------------------------------------------- music

TEST_F(SoundsTest, MusicOnPlaysTheLoopAtFullVolume) {
  Sounds* s = MakeSounds();
  Sound(s, "Music", "On");
  TavSound* music = s->oSoundMusic;
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->GameObject()->Name(), "Sounds: TavSound: Music");
  EXPECT_EQ(music->sSound, "MusicMain");
  EXPECT_FALSE(music->bDestroyOnStop);
  EXPECT_TRUE(music->IsPlaying());
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].clip, "Sounds/MusicMain");
  EXPECT_TRUE(Played()[0].loop);
  EXPECT_FLOAT_EQ(Played()[0].volume, 1);

  // Asking again while it plays neither restarts it nor makes a second one.
  game.Step(30);
  Sound(s, "Music", "On");
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_EQ(s->oSoundMusic.Get(), music);
}

TEST_F(SoundsTest, MusicOffFadesOutOverThreeSecondsThenStops) {
  Sounds* s = MakeSounds();
  Sound(s, "Music", "On");
  game.Step(10);
  Sound(s, "Music", "Off");
  TavSound* music = s->oSoundMusic;
  game.Step(90);
  EXPECT_NEAR(music->CurrVolume, 0.5f, 0.01f);
  EXPECT_NEAR(music->oAudioSource->Volume(), 0.5f, 0.01f);
  game.Step(88);
  EXPECT_TRUE(music->IsPlaying());
  game.Step(4);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_FALSE(music->bFadingDown);
  EXPECT_EQ(music->CurrVolume, 0);
}

TEST_F(SoundsTest, MusicOffImmediateStopsAtOnce) {
  Sounds* s = MakeSounds();
  Sound(s, "Music", "On");
  game.Step(10);
  Sound(s, "Music", "Off", "Immediate");
  EXPECT_FALSE(s->oSoundMusic->IsPlaying());
  Sound(s, "Music", "Off", "Immediate");  // stopping stopped music is harmless
  Sound(s, "Music", "On");
  EXPECT_TRUE(s->oSoundMusic->IsPlaying());
}

TEST_F(SoundsTest, MusicOnDuringTheFadeCancelsItAtFullVolume) {
  Sounds* s = MakeSounds();
  Sound(s, "Music", "On");
  Sound(s, "Music", "Off");
  game.Step(120);
  TavSound* music = s->oSoundMusic;
  ASSERT_LT(music->CurrVolume, 0.5f);
  Sound(s, "Music", "On");
  EXPECT_FALSE(music->bFadingDown);
  EXPECT_FLOAT_EQ(music->CurrVolume, 1);
  EXPECT_FLOAT_EQ(music->oAudioSource->Volume(), 1);
  game.Step(300);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(music->CurrVolume, 1);
  EXPECT_EQ(PlaysOf("MusicMain").size(), 1u);  // it never stopped
}

TEST_F(SoundsTest, MusicSwitchedOffInTheSettings) {
  Sounds* s = MakeSounds("NO", "YES");
  Sound(s, "Music", "On");
  EXPECT_EQ(s->oSoundMusic.Get(), nullptr);
  s->SetMusic(true);  // switching it back on does not start it by itself
  game.Step(5);
  EXPECT_TRUE(Played().empty());
  Sound(s, "Music", "On");  // the next screen that wants music does
  ASSERT_NE(s->oSoundMusic.Get(), nullptr);
  EXPECT_TRUE(s->oSoundMusic->IsPlaying());

  // Off still fades music that plays, whatever the switch says.
  s->SetMusic(false);
  Sound(s, "Music", "Off");
  game.Step(185);
  EXPECT_FALSE(s->oSoundMusic->IsPlaying());
}

// ---------------------------------------------------------------- crowd and stars

TEST_F(SoundsTest, CrowdCheersUntilOffFadesItOverFourSeconds) {
  Sounds* s = MakeSounds();
  Sound(s, "Crowd", "Off");  // no crowd yet: nothing
  EXPECT_EQ(s->oSoundCrowd.Get(), nullptr);
  Sound(s, "Crowd", "On");
  TavSound* crowd = s->oSoundCrowd;
  ASSERT_NE(crowd, nullptr);
  EXPECT_EQ(crowd->GameObject()->Name(), "Sounds: TavSound: Crowd");
  ASSERT_EQ(PlaysOf("Crowd").size(), 1u);
  EXPECT_TRUE(PlaysOf("Crowd")[0].loop);
  game.Step(600);
  EXPECT_TRUE(crowd->IsPlaying());

  Sound(s, "Crowd", "Off");
  game.Step(120);
  EXPECT_NEAR(crowd->CurrVolume, 0.5f, 0.01f);
  game.Step(118);
  EXPECT_TRUE(crowd->IsPlaying());
  game.Step(4);
  EXPECT_FALSE(crowd->IsPlaying());
}

TEST_F(SoundsTest, CrowdOnWithEffectsOffFadesTheCrowdInstead) {
  Sounds* s = MakeSounds();
  Sound(s, "Crowd", "On");
  s->SetSound(false);
  Sound(s, "Crowd", "On");
  EXPECT_TRUE(s->oSoundCrowd->bFadingDown);
  game.Step(245);
  EXPECT_FALSE(s->oSoundCrowd->IsPlaying());
  EXPECT_EQ(PlaysOf("Crowd").size(), 1u);
}

// The stars rise from silence to 0.6 over 2.5 s, hold, and fall over 4 s.
TEST_F(SoundsTest, StarsTwinkleRiseHoldAndFall) {
  const struct {
    const char* hold;
    float fallStarts;  // seconds after the command
  } cases[] = {
      {"1.0", 3.5f},   // a star shower
      {"", 4.5f},      // the default hold of 2
      {"2.52", 2.52f},  // a long star fall: the hold less the rise
  };
  for (const auto& c : cases) {
    Sounds* s = MakeSounds();
    Audio().ClearPlayed();
    Sound(s, "StarsTwinkle", c.hold);
    TavSound* stars = s->oSoundStars;
    ASSERT_NE(stars, nullptr) << c.hold;
    EXPECT_EQ(stars->GameObject()->Name(), "Sounds: TavSound: StarsTwinkle");
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].volume, 0);
    EXPECT_TRUE(Played()[0].loop);

    const int fallFrame = static_cast<int>(c.fallStarts * 60 + 0.5f);
    const int riseEnd = std::min(150, fallFrame);
    game.Step(riseEnd / 2);
    EXPECT_NEAR(stars->CurrVolume, 0.24f * (riseEnd / 2) / 60.0f, 0.01f) << c.hold;
    game.Step(fallFrame - 2 - riseEnd / 2);
    EXPECT_NEAR(stars->CurrVolume, std::min(0.6f, 0.24f * (fallFrame - 2) / 60.0f), 0.01f) << c.hold;
    EXPECT_FALSE(stars->bFadingDown) << c.hold;
    game.Step(4);
    EXPECT_TRUE(stars->bFadingDown) << c.hold;
    const float top = stars->CurrVolume + 2 * 0.15f / 60;
    game.Step(120);  // 2 s at 0.6 / 4 per second (when it fell from the top)
    EXPECT_NEAR(stars->CurrVolume, top - 0.3f * top / 0.6f, 0.01f) << c.hold;
    EXPECT_TRUE(stars->IsPlaying());
    game.Step(125);
    EXPECT_FALSE(stars->IsPlaying()) << c.hold;
    driver->Destroy();
    game.Step();
  }
}

TEST_F(SoundsTest, StarsAskedForAgainRiseFromWhereTheyAreAndPutTheFallOff) {
  Sounds* s = MakeSounds();
  Sound(s, "StarsTwinkle", "1.0");
  game.Step(300);  // falling since 3.5 s
  TavSound* stars = s->oSoundStars;
  ASSERT_TRUE(stars->bFadingDown);
  const float from = stars->CurrVolume;
  Sound(s, "StarsTwinkle", "1.0");
  EXPECT_FALSE(stars->bFadingDown);
  EXPECT_TRUE(stars->bFadingUp);
  EXPECT_NEAR(stars->fFadeUpAdjust, (0.6f - from) / 2.5f, 1e-5);
  EXPECT_EQ(stars->CurrentTargetName, "FadeDown-4");
  EXPECT_TRUE(stars->TargetQueue().empty());
  game.Step(205);
  EXPECT_FALSE(stars->bFadingDown);
  EXPECT_FLOAT_EQ(stars->CurrVolume, 0.6f);
  game.Step(10);
  EXPECT_TRUE(stars->bFadingDown);
  EXPECT_EQ(PlaysOf("StarsTwinkle").size(), 1u);  // the loop never restarted
}

TEST_F(SoundsTest, DestroySoundRemovesTheLongSoundUntilItIsAskedForAgain) {
  Sounds* s = MakeSounds();
  Sound(s, "Music", "On");
  Sound(s, "Crowd", "On");
  Sound(s, "StarsTwinkle", "");
  const struct {
    const char* command;
    Ref<TavSound>* field;
    const char* object;
  } cases[] = {
      {"DestroySound-MusicMain", &s->oSoundMusic, "Sounds: TavSound: Music"},
      {"DestroySound-Crowd", &s->oSoundCrowd, "Sounds: TavSound: Crowd"},
      {"DestroySound-StarsTwinkle", &s->oSoundStars, "Sounds: TavSound: StarsTwinkle"},
  };
  for (const auto& c : cases) {
    TavSound* sound = *c.field;
    ASSERT_NE(sound, nullptr) << c.command;
    platform::AudioSource* source = sound->oAudioSource;
    EXPECT_EQ(s->Command(c.command, "", "", "", ""), "");
    EXPECT_EQ(c.field->Get(), nullptr) << c.command;
    EXPECT_FALSE(source->IsPlaying()) << c.command;
    game.Step();
    EXPECT_EQ(game.Engine().Find(c.object), nullptr) << c.command;
  }
  EXPECT_EQ(Audio().PlayingCount(), 0);
  // Crowd is loaded by nothing else, so its clip is gone from the cache too.
  const std::size_t cached = Audio().CachedClipCount();
  Sound(s, "Crowd", "On");
  EXPECT_EQ(Audio().CachedClipCount(), cached + 1);
  ASSERT_NE(s->oSoundCrowd.Get(), nullptr);
  EXPECT_TRUE(s->oSoundCrowd->IsPlaying());
}

// ---------------------------------------------------------------- TavSound

class TavSoundTest : public SoundsTest {
 protected:
  TavSound* MakeSound(const std::string& name, bool destroyOnStop, float volume) {
    if (!driver) MakeSounds();
    TavSound* sound = NewObject<TavSound>("Test: TavSound");
    sound->Set(driver, name, destroyOnStop);
    sound->SetLoop(true);
    sound->SetVolume(volume);
    return sound;
  }
};

TEST_F(TavSoundTest, FadeUpRatesAndTheFirstFrameAboveTheTarget) {
  const struct {
    float from, time, target;
    float rate;        // volume per second
    float afterFrame;  // volume after one frame
  } cases[] = {
      {0.0f, 2.5f, 0.6f, 0.24f, 0.004f},
      {0.2f, 1.0f, 0.8f, 0.6f, 0.21f},
      {0.8f, 2.0f, 0.5f, 0.1f, 0.5f},  // above the target already: settles on it at once
      {0.5f, 2.0f, 0.5f, 0.0f, 0.5f},
  };
  for (const auto& c : cases) {
    TavSound* sound = MakeSound("StarsTwinkle", false, c.from);
    sound->Play();
    sound->FadeUp(c.time, c.target);
    EXPECT_NEAR(sound->fFadeUpAdjust, c.rate, 1e-6) << c.from << " -> " << c.target;
    game.Step();
    EXPECT_NEAR(sound->CurrVolume, c.afterFrame, 1e-5) << c.from << " -> " << c.target;
    EXPECT_NEAR(sound->oAudioSource->Volume(), c.afterFrame, 1e-5);
    sound->Destroy();
  }
}

TEST_F(TavSoundTest, FadeDownStopsTheSoundOnceSilent) {
  TavSound* sound = MakeSound("Crowd", false, 0.8f);
  sound->Play();
  sound->FadeDown(2);
  EXPECT_FLOAT_EQ(sound->fFadeDownAdjust, 0.4f);
  game.Step(60);
  EXPECT_NEAR(sound->CurrVolume, 0.4f, 1e-4);
  EXPECT_TRUE(sound->IsPlaying());
  game.Step(62);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_EQ(sound->CurrVolume, 0);

  // Play clears both fades.
  sound->SetVolume(1);
  sound->FadeDown(2);
  sound->FadeUp(1, 0.5f);
  sound->Play();
  EXPECT_FALSE(sound->bFadingDown);
  EXPECT_FALSE(sound->bFadingUp);
  game.Step(200);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_FLOAT_EQ(sound->CurrVolume, 1);
}

TEST_F(TavSoundTest, ASoundThatGoesWhenStoppedAsksItsParentToDestroyIt) {
  TavSound* keep = MakeSound("Crowd", false, 1);
  TavSound* once = MakeSound("Chime", true, 1);
  keep->Play();
  once->Play();
  keep->Stop();
  once->Stop();
  EXPECT_EQ(driver->received, std::vector<std::string>{"DestroySound-Chime"});
  EXPECT_FALSE(once->IsPlaying());
}

TEST_F(TavSoundTest, OnlyTheFadeDownStepStartsAFade) {
  TavSound* sound = MakeSound("Crowd", false, 1);
  sound->Play();
  EXPECT_EQ(sound->Command("TargetCompleted", "Delay", "", "", ""), "");
  EXPECT_FALSE(sound->bFadingDown);
  EXPECT_EQ(sound->Command("FadeDown-2", "", "", "", ""), "");
  EXPECT_FALSE(sound->bFadingDown);
  sound->Command("TargetCompleted", "FadeDown-2.5", "", "", "");
  EXPECT_TRUE(sound->bFadingDown);
  EXPECT_FLOAT_EQ(sound->fFadeDownAdjust, 0.4f);
}

TEST_F(TavSoundTest, AMissingSoundPlaysSilence) {
  TavSound* sound = MakeSound("NoSuchSound", false, 1);
  EXPECT_EQ(sound->oAudioClip, nullptr);
  ASSERT_NE(sound->oAudioSource, nullptr);
  sound->Play();
  sound->FadeUpDown(0.5f, 1, 0.5f, 0.5f);
  game.Step(200);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_TRUE(Played().empty());
}

}  // namespace

// ---------------------------------------------------------------- the voice

namespace {
std::vector<std::string> SpokenTexts(const Sounds* s) {
  std::vector<std::string> out;
  for (const SpokenLine& l : s->Spoken()) out.push_back(l.text);
  return out;
}
}  // namespace

// A new line cuts the one being said and everything waiting; a queued line waits for the lines
// before it and a short pause; "Speak" "" silences the voice and drops what waits.
TEST_F(SoundsTest, TheVoiceCutsOrQueuesAndNeverOverlapsItself) {
  Sounds* s = MakeSounds();
  Sound(s, "Speak", "Alabama");
  ASSERT_EQ(SpokenTexts(s), std::vector<std::string>{"Alabama"});
  const SpokenLine first = s->Spoken().back();
  EXPECT_EQ(first.clip, phrases::ClipName("Alabama"));
  EXPECT_TRUE(first.recorded) << "the recording of a state's name is installed";
  Sound(s, "Speak", "Alaska", "Queue");
  Sound(s, "Speak", "Arizona", "Queue");
  EXPECT_EQ(s->Spoken().size(), 1u) << "queued lines wait";
  // "Alabama" lasts about half a second: "Alaska" follows it, never over it.
  int framesToSecond = 0;
  while (s->Spoken().size() < 2 && framesToSecond < 300) {
    game.Step();
    ++framesToSecond;
  }
  ASSERT_EQ(s->Spoken().size(), 2u);
  const double firstLength = platform::Audio::Get().LoadClip("Sounds/" + first.clip)->Length();
  EXPECT_GE(framesToSecond / 60.0, firstLength);
  EXPECT_LE(framesToSecond / 60.0, firstLength + Sounds::kSpeechGapSeconds + 0.05);
  // A new line cuts "Alaska" and drops the waiting "Arizona".
  Sound(s, "Speak", "Texas");
  game.Step(300);
  EXPECT_EQ(SpokenTexts(s), (std::vector<std::string>{"Alabama", "Alaska", "Texas"}));
  // Silence: nothing more is said, nothing plays on the voice.
  Sound(s, "Speak", "Utah");
  Sound(s, "Speak", "Ohio", "Queue");
  Sound(s, "Speak", "");
  game.Step(300);
  EXPECT_EQ(s->Spoken().back().text, "Utah");
  EXPECT_FALSE(s->IsSpeaking());
}

// The voice has its own source: six effects at once do not keep it quiet, and it takes no
// effect slot. A phrase without a recording is still recorded as said (not heard) and paced by
// its length, so the lines after it keep their place.
TEST_F(SoundsTest, TheVoiceHasItsOwnChannelAndPacesUnrecordedLines) {
  Sounds* s = MakeSounds();
  for (int i = 0; i < 6; ++i) Sound(s, "Chime");
  Sound(s, "Speak", "Montana");
  ASSERT_EQ(s->Spoken().size(), 1u);
  EXPECT_EQ(PlaysOf(phrases::ClipName("Montana")).size(), 1u);
  Sound(s, "Chime");
  EXPECT_EQ(PlaysOf("Chime").size(), 6u) << "the seventh effect is still dropped";

  const std::string unrecorded = "A line that nobody ever recorded";
  Sound(s, "Speak", unrecorded);
  Sound(s, "Speak", "Iowa", "Queue");
  EXPECT_FALSE(s->Spoken().back().recorded);
  const double expected = static_cast<double>(unrecorded.size()) * Sounds::kUnrecordedSecondsPerChar;
  int frames = 0;
  while (s->Spoken().size() < 3 && frames < 600) {
    game.Step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, expected + Sounds::kSpeechGapSeconds, 0.05);
}

// The player's switch, and the command line's override over it.
TEST_F(SoundsTest, ReadingAloudFollowsThePlayerUnlessTheCommandLineSaysOtherwise) {
  const struct {
    const char* player;
    std::optional<bool> forced;
    bool speaks;
  } cases[] = {
      {"", std::nullopt, true},  {"YES", std::nullopt, true}, {"NO", std::nullopt, false},
      {"NO", true, true},        {"YES", false, false},
  };
  for (const auto& c : cases) {
    Sounds::ReadAloudOverride() = c.forced;
    Sounds* s = MakeSounds();
    driver->readAloud = c.player;
    Sound(s, "Speak", "Kansas");
    EXPECT_EQ(s->Spoken().size(), c.speaks ? 1u : 0u) << c.player;
    driver->Destroy();
  }
  Sounds::ReadAloudOverride().reset();
}

// The music steps back under the voice and returns to its own volume when the voice is done.
TEST_F(SoundsTest, TheMusicIsDuckedWhileTheVoiceSpeaks) {
  Sounds* s = MakeSounds();
  Sound(s, "Music", "On");
  TavSound* music = s->oSoundMusic;
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->oAudioSource, nullptr);
  Sound(s, "Speak", "Which state's capital is Montpelier?");
  game.Step(10);
  EXPECT_FLOAT_EQ(music->oAudioSource->Volume(), Sounds::kSpeechDuck);
  game.Step(400);
  EXPECT_FALSE(s->IsSpeaking());
  EXPECT_FLOAT_EQ(music->oAudioSource->Volume(), 1.0f);
}

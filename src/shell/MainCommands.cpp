// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's answer to the commands that climb the object tree: navigation, random numbers,
// state facts, the store, profiles, progress, scores, settings and sound. Every parameter and
// every answer is a string; a command outside the vocabulary answers "" and changes nothing.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "facts/FactMemory.h"
#include "facts/Questions.h"
#include "facts/StateData.h"
#include "framework/Controls.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/Engine.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"
#include "shell/Sounds.h"

namespace {

// Command answers requests from the object tree in two stages. It first looks the name up in a
// table of handlers that work on the player data, and a name not found there falls through to a
// chain of comparisons that calls the driver itself or one of its other services. Handlers that
// switch profile, question choices or sound also update the live question maker or sound service,
// so both sides stay in step. FactAnswered and CountPlayTime sit beside this: one files an
// answered question in the player's fact memory, the other adds play time in ten-second steps.
struct Params {
  // References to the caller's own strings, valid while Command runs. A handler that keeps a value
  // for later has to copy it.
  const std::string &p1, &p2, &p3, &p4;
};

// Integer parameters are decimal text in the 16-bit signed range. Callers only send numbers
// they made themselves; text that is not a number reads as 0, and a number out of range is held
// at the nearest end of it.
int Int16(const std::string& pText) {
  std::size_t begin = pText.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return 0;
  std::size_t end = pText.find_last_not_of(" \t\r\n") + 1;
  // from_chars accepts a leading minus but no plus, so the plus is skipped by hand: "+7" reads as
  // 7. A lone "+" leaves an empty range, which ends in the error branch below and gives 0.
  if (pText[begin] == '+') ++begin;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(pText.data() + begin, pText.data() + end, v);
  // The whole trimmed text must be digits: "12a" stops at the "a" and gives 0, not 12. A number
  // too long for long long still has its digits consumed, so it passes this test and is handled
  // next.
  if (ptr != pText.data() + end) return 0;
  // On overflow from_chars leaves v untouched at 0, so the sign in the text chooses the end of the
  // range.
  if (ec == std::errc::result_out_of_range) v = pText[begin] == '-' ? INT16_MIN : INT16_MAX;
  else if (ec != std::errc()) return 0;
  // Numbers that fit long long but not 16 bits are held here: "40000" gives 32767 and "-40000"
  // gives -32768.
  return static_cast<int>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

std::string YesNo(bool pYes) { return pYes ? "YES" : "NO"; }
std::string Number(int pValue) { return std::to_string(pValue); }
// Yes/no parameters are "no" only when they are exactly "NO".
bool IsYes(const std::string& pText) { return pText != "NO"; }

// The commands answered by the player data service.
using PlayerCommand = std::function<std::string(PlayerData&, Main&, const Params&)>;

// The table is built on the first call and shared from then on. Its handlers hold no service
// pointers: the player data and the driver are handed in at each call, so an entry never depends
// on which objects existed when the table was made.
const std::unordered_map<std::string, PlayerCommand>& PlayerCommands() {
  static const std::unordered_map<std::string, PlayerCommand> table = [] {
    std::unordered_map<std::string, PlayerCommand> t;
    // Store.
    t["GetKey"] = [](PlayerData& d, Main&, const Params& p) { return d.GetKey(p.p1); };
    t["SetKey"] = [](PlayerData& d, Main&, const Params& p) {
      d.SetKey(p.p1, p.p2, true);
      return std::string();
    };

    // Profiles.
    t["SetCurrentProfile"] = [](PlayerData& d, Main& m, const Params& p) {
      d.SetCurrentProfile(Int16(p.p1));
      // The choices are read back after the switch, so the question maker gets those in force for
      // the new profile. Reversing the two steps would hand it the previous ones. The mcQuestions
      // test lets the command work before that service exists.
      if (Questions* q = m.mcQuestions) q->SetQuestionTypes(d.GetQuestionChoices());
      return std::string();
    };
    t["GetCurrentProfile"] = [](PlayerData& d, Main&, const Params&) { return Number(d.GetCurrentProfile()); };
    t["NameFromProfileNumber"] = [](PlayerData& d, Main&, const Params& p) {
      return d.NameFromProfileNumber(Int16(p.p1));
    };
    t["StateFromProfileNumber"] = [](PlayerData& d, Main&, const Params& p) {
      return d.StateFromProfileNumber(Int16(p.p1));
    };
    t["SetPlayerName"] = [](PlayerData& d, Main&, const Params& p) {
      d.SetPlayerName(p.p1);
      return std::string();
    };
    t["SetPlayerState"] = [](PlayerData& d, Main&, const Params& p) {
      d.SetPlayerState(Int16(p.p1));
      return std::string();
    };
    t["ProfileCreated"] = [](PlayerData& d, Main&, const Params& p) { return YesNo(d.ProfileCreated(Int16(p.p1))); };
    t["ClearGuestProfile"] = [](PlayerData& d, Main&, const Params&) {
      d.ClearGuestProfile();
      return std::string();
    };
    // One commit each (see PlayerData).
    t["SavePlayer"] = [](PlayerData& d, Main& m, const Params& p) {
      d.SavePlayer(Int16(p.p1), p.p2, Int16(p.p3));
      // Saving a player can change which choices are in force, so they are read again here, as
      // after the guest start and the deletion below.
      if (Questions* q = m.mcQuestions) q->SetQuestionTypes(d.GetQuestionChoices());
      return std::string();
    };
    t["StartGuestProfile"] = [](PlayerData& d, Main& m, const Params&) {
      d.StartGuest();
      if (Questions* q = m.mcQuestions) q->SetQuestionTypes(d.GetQuestionChoices());
      return std::string();
    };
    t["DeleteProfile"] = [](PlayerData& d, Main& m, const Params& p) {
      d.DeleteProfile(Int16(p.p1));
      if (Questions* q = m.mcQuestions) q->SetQuestionTypes(d.GetQuestionChoices());
      return std::string();
    };
    t["PlayerSet"] = [](PlayerData& d, Main&, const Params& p) { return YesNo(d.PlayerSet(p.p1)); };

    // Progress.
    t["StatesAchieved"] = [](PlayerData& d, Main&, const Params&) { return d.StatesAchieved(); };
    t["NumStatesAchieved"] = [](PlayerData& d, Main&, const Params&) { return Number(d.NumStatesAchieved()); };
    t["AllStatesCompletedCount"] = [](PlayerData& d, Main&, const Params&) {
      return Number(d.AllStatesCompletedCount());
    };
    t["NumStatesAchievedTotal"] = [](PlayerData& d, Main&, const Params&) {
      return Number(d.NumStatesAchievedTotal());
    };
    t["SetStateAchieved"] = [](PlayerData& d, Main&, const Params& p) {
      d.SetStateAchieved(Int16(p.p1));
      return std::string();
    };
    t["StatesNeededForMapIt"] = [](PlayerData& d, Main&, const Params&) { return Number(d.StatesNeededForMapIt()); };
    t["StatesNeededForPileUp"] = [](PlayerData& d, Main&, const Params&) { return Number(d.StatesNeededForPileUp()); };
    t["StatesNeededForPuzzler"] = [](PlayerData& d, Main&, const Params&) {
      return Number(d.StatesNeededForPuzzler());
    };
    t["StatesNeededForCapitalDrop"] = [](PlayerData& d, Main&, const Params&) {
      return Number(d.StatesNeededForCapitalDrop());
    };

    // High scores.
    t["SubmitScoreMapIt"] = [](PlayerData& d, Main&, const Params& p) { return YesNo(d.SubmitScoreMapIt(Int16(p.p1))); };
    t["HighScoreMapIt"] = [](PlayerData& d, Main&, const Params&) { return Number(d.HighScoreMapIt()); };
    t["SubmitScorePileUp"] = [](PlayerData& d, Main&, const Params& p) {
      return YesNo(d.SubmitScorePileUp(Int16(p.p1), Int16(p.p2)));
    };
    t["HighScorePileUp"] = [](PlayerData& d, Main&, const Params& p) { return Number(d.HighScorePileUp(Int16(p.p1))); };
    t["SubmitScorePuzzler"] = [](PlayerData& d, Main&, const Params& p) {
      return YesNo(d.SubmitScorePuzzler(Int16(p.p1), Int16(p.p2)));
    };
    t["HighScorePuzzler"] = [](PlayerData& d, Main&, const Params& p) {
      return Number(d.HighScorePuzzler(Int16(p.p1)));
    };
    t["SubmitScoreCapitalDrop"] = [](PlayerData& d, Main&, const Params& p) {
      return YesNo(d.SubmitScoreCapitalDrop(Int16(p.p1), Int16(p.p2)));
    };
    t["HighScoreCapitalDrop"] = [](PlayerData& d, Main&, const Params& p) {
      return Number(d.HighScoreCapitalDrop(Int16(p.p1)));
    };

    // Counters.
    t["GamesPlayed"] = [](PlayerData& d, Main&, const Params& p) { return Number(d.GamesPlayed(Int16(p.p1))); };
    t["IncreaseGamesPlayed"] = [](PlayerData& d, Main&, const Params& p) {
      d.IncreaseGamesPlayed(Int16(p.p1));
      return std::string();
    };
    t["ReportIncorrect"] = [](PlayerData& d, Main&, const Params& p) {
      d.ReportIncorrect(Int16(p.p1), Int16(p.p2));
      return std::string();
    };
    t["RecordGame"] = [](PlayerData& d, Main&, const Params& p) {
      d.RecordGame(Int16(p.p1), Int16(p.p2));
      return std::string();
    };
    t["GamesWithNoIncorrect"] = [](PlayerData& d, Main&, const Params& p) {
      return Number(d.GamesWithNoIncorrect(Int16(p.p1)));
    };

    // Instructions: "ShowInstructions" + name answers, "DontShowInstructions" + name records.
    for (const char* name : PlayerData::kInstructionNames) {
      // Each handler captures its own copy of this string, because it runs long after the loop has
      // ended. A name "X" would yield the two commands "ShowInstructionsX" and
      // "DontShowInstructionsX".
      const std::string n = name;
      t["ShowInstructions" + n] = [n](PlayerData& d, Main&, const Params&) { return YesNo(d.ShowInstructions(n)); };
      t["DontShowInstructions" + n] = [n](PlayerData& d, Main&, const Params&) {
        d.DontShowInstructions(n);
        return std::string();
      };
    }

    // Settings.
    t["GetQuestionChoices"] = [](PlayerData& d, Main&, const Params&) { return d.GetQuestionChoices(); };
    t["SetQuestionChoices"] = [](PlayerData& d, Main& m, const Params& p) {
      d.SetQuestionChoices(p.p1);
      // The question maker receives the parameter itself, not the stored value read back as the
      // profile commands do.
      if (Questions* q = m.mcQuestions) q->SetQuestionTypes(p.p1);
      return std::string();
    };
    t["GetMusic"] = [](PlayerData& d, Main&, const Params&) { return YesNo(d.GetMusic()); };
    // The switches only: the music is started and stopped by the screens.
    t["SetMusic"] = [](PlayerData& d, Main& m, const Params& p) {
      d.SetMusic(IsYes(p.p1));
      // The setting is written twice: to the player data, and to the switch the sound service
      // holds while running. An empty parameter counts as on, since IsYes refuses nothing but
      // "NO".
      if (Sounds* s = m.oSounds) s->MusicOn = IsYes(p.p1);
      return std::string();
    };
    t["GetReadAloud"] = [](PlayerData& d, Main&, const Params&) { return YesNo(d.GetReadAloud()); };
    t["SetReadAloud"] = [](PlayerData& d, Main&, const Params& p) {
      d.SetReadAloud(IsYes(p.p1));
      return std::string();
    };
    t["GetSound"] = [](PlayerData& d, Main&, const Params&) { return YesNo(d.GetSound()); };
    t["SetSound"] = [](PlayerData& d, Main& m, const Params& p) {
      d.SetSound(IsYes(p.p1));
      // As with the music, the running service's switch must follow the stored setting, or the
      // change would wait until something copies it over again.
      if (Sounds* s = m.oSounds) s->SoundOn = IsYes(p.p1);
      return std::string();
    };
    return t;
  }();
  return table;
}

// The on-screen debug text, made on first use in the top-left corner of the game area: each
// "debugX" adds a line.
void AppendDebugText(Main& m, const std::string& pText) {
  // The label is created once and kept in lblDebug; later calls skip straight to the append.
  if (!m.lblDebug) {
    TavText* text = NewObject<TavText>("Main: Debug");
    text->DropShadow(true);
    text->SetWordWrap(200);
    text->Set(&m, "Arial", "", "left", "top", 1000);
    m.AddChild(text, -9.5f, true);
    text->SetXY(global::X(0), global::Y(100));
    text->SetColor(0, 1, 0);
    text->SetMaxCharacters(10000);
    text->SetScale(global::ScreenScale() * 0.25f);
    m.lblDebug = text;
  }
  // The label starts with empty text and each call puts a line break before its own, so the first
  // message begins on the second line. Nothing here removes old lines.
  m.lblDebug->SetText(m.lblDebug->GetText() + "\n" + pText);
}

}  // namespace

// The order of the tests matters: a name in the player table is answered there and never reaches
// the comparisons below, so a new command must not reuse a table name. The driver is the root, so
// nothing is passed further up.
std::string Main::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                          const std::string& pParam3, const std::string& pParam4) {
  // Finished targets report through this same method, for instance those of the controls, whose
  // TargetDelegate is the driver. They need no action, so they leave before the table lookup.
  if (pCommand == "TargetCompleted") return "";
  const Params params{pParam1, pParam2, pParam3, pParam4};

  const auto& playerCommands = PlayerCommands();
  if (auto it = playerCommands.find(pCommand); it != playerCommands.end()) {
    PlayerData* data = oPlayerData;
    // Without player data even a YES/NO or number command answers "", so callers must cope with an
    // empty answer; BuildServices does so for the question choices.
    return data ? it->second(*data, *this, params) : "";
  }

  // Screens and navigation.
  if (pCommand == "NewScreen") {
    NewScreen(pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  if (pCommand == "ScreenLoaded") {
    // The command names no screen, so the material goes to whichever screen is current at this
    // moment, not necessarily the sender.
    if (GameScreen* cur = CurrentScreen) cur->SetSpriteMaterial(oMaterialNormal, false);
    return "";
  }
  if (pCommand == "CancelClick") {
    if (Controls* c = mcControls) c->CancelClick();
    return "";
  }
  if (pCommand == "PlayerNameEntered") {
    // This command travels down instead of up: the driver hands it to the current screen. During a
    // cross-fade it is dropped, not kept for later.
    if (GameScreen* cur = CurrentScreen; cur && !Transitioning)
      cur->Command(pCommand, pParam1, pParam2, pParam3, pParam4);
    return "";
  }
  if (pCommand == "VersionFull") {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor) + "." + std::to_string(VersionPatch);
  }
  if (pCommand == "debugX") {
    AppendDebugText(*this, pParam1);
    return "";
  }

  if (pCommand == "sound") {
    Sounds* sounds = oSounds;
    return sounds ? sounds->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }

  // Random numbers and state facts.
  if (pCommand == "RandomNumber") return RandomNumber(pParam1, pParam2, pParam3);
  if (pCommand == "RandomState") {
    StateData* facts = mcStateData;
    return facts ? Number(facts->RandomState(pParam1)) : "";
  }
  if (pCommand == "StateData") {
    StateData* facts = mcStateData;
    return facts ? facts->GetData(pParam1, pParam2) : "";
  }
  if (pCommand == "CreateQuestion") {
    Questions* questions = mcQuestions;
    // An empty record tells the caller that no question could be made.
    if (!questions) return "";
    // The current player's memory, so that a due review fact is asked in place of a fresh draw.
    if (PlayerData* data = oPlayerData) questions->SetFactMemory(&data->CurrentFactMemory(), &PlayerData::Today);
    return questions->CreateQuestion(Int16(pParam1));
  }
  if (pCommand == "FactAnswered") return FactAnswered(pParam1, pParam2);
  if (pCommand == "ResetQuestions") {
    if (Questions* questions = mcQuestions) questions->ResetQuestions();
    return "";
  }
  return "";
}

// Reads three of the record's seven fields: 3 is the number of the right state, 6 the question
// type and 7 the subject state's abbreviation. For "a|b|12|c|d|2|TX" and a pick of "12", type is
// 2, answer is 12 and the pick counts as correct; a pick of "9" is recorded as wrong, together
// with the 9.
std::string Main::FactAnswered(const std::string& pRecord, const std::string& pPicked) {
  PlayerData* data = oPlayerData;
  StateData* facts = mcStateData;
  // A record without exactly seven fields, or a missing service, answers "" and records nothing.
  if (!data || !facts || global::ListSize(pRecord, "|") != 7) return "";
  const int type = Int16(global::GetFromList(pRecord, 6, "|"));
  const int answer = Int16(global::GetFromList(pRecord, 3, "|"));
  const std::string abbrev = global::GetFromList(pRecord, 7, "|");
  // State numbers start at 1, so 0 can mean "not found yet", and it also ends the loop at the
  // first match. An abbreviation that matches no state leaves 0, which is passed on to FactState.
  int subject = 0;
  for (int id = 1; id <= StateData::kStateCount && subject == 0; ++id)
    if (facts->AbbrevFromID(id) == abbrev) subject = id;
  const int picked = Int16(pPicked);
  // FactState turns type, answer and subject into the state the fact is filed under. The pick is
  // passed along as well as the verdict, so the memory can tell which state was chosen by mistake.
  return Number(data->RecordFactAnswer(type, FactMemory::FactState(type, answer, subject), picked == answer, picked));
}

// Gathers frame times and passes them on in whole steps of kPlayTimeStep, so the stored total
// isn't touched on each frame. Time is not counted while the player data or the engine is absent.
void Main::CountPlayTime() {
  PlayerData* data = oPlayerData;
  if (!data || !platform::Engine::Exists()) return;
  fPlaySeconds += platform::Engine::Get().GetTime().deltaTime;
  if (fPlaySeconds < kPlayTimeStep) return;
  // The step is credited to the profile that is current when it fills up.
  data->AddTimePlayed(data->GetCurrentProfile(), static_cast<int>(kPlayTimeStep));
  // Subtracting keeps the remainder: 9.99 plus a frame of 0.02 makes 10.01, so 10 is credited and
  // about 0.01 stays. One call credits one step, so a jump to 25 leaves 15 and the next call
  // credits another 10.
  fPlaySeconds -= kPlayTimeStep;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Progress.h"

#include <algorithm>

#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"
#include "study/ProgressMap.h"

namespace {

using FactSummary::Knowledge;

// Builds a screen about one player's results and steps from player to player. Set lists the
// players and queues three build steps, which come back through Command as they complete. Their
// order matters: BuildHeader sets fTop and BuildButtons sets fBottom, and BuildPage lays out its
// lines between the two. What belongs to the player goes under mcPage, so showing the next player
// means removing that one object and building it again.
constexpr float kFadeSeconds = 0.5f;
constexpr float kMapHeightShare = 0.27f;  // of the game height, at most
constexpr ProgressMap::Rgb kBar = {86, 180, 233};

// Only 1 takes the singular: 0 gives "0 games".
std::string Plural(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A missing score keeps its place in the row: 75, -1 and 130 as seconds give "1:15 / - / 2:10".
std::string Scores(const std::array<int, 3>& pScores, bool pSeconds) {
  return ScoreText(pScores[0], pSeconds) + " / " + ScoreText(pScores[1], pSeconds) + " / " +
         ScoreText(pScores[2], pSeconds);
}

}  // namespace

void Progress::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2, TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  // Two thirds of the height, or 95% of the game's width where that would not fit: a height of 900
  // gives 600, but on a width of 500 it becomes 475.
  fWidth = global::GameHeight() * 2.0f / 3.0f;
  if (fWidth > global::GameWidth()) fWidth = 0.95f * global::GameWidth();

  Main* driver = Main::Instance();
  if (PlayerData* data = driver ? driver->oPlayerData.Get() : nullptr) {
    aryPlayers = PlayersWithProfiles(*data);
    const int current = data->GetCurrentProfile();
    // The screen opens on the current player; if that one is not in the list, the index stays at 0
    // and the first player is shown.
    for (std::size_t i = 0; i < aryPlayers.size(); ++i)
      if (aryPlayers[i] == current) iPlayerIndex = i;
  }

  BackgroundImage* background = NewObject<BackgroundImage>("Progress: Background");
  background->Set("Wood", false, true);
  AddChild(background, 0, true);
  mcBackground = background;

  // The names have to match the ones Command compares with, as a completed step is recognised by
  // its name alone.
  for (const char* step : {"BuildHeader", "BuildButtons", "BuildPage"}) AddTarget(std::string(step) + ",0.02,linear", false);
}

void Progress::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("Progress: PageHeader");
  header->Set("Progress", false);
  AddChild(header, 2, true);
  header->SetXY(0, 0);
  header->SetAlpha(CurrAlpha);
  mcPageHeader = header;
  // The header's lower edge, less the safe margin at the top; the page is laid out downward from
  // here.
  fTop = global::Y(100) - header->CurrHeight() - SuperGlobal::SafeSpaceMarginTop();
}

void Progress::BuildButtons() {
  const float u = global::ScreenScale();
  Button* back = NewObject<Button>("Progress: Button Back");
  back->Set(this, "Back", 2);
  AddChild(back, 5, true);
  back->Delegate = this;
  back->SetHeight(global::Conv(70), true);
  // Checked after the height is set, because the height decides how wide the button comes out.
  if (back->CurrWidth() > fWidth) back->SetWidth(fWidth, true);
  back->SetXY(global::X(50), global::BottomMargin() + back->CurrHeight() / 2 + global::Conv(10));
  back->SetAlpha(0);
  back->FadeUp(kFadeSeconds, -1);
  mcButtonBack = back;
  // A little above the Back button's top edge; BuildPage stops its review lines before they reach
  // it.
  fBottom = back->CurrY + back->CurrHeight() / 2 + 8 * u;

  // With a single player there is nothing to step to. The reference then stays null, and BuildPage
  // gives the name the whole width.
  if (aryPlayers.size() > 1) {
    Button* next = NewObject<Button>("Progress: Button Next Player");
    next->Set(this, "Next Player", 11);
    AddChild(next, 5, true);
    next->Delegate = this;
    next->SetHeight(40 * u, true);
    next->SetXY(global::X(100) - next->CurrWidth() / 2 - 0.03f * global::GameWidth(), fTop - 26 * u);
    next->SetAlpha(0);
    next->FadeUp(kFadeSeconds, -1);
    mcButtonNextPlayer = next;
  }
}

// Goes into the current page, or onto the screen itself when there is none, and fades in from
// alpha 0.
TavText* Progress::Line(const std::string& pRole, const std::string& pText, float pX, float pY, float pScale,
                        const char* pAlignX, float pRoom) {
  TavObject* page = mcPage;
  TavText* text = NewObject<TavText>("Progress: " + pRole);
  text->DropShadow(true);
  text->Set(this, global::FontMain(), pText, pAlignX, "center", 200);
  (page ? page : this)->AddChild(text, 10, true);
  text->SetXY(pX, pY);
  text->SetScale(pScale);
  text->SetColor(1, 1, 1);
  // The mesh measures in its own units; its measured height stands for the text's line.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each pass measures the width and shrinks the text by what is missing: 400 into a room of 300
    // multiplies the scale by about 0.746. The 0.995 leaves a little to spare, so that rounding
    // does not fail the next test. A height of 0 counts as width 0, which avoids a division by
    // zero and ends the loop.
    const float measuredHeight = text->CurrHeight();
    const float width = measuredHeight > 0 ? text->CurrWidth() / measuredHeight * text->TextHeight() : 0;
    if (width <= pRoom) break;
    text->SetScale(text->CurrScale * pRoom / width * 0.995f);
  }
  text->SetAlpha(0);
  text->FadeUp(kFadeSeconds, -1);
  return text;
}

TavSprite* Progress::Picture(const std::string& pRole, const std::shared_ptr<platform::Texture>& pTexture, float pX,
                             float pY, float pWidth, float pHeight) {
  TavObject* page = mcPage;
  TavSprite* sprite = NewObject<TavSprite>("Progress: " + pRole);
  sprite->Set(pTexture);
  (page ? page : this)->AddChild(sprite, 6, true);
  // Width and height are set separately, so that one plain texture can serve for chart bars of
  // different lengths.
  sprite->SetWidth(pWidth, false);
  sprite->SetHeight(pHeight, false);
  sprite->SetXY(pX, pY);
  sprite->SetAlpha(0);
  sprite->FadeUp(kFadeSeconds, -1);
  return sprite;
}

// Works from the top down: y starts below the header and each block lowers it by its own height,
// so a change to one block moves all that follows. It runs once when the screen opens and again
// for each "Next Player".
void Progress::BuildPage() {
  if (TavObject* old = mcPage) RemoveChild(old, true);
  // The map picture belonged to the page just removed, so its reference is dropped too.
  mcMap = nullptr;
  Main* driver = Main::Instance();
  PlayerData* data = driver ? driver->oPlayerData.Get() : nullptr;
  StateData* states = driver ? driver->mcStateData.Get() : nullptr;
  TavObject* page = NewObject<TavObject>("Progress: Page");
  AddChild(page, 3, true);
  page->SetXY(0, 0);
  mcPage = page;
  const float u = global::ScreenScale(), W = global::GameWidth(), H = global::GameHeight();
  const float left = global::X(0) + 0.04f * W, right = global::X(100) - 0.04f * W, room = right - left;
  float y = fTop - 26 * u;

  // Has to come before the player is looked up, since size() - 1 would wrap round on an empty
  // list.
  if (!data || !states || aryPlayers.empty()) {
    Line("No Players", "No player has played yet.", global::X(50), y - 40 * u, 0.5f * u, "center", room);
    return;
  }
  const int profile = aryPlayers[std::min(iPlayerIndex, aryPlayers.size() - 1)];
  ShownProfile = profile;
  const PlayerProgress p = GatherProgress(*data, *states, profile);
  // The name shares its row with the "Next Player" button and gives up that button's width and a
  // gap of 10 scaled pixels.
  const float nameRoom = mcButtonNextPlayer ? room - mcButtonNextPlayer->CurrWidth() - 10 * u : room;
  Line("Name", p.name, left, y, 0.52f * u, "left", nameRoom);
  y -= 30 * u;

  // The map, and its legend with the number of states at each level.
  const float mapWidth = std::min(room, kMapHeightShare * H * ProgressMap::kMapWidth / ProgressMap::kMapHeight);
  const float mapHeight = mapWidth * ProgressMap::kMapHeight / ProgressMap::kMapWidth;
  // The image is composed at the width it is drawn at, but no wider than 1536; beyond that,
  // Picture stretches it.
  const ProgressMap::Image map =
      ProgressMap::Compose(*states, p.knowledge, static_cast<int>(std::min(mapWidth, 1536.0f)));
  mcMap = Picture("Map", ProgressMap::ToTexture(map, "ProgressMap"), global::X(50), y - mapHeight / 2, mapWidth,
                  mapHeight);
  y -= mapHeight + 20 * u;
  const Knowledge levels[] = {Knowledge::Known, Knowledge::Learning, Knowledge::NotAsked};
  const char* names[] = {"Known", "Learning", "Not asked yet"};
  const float column = room / 3, swatch = 22 * u;
  for (int i = 0; i < 3; ++i) {
    const float x = left + column * static_cast<float>(i);
    const auto tex = ProgressMap::ToTexture(ProgressMap::Swatch(levels[i], 44), std::string("Swatch") + names[i]);
    Picture(std::string("Legend ") + names[i], tex, x + swatch / 2, y, swatch, swatch);
    Line(std::string("Legend Text ") + names[i], std::string(names[i]) + ": " + std::to_string(p.StatesWith(levels[i])),
         x + swatch + 6 * u, y, 0.3f * u, "left", column - swatch - 10 * u);
  }
  y -= 32 * u;

  // Each completed round adds 50 to the states now in the list: two rounds and 7 states show as
  // 107.
  const int earned = static_cast<int>(p.statesEarned.size()) + 50 * p.allStatesCompleted;
  Line("Stats 1", "States earned: " + std::to_string(earned) + "     Games played: " + std::to_string(p.gamesPlayed),
       global::X(50), y, 0.34f * u, "center", room);
  y -= 26 * u;
  Line("Stats 2",
       "No-mistake streak: " + Plural(p.noMistakeStreak, "game", "games") + "     Time played: " +
           PlayTimeText(p.secondsPlayed),
       global::X(50), y, 0.34f * u, "center", room);
  y -= 34 * u;

  // Right answers per category.
  Line("Chart Title", "Right answers", left, y, 0.36f * u, "left", room);
  y -= 26 * u;
  // Starting at 1 keeps the bar lengths from dividing by zero for a player without a right answer.
  int most = 1;
  for (int r : p.totals.right) most = std::max(most, r);
  // Shares of the row: labels take the first 34%, bars run from 36% to at most 88%, and the rest
  // is left for the value beside the longest bar.
  const float labelRoom = 0.34f * room, barLeft = left + 0.36f * room, barRoom = 0.52f * room, row = 22 * u;
  const auto barTexture = platform::Texture::Solid(kBar.r, kBar.g, kBar.b, 255, "ProgressBar");
  for (int c = 0; c < FactSummary::kCategoryCount; ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    const std::string name = FactSummary::kCategoryNames[i];
    Line("Chart Label " + name, name, left, y, 0.28f * u, "left", labelRoom);
    // The category with the most right answers fills barRoom and the others are in proportion:
    // with a highest count of 40, 10 gives a quarter. The minimum of two scaled pixels keeps a bar
    // for 0 visible.
    const float length = std::max(2 * u, barRoom * static_cast<float>(p.totals.right[i]) / static_cast<float>(most));
    // Pictures are placed by their centre, so adding half the length lines up the bars' left ends.
    Picture("Chart Bar " + name, barTexture, barLeft + length / 2, y, length, 15 * u);
    Line("Chart Value " + name, std::to_string(p.totals.right[i]) + " of " + std::to_string(p.totals.asked[i]),
         barLeft + length + 6 * u, y, 0.26f * u, "left", right - barLeft - length - 6 * u);
    y -= row;
  }
  y -= 10 * u;

  // Pile Up and Puzzler scores are shown as times, Map It and Capital Drop as points; the flag
  // passed to ScoreText and Scores decides.
  Line("Scores 1", "Best scores (easy / medium / hard):  Map It " + ScoreText(p.bestMapIt, false) + "     Pile Up " +
                       Scores(p.bestPileUp, true),
       global::X(50), y, 0.3f * u, "center", room);
  y -= 24 * u;
  Line("Scores 2",
       "Puzzler " + Scores(p.bestPuzzler, true) + "     Capital Drop " + Scores(p.bestCapitalDrop, false),
       global::X(50), y, 0.3f * u, "center", room);
  y -= 34 * u;

  // The facts still in review, the most missed first.
  std::string title = "Still practising";
  // An empty review list can mean two things, and the memory tells them apart: nothing answered so
  // far, or no missed fact left to learn.
  if (p.reviewLines.empty())
    title = p.memory.Empty() ? "No questions answered yet" : "Nothing left to practise: every missed fact is learned";
  else
    title += " (" + std::to_string(p.reviewLines.size()) + "):";
  Line("Review Title", title, left, y, 0.34f * u, "left", room);
  y -= 25 * u;
  // Ends at kReviewLinesShown or when y comes too near fBottom, so a short screen may list fewer.
  for (std::size_t i = 0; i < p.reviewLines.size() && i < kReviewLinesShown && y > fBottom + 8 * u; ++i) {
    Line("Review " + std::to_string(i + 1), p.reviewLines[i], left + 10 * u, y, 0.28f * u, "left", room - 10 * u);
    y -= 22 * u;
  }
  // Runs only if there was height for all the listed lines and one more, so the count is right: 7
  // facts with 4 listed gives "... and 3 more".
  if (p.reviewLines.size() > kReviewLinesShown && y > fBottom + 8 * u)
    Line("Review More", "... and " + std::to_string(p.reviewLines.size() - kReviewLinesShown) + " more",
         left + 10 * u, y, 0.28f * u, "left", room - 10 * u);
}

std::string Progress::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  // Type 10 leaves for Settings at once and does not reach the buttons; other types are offered to
  // both buttons.
  if (pType == 10) {
    BackButtonPressed = true;
    NewScreen("Settings");
    return "";
  }
  for (TavObject* b : {static_cast<TavObject*>(mcButtonBack.Get()), static_cast<TavObject*>(mcButtonNextPlayer.Get())})
    if (b) b->TouchEvent(pTouchID, pType, pX, pY);
  return "";
}

std::string Progress::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    if (pParam1 == "BuildHeader") BuildHeader();
    else if (pParam1 == "BuildButtons") BuildButtons();
    else if (pParam1 == "BuildPage") BuildPage();
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == "Back") {
      NewScreen("Settings");
    } else if (pParam1 == "Next Player" && !aryPlayers.empty()) {
      // Wraps round after the last player: with three players, index 2 goes to 0. BuildPage then
      // replaces the whole page.
      iPlayerIndex = (iPlayerIndex + 1) % aryPlayers.size();
      BuildPage();
    }
    return "";
  }
  // These requests are handed up to the parent and its answer is returned; without a parent, or
  // for other commands, the answer is an empty string.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber" || pCommand == "GetKey" ||
      pCommand == "GetCurrentProfile")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void Progress::Destroy() {
  GameScreen::Destroy();
  ClearTarget();
}

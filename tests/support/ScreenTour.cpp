// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScreenTour.h"

#include <string>

#include "bonus/BonusGameCapital.h"
#include "bonus/BonusGameMapIt.h"
#include "bonus/BonusGamePile.h"
#include "bonus/BonusGamePuzzler.h"
#include "bonus/PuzzlePieceGroup.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "physics/State.h"
#include "physics/TavPhysics.h"
#include "players/CreatePlayer.h"
#include "shell/Main.h"
#include "shell/PageHeader.h"
#include "stackgame/LevelCompleted.h"
#include "stackgame/StackGame.h"
#include "study/Flashcards.h"
#include "study/MyStates.h"
#include "study/QuestionBox.h"
#include "support/GameHarness.h"

namespace tour {

// The list is built on the first call and lives until the program ends, so references into it stay
// valid.
const std::vector<Size>& Sizes() {
  static const std::vector<Size> sizes = {{768, 1024, "tablet-768x1024"},
                                          {1080, 2340, "phone-1080x2340"},
                                          {1366, 768, "laptop-1366x768"},
                                          {2560, 1440, "monitor-2560x1440"},
                                          {480, 800, "small-phone-480x800"}};
  return sizes;
}

namespace {

// Waits are counted in frames, not real time: 8 * kFps is 480 steps, or eight seconds of play.
constexpr int kFps = 60;

// Gives null while there is no driver, and also when the current screen is of another class, so a
// moment that runs on the wrong screen can report failure instead of touching it.
template <class T>
T* Current(GameHarness& game) {
  return game.Driver() ? dynamic_cast<T*>(game.Driver()->CurrentScreen.Get()) : nullptr;
}

// A touch as the controls deliver it: game pixels plus the letterbox.
void Touch(GameHarness& game, int pType, float pX, float pY) {
  game.Driver()->TouchEvent(0, pType, pX + global::LetterBoxWidth(), pY);
}
// The press (1) and the release (3) each get a frame of their own, so the game sees the finger
// down before it sees it lifted. A drag puts a move (2) between them.
void Tap(GameHarness& game, float pX, float pY) {
  Touch(game, 1, pX, pY);
  game.Step();
  Touch(game, 3, pX, pY);
  game.Step();
}

// Player 2, "ROSA", with pEarned states, current; the instructions already seen.
void Player(GameHarness& game, int pEarned) {
  Main* d = game.Driver();
  // The commands below name no player number, so the profile has to be chosen before them.
  d->Command("SetCurrentProfile", "2", "", "", "");
  d->Command("SetPlayerName", "ROSA", "", "", "");
  // Tennessee: the widest of the talking states, its mouth in the middle.
  d->Command("SetPlayerState", "42", "", "", "");
  // Stepping by 7 round the 50 states spreads the earned ones out and repeats none up to 50, as 7
  // and 50 share no factor. Ids 1, 2 and 3 earn states 8, 15 and 22; id 7 earns 50, and id 8 wraps
  // round to 7.
  for (int id = 1; id <= pEarned; ++id) d->Command("SetStateAchieved", std::to_string(id * 7 % 50 + 1), "", "", "");
  for (const char* game_ : {"Stack", "PileUp", "MapIt", "Puzzler", "CapitalDrop"})
    d->Command(std::string("DontShowInstructions") + game_, "", "", "", "");
}

// Opens a screen for the player and waits for the cross-fade and a moment to settle.
std::function<bool(GameHarness&)> Open(const std::string& pScreen, const std::string& pData1 = "",
                                       int pEarned = 12, int pSettleFrames = 2 * kFps) {
  // Everything is captured by value, because the step is stored in the list of stops and runs long
  // after the arguments are gone. It begins by waiting for the main menu, so it suits a game that
  // has just started and fails if the menu is not current within eight seconds.
  return [=](GameHarness& game) {
    if (!game.StepUntil([&] { return game.Driver() && game.Driver()->CurrentScreenName == "Main Menu"; }, 8 * kFps))
      return false;
    Player(game, pEarned);
    game.Driver()->Command("NewScreen", pScreen, "next", pData1, "");
    // Settling is counted from the end of the cross-fade, so the old screen is no longer mixed
    // into the frame being checked. A fade longer than three seconds fails the moment.
    if (!game.StepUntil([&] { return !game.Driver()->Transitioning; }, 3 * kFps)) return false;
    game.Step(pSettleFrames);
    return true;
  };
}

// Carries on from wherever the moment before it left the game, and cannot fail.
std::function<bool(GameHarness&)> Wait(int pFrames) {
  return [=](GameHarness& game) {
    game.Step(pFrames);
    return true;
  };
}

// What every moment is checked for.
layout::CheckOptions Checks() {
  layout::CheckOptions o;
  o.smallTextsAllowed = {
      // Not for a child to read: the place named under a background picture and the credits
      // for grown-ups on the Info screen.
      "BackgroundImage Caption", "Info: Credit*",
      // The names beside the middle of the Create Player wheel are drawn smaller, as on a
      // turning drum; the name in the middle is the one read. The wheel is a ring, so above
      // Alabama come Wyoming, Wisconsin and West Virginia.
      "CreatePlayer: StateName 3", "CreatePlayer: StateName 4", "CreatePlayer: StateName 48",
      "CreatePlayer: StateName 49",
      // Still under 2.2 % and not yet mended: the "Earn N more states" lines on the locked
      // bonus-game buttons, the talking state's words (2.15 %), the Settings "Progress"
      // caption (2.19 %) and the capitals on Capital Drop's boxes on the tall phone.
      "BonusGameButton: lblEarn", "TalkingState: Speech", "Button: Text: Progress", "CapitalBox: lblCapital"};
  // Not yet mended: the name field's caret is drawn in the left letterbox bar on letterboxed
  // screens while the field is empty.
  o.leavingAreaAllowed = {"NameField: Caret"};
  // A single long word under an answer box shrinks to its box on a slim phone.
  o.smallTextAllowedIf = [](const layout::Part& p) {
    // rfind with position 0 is a prefix test, so it covers the captions of all the boxes. A
    // caption with a space or a line break gets no allowance, and neither does one at its normal
    // scale: the 1e-4 keeps a mere rounding difference from passing for a shrunk caption.
    auto* t = dynamic_cast<TavText*>(p.object);
    return t && p.name.rfind("QuestionBox: lblState", 0) == 0 && t->GetText().find_first_of(" \n") == std::string::npos &&
           t->CurrScale < QuestionBox::CaptionScale() - 1e-4f;
  };
  return o;
}

// The default checks are built afresh for each call, so every moment owns its options and changing
// one leaves the others alone.
Moment At(std::string pName, std::function<bool(GameHarness&)> pReach, layout::CheckOptions pChecks = Checks()) {
  return {std::move(pName), std::move(pReach), std::move(pChecks)};
}

// Moments with a popup, a dimmed screen or flying pieces over the title.
layout::CheckOptions UnderAPopup() {
  // Only the title check is switched off; captions, buttons and text sizes are still held to the
  // usual rules.
  layout::CheckOptions o = Checks();
  o.titleInTheOpen = false;
  return o;
}

// ---------------------------------------------------------------- the stacking game

bool WaitForQuestion(GameHarness& game) {
  StackGame* sg = Current<StackGame>(game);
  if (!sg) return false;
  // A question already on show counts as the one waited for; otherwise the number must rise by
  // one. With NumQuestions at 3, that means waiting for 3 if it is showing and for 4 if it is not.
  const int next = sg->NumQuestions + (sg->QuestionShowing ? 0 : 1);
  const bool asked = game.StepUntil(
      [&] {
        if (sg->NumQuestions < next || !sg->QuestionShowing) return false;
        // The question is ready only when all its choices exist and have stopped moving, so a tap
        // or a check does not meet a state still on its way.
        for (const auto& s : sg->aryStateChoices)
          if (!s || s->MovingTarget) return false;
        return true;
      },
      30 * kFps);
  // Half a second more to settle. It runs after a timeout too, but the result still tells whether
  // the question came.
  game.Step(30);
  return asked;
}

// The box number of the right answer, 1 to 4 as SlotX takes it, while aryChoices counts from 0.
// Gives 0 when no choice matches.
int RightBox(StackGame* sg) {
  QuestionBox* box = sg->mcQuestionBox;
  for (int b = 1; b <= 4; ++b)
    if (box->aryChoices[static_cast<std::size_t>(b - 1)] == box->iAnswer) return b;
  return 0;
}

bool Answer(GameHarness& game, bool pRight) {
  StackGame* sg = Current<StackGame>(game);
  if (!sg || !WaitForQuestion(game)) return false;
  const int right = RightBox(sg);
  // A wrong answer is the next box along, wrapping round at the end: right box 2 gives 3, and 4
  // gives 1, so it never equals the right one.
  const int box = pRight ? right : right % 4 + 1;
  Tap(game, QuestionBox::SlotX(box), global::StateBoxY());
  // True means that the tap was made; how the game took it shows only in the frames the caller
  // steps next.
  return true;
}

// Ends the level without playing it through: the tallies are written straight into the running
// game, then the completion command is sent. The order matters, as the command must find the new
// numbers in place. It needs the stacking game to be current and succeeds only if the result panel
// exists nine seconds later.
std::function<bool(GameHarness&)> EndLevel(int pRight, int pAsked) {
  return [=](GameHarness& game) {
    StackGame* sg = Current<StackGame>(game);
    if (!sg) return false;
    sg->NumQuestionsCorrect = pRight;
    sg->NumQuestions = pAsked;
    sg->Command("PHYSICS-LevelComplete", "NO", "", "", "");
    game.Step(9 * kFps);
    return sg->mcLevelCompleted.Get() != nullptr;
  };
}

// ---------------------------------------------------------------- bonus games

template <class T>
std::function<bool(GameHarness&)> ChooseLevel(const std::string& pButton) {
  // Starts a bonus game of class T by sending the command "Popup-" plus the button's name, for
  // example "Popup-Easy", rather than tapping the popup. The screen must already be open, which
  // the moment before sees to.
  return [=](GameHarness& game) {
    T* p = Current<T>(game);
    if (!p) return false;
    game.StepUntil([&] { return p->mcPopupDifficulty && p->mcReady; }, 5 * kFps);
    game.Step(kFps);
    p->Command("Popup-" + pButton, "", "", "", "");
    // The comma expression runs three more seconds only once the game has started, and then yields
    // true; a game that does not start within twelve seconds gives false.
    return game.StepUntil([&] { return p->GameStarted; }, 12 * kFps) && (game.Step(3 * kFps), true);
  };
}

// A piece outside the group of pAnchor that borders a piece inside it, with that piece.
bool PuzzlerNeighbour(BonusGamePuzzler* p, ::State* pAnchor, ::State*& pInside, ::State*& pOutside) {
  PuzzlePieceGroup* home = p->Group(pAnchor->PuzzleGroup);
  if (!home) return false;
  for (const auto& a : home->aryStates) {
    // Commas are put round the whole list and round the number sought, so that only whole numbers
    // match: in ",14,44," a search for ",4," finds nothing, while a bare "4" would.
    const std::string borders = "," + p->Command("StateData", std::to_string(a->StateID), "borderstates", "", "") + ",";
    for (const auto& g : p->aryGroups) {
      // Pieces of the home group are passed over, since they are joined already. The first
      // bordering pair found is taken; when there is none, the two outputs are left as they were.
      if (!g || g.Get() == home) continue;
      for (const auto& b : g->aryStates)
        if (borders.find("," + std::to_string(b->StateID) + ",") != std::string::npos) {
          pInside = a;
          pOutside = b;
          return true;
        }
    }
  }
  return false;
}

// Joins every piece of the puzzle by dragging each neighbour to its place.
bool SolvePuzzle(GameHarness& game) {
  BonusGamePuzzler* p = Current<BonusGamePuzzler>(game);
  if (!p || !p->Group(0) || !p->Group(0)->GetState(1)) return false;
  ::State* anchor = p->Group(0)->GetState(1);
  // At most 20 drags, so a piece that refuses to join ends the loop instead of hanging the test.
  // The anchor's group is looked up anew on each turn, as it may have grown or changed with the
  // last join.
  for (int guard = 0; guard < 20 && !p->IsGameOver; ++guard) {
    ::State *inside = nullptr, *outside = nullptr;
    if (!PuzzlerNeighbour(p, anchor, inside, outside)) return false;
    const float k = p->MapToScreen();
    // How far the outer piece must move to sit beside the inner one as on the map. With k = 2, an
    // inner piece at 100 (MapX 10) and an outer one at 300 (MapX 30), its place is 100 + 20 * 2 =
    // 140, so dx is -160.
    const float dx = inside->CurrX + (outside->MapX - inside->MapX) * k - outside->CurrX;
    const float dy = inside->CurrY + (outside->MapY - inside->MapY) * k - outside->CurrY;
    PuzzlePieceGroup* g = p->Group(outside->PuzzleGroup);
    const float gx = g->CurrX + dx, gy = g->CurrY + dy;
    // A drag that would carry the outer group's position more than one percent past the screen is
    // turned round: the inner piece is dragged by the opposite amount instead. In the example
    // above it would move by +160, which brings the two into the same relation.
    const bool moveOutside = gx > global::X(-1) && gx < global::X(101) && gy > global::Y(-1) && gy < global::Y(101);
    ::State* piece = moveOutside ? outside : inside;
    const float sx = moveOutside ? dx : -dx, sy = moveOutside ? dy : -dy;
    // The finger goes down on the piece's RealX and RealY, while the distance came from CurrX and
    // CurrY; only the difference is carried over.
    const float x = BonusGamePuzzler::RealX(piece), y = BonusGamePuzzler::RealY(piece);
    Touch(game, 1, x, y);
    // The move is sent before the step, so the frame runs with the finger at the goal, and the
    // release comes at that same point.
    Touch(game, 2, x + sx, y + sy);
    game.Step();
    Touch(game, 3, x + sx, y + sy);
    // Waits until no piece is moving by itself any more, because the next turn measures from the
    // pieces' positions. Groups may be null and are skipped.
    game.StepUntil([&] {
      for (const auto& gr : p->aryGroups)
        if (gr)
          for (const auto& piece2 : gr->aryStates)
            if (piece2->PuzzleMove) return false;
      return true;
    }, 20 * kFps);
  }
  game.StepUntil([&] { return p->mcButtonPlayAgain.Get() != nullptr; }, 10 * kFps);
  game.Step(3 * kFps);
  // Success is judged by the finished puzzle alone; the wait for the play-again button above only
  // gives the result time to appear.
  return p->IsGameOver;
}

}  // namespace

// The moments of a stop build on one another in their listed order: the first opens the screen
// from the main menu, and the later ones look it up with Current and fail if it is not there.
// Moving or dropping one changes the state that the next begins with. The list is made once and
// kept, so pointers into it stay valid.
const std::vector<Stop>& Stops() {
  static const std::vector<Stop> stops = [] {
    std::vector<Stop> s;
    s.push_back({"main-menu", {At("built", [](GameHarness& g) {
                                 return g.StepUntil([&] { return g.Driver() && g.Driver()->CurrentScreenName ==
                                                                                  "Main Menu"; }, 8 * kFps) &&
                                        (g.Step(3 * kFps), true);
                               })}});
    s.push_back({"profile-choose", {At("built", Open("Profile Choose"))}});
    s.push_back({"create-player",
                 {At("built", Open("Create Player", "3")),
                  At("name-tapped", [](GameHarness& g) {
                    CreatePlayer* c = Current<CreatePlayer>(g);
                    if (!c || !c->mcPlayerName) return false;
                    Tap(g, c->mcPlayerName->CurrX, c->mcPlayerName->CurrY);
                    g.Step(kFps);
                    return true;
                  })}});
    s.push_back({"edit-players", {At("built", Open("Edit Players"))}});
    s.push_back({"settings", {At("built", Open("Settings"))}});
    s.push_back({"info", {At("built", Open("Info"))}});
    s.push_back({"choose-questions", {At("built", Open("Choose Questions", "Main Menu"))}});
    // The second moment is the same screen six seconds on, with no touch in between.
    s.push_back({"learn", {At("built", Open("Learn", "", 12, 3 * kFps)), At("talking", Wait(6 * kFps))}});
    s.push_back({"flashcards",
                 {At("built", Open("Flashcards", "44", 12, 3 * kFps)),
                  At("next-card", [](GameHarness& g) {
                    Flashcards* f = Current<Flashcards>(g);
                    if (!f || !f->mcButtonNext) return false;
                    Tap(g, f->mcButtonNext->CurrX, f->mcButtonNext->CurrY);
                    g.Step(2 * kFps);
                    return true;
                  })}});
    s.push_back({"my-states",
                 {At("built",
                     [](GameHarness& g) {
                       if (!Open("My States", "", 20, kFps)(g)) return false;
                       MyStates* m = Current<MyStates>(g);
                       // The opening fade is not enough here: the screen must also report that all
                       // its states are displayed and none is being processed before the picture
                       // counts as built.
                       return m && g.StepUntil([&] { return m->AllStatesDisplayed && !m->ProcessingState; },
                                               20 * kFps) &&
                              (g.Step(kFps), true);
                     }),
                  At("state-picked", [](GameHarness& g) {
                    MyStates* m = Current<MyStates>(g);
                    if (!m) return false;
                    // Taps the lowest-numbered state that is present and then stops, so a single
                    // state is picked. The array is indexed by state number, with slots 1 to 50 in
                    // use here.
                    for (int id = 1; id <= 50; ++id)
                      if (::State* st = m->aryStates[static_cast<std::size_t>(id)]) {
                        Tap(g, st->RealX(), st->RealY());
                        break;
                      }
                    g.Step(3 * kFps);
                    return true;
                  })}});
    // A single settling frame is enough for the opening, as WaitForQuestion does the real waiting.
    // The wrong answer follows the right one in the same game, so it falls on a later question.
    s.push_back({"stack-game",
                 {At("question", [](GameHarness& g) { return Open("Stack Game", "Main Menu", 6, 1)(g) && WaitForQuestion(g); }),
                  At("right-answer", [](GameHarness& g) { return Answer(g, true) && (g.Step(3 * kFps), true); }),
                  At("wrong-answer",
                     [](GameHarness& g) {
                       StackGame* sg = Current<StackGame>(g);
                       if (!sg) return false;
                       // If a drop button is up, it is tapped before Answer starts waiting for a
                       // question.
                       if (sg->mcButtonDrop) Tap(g, sg->mcButtonDrop->CurrX, sg->mcButtonDrop->CurrY);
                       if (!Answer(g, false)) return false;
                       // Fifteen frames catch the screen just after the wrong tap; the next moment
                       // waits three seconds more to show the explanation.
                       g.Step(kFps / 4);
                       return true;
                     }),
                  At("wrong-answer-explained", Wait(3 * kFps))}});
    // Seven right out of ten stands for a level that was passed, and the stop below uses five out
    // of eleven for one that was not. Four seconds of play come first, so the ending meets a game
    // already under way.
    s.push_back({"level-completed-earned", {At("result", [](GameHarness& g) {
                                              return Open("Stack Game", "Main Menu", 6, 4 * kFps)(g) &&
                                                     EndLevel(7, 10)(g);
                                            }, UnderAPopup())}});
    s.push_back({"level-completed-failed", {At("result", [](GameHarness& g) {
                                              return Open("Stack Game", "Main Menu", 6, 4 * kFps)(g) &&
                                                     EndLevel(5, 11)(g);
                                            }, UnderAPopup())}});
    s.push_back({"map-it",
                 {At("built", Open("Map It", "", 12, 4 * kFps)),
                  At("question", [](GameHarness& g) {
                    BonusGameMapIt* m = Current<BonusGameMapIt>(g);
                    return m && g.StepUntil([&] { return m->QuestionShowing; }, 12 * kFps) && (g.Step(kFps), true);
                  }),
                  At("result",
                     [](GameHarness& g) {
                       BonusGameMapIt* m = Current<BonusGameMapIt>(g);
                       if (!m) return false;
                       // Loses on purpose, one miss for each question, in no more than kMaxStrikes
                       // turns. Each turn waits for a question to be showing before it taps.
                       for (int i = 0; i < BonusGameMapIt::kMaxStrikes && !m->IsGameOver; ++i) {
                         if (!g.StepUntil([&] { return m->QuestionShowing; }, 12 * kFps)) return false;
                         // Two pixels beyond half the widened state: with a width of 100 and a
                         // buffer of 1.5, the tap lands 77 pixels right of StateRealX, close by
                         // but outside.
                         Tap(g, m->StateRealX + m->StateWidth * m->fTapBuffer / 2 + 2, m->StateRealY);
                       }
                       g.Step(8 * kFps);
                       return m->IsGameOver;
                     },
                     UnderAPopup())}});
    s.push_back({"pile-up",
                 {At("level-popup", Open("Pile Up", "", 12, 3 * kFps), UnderAPopup()),
                  At("playing", ChooseLevel<BonusGamePile>("Easy")),
                  // A state caught on the checkered line, and the countdown it starts.
                  At("warning",
                     [](GameHarness& g) {
                       BonusGamePile* p = Current<BonusGamePile>(g);
                       if (!p || !p->mcPhysics) return false;
                       if (PageHeader* header = p->mcPageHeader) header->ClearTarget();
                       p->mcPhysics->BuildRandomState(global::X(50), p->mcPhysics->CheckeredY, 600, false, true);
                       // Waits for the label to be visible and also for the count to reach 7 or
                       // less, so the frame shows a countdown already running.
                       return g.StepUntil([&] { return p->lblWarning && p->lblWarning->CurrVisible &&
                                                       p->WarningCountDown <= 7; }, 30 * kFps);
                     }),
                  At("result",
                     [](GameHarness& g) {
                       BonusGamePile* p = Current<BonusGamePile>(g);
                       if (!p) return false;
                       // The end is called directly, so the result does not depend on how the
                       // pieces happened to fall. The eight seconds let the result screen build.
                       p->GameOver(true);
                       g.Step(8 * kFps);
                       return true;
                     },
                     UnderAPopup())}});
    // Unlike its neighbours, this result is reached by playing: SolvePuzzle drags the pieces
    // together, so it needs the game that the "playing" moment started.
    s.push_back({"puzzler",
                 {At("level-popup", Open("Puzzler", "", 12, 3 * kFps), UnderAPopup()),
                  At("playing", ChooseLevel<BonusGamePuzzler>("Easy")),
                  At("result", SolvePuzzle, UnderAPopup())}});
    s.push_back({"capital-drop",
                 {At("level-popup", Open("Capital Drop", "", 12, 3 * kFps), UnderAPopup()),
                  At("playing", ChooseLevel<BonusGameCapital>("Easy")),
                  At("result",
                     [](GameHarness& g) {
                       BonusGameCapital* p = Current<BonusGameCapital>(g);
                       if (!p) return false;
                       // Four more seconds of play come before the end is called, so the result is
                       // drawn over a game in progress.
                       g.Step(4 * kFps);
                       p->GameOver();
                       g.Step(8 * kFps);
                       return true;
                     },
                     UnderAPopup())}});
    return s;
  }();
  return stops;
}

// The name must match exactly, dashes included. Gives null for an unknown name; otherwise the
// pointer leads into the lasting list and needs no freeing.
const Stop* FindStop(const std::string& name) {
  for (const Stop& s : Stops())
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> StopNames() {
  std::vector<std::string> names;
  for (const Stop& s : Stops()) names.push_back(s.name);
  return names;
}

// Turns dashes into underscores, so that the name can be used where only an identifier will do:
// "pile-up" becomes "pile_up". FindStop needs the dashed form, so keep the original for looking
// up.
std::string TestName(const std::string& stopName) {
  std::string n;
  for (char c : stopName) n += c == '-' ? '_' : c;
  return n;
}

}  // namespace tour

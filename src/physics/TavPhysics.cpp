// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/TavPhysics.h"

#include <algorithm>
#include <cmath>

#include "framework/global.h"
#include "physics/Box.h"
#include "physics/Gear.h"
#include "physics/TavPhysicsUnits.h"
#include "physics/WallBall.h"
#include "platform/Engine.h"
#include "platform/PhysicsComponents.h"
#include "platform/PhysicsWorld.h"
#include "platform/SceneObject.h"

using namespace tavphysics;

namespace {
// Screens whose arrival throws the states and capital boxes out.
bool ClearsTheStage(const std::string& screen) {
  // The main menu is not in this list because NewScreen returns before asking. A screen missing
  // here keeps its states and capital boxes, but its flying stars are still put away.
  static const char* const kScreens[] = {"Stack Game", "Pile Up", "Capital Drop", "Profile Choose", "Learn",
                                         "Flashcards", "My States", "Info", "Choose Questions"};
  return std::any_of(std::begin(kScreens), std::end(kScreens), [&](const char* s) { return screen == s; });
}
}  // namespace

// ---------------------------------------------------------------- set-up and screen changes

void TavPhysics::Set(TavObject* pParent) {
  Parent = pParent;
  TimeStateThud = 0;
  const float s = S();
  // Small screens get the base 36 stars. From a scale just under 1 the pool grows with it, the
  // fraction cut off: scale 1 gives 46 and scale 1.25 gives 36 + 12 = 48.
  kNumStars = 36 + (s > 0.99f ? static_cast<int>(10 * s) : 0);
  kScreenWidthHalf = global::GameWidth() * 0.5f;
  kNumStarsShower = 16;
  kScreenHeightQuarter = 200 * s;
  nTimeInCheckered = 0;
  aryStates.clear();
  aryCapitals.clear();
  aryStars.clear();
  aryMisc.clear();
  // The effects only ever borrow from this pool, so no star is made or destroyed after set-up.
  aryStars.reserve(static_cast<std::size_t>(kNumStars));
  for (int i = 0; i < kNumStars; ++i) BuildStar(i);
  GravityOn();
}

void TavPhysics::GravityOn() { platform::PhysicsWorld::Get().SetGravity({0, kGravity}); }

void TavPhysics::NewScreen(const std::string& pScreen) {
  // Every screen starts with all the mode flags off, and the branches below switch on just what
  // that screen needs. A screen without a branch therefore has no judging and no reaction to taps.
  IsStackGame = IsPileGame = LevelIsCompleted = IsChecking = CheckingForWin = false;
  ReportTappedState = IsCapitalDrop = MeasuringHeight = TappedStateFunny = IsMainMenu = false;
  ClearTarget();

  if (pScreen == "Main Menu") {
    TappedStateFunny = IsMainMenu = RandomStateActive = true;
    RandomStateCounter = 2.5f;  // the first state falls after half a second
    // The main menu takes over states, capital boxes and stars as they are: this branch clears out
    // aryMisc alone and returns before the steps below.
    DestroyBoxes();
    return;
  }
  RandomStateActive = false;
  if (pScreen == "Stack Game") {
    IsStackGame = TappedStateFunny = true;
    // Update leaves the tower unjudged until StackGameStarted sets this again, so bodies placed
    // during the preparation cannot count as a win or a miss.
    bStackGameStarted = false;
  } else if (pScreen == "Pile Up") {
    IsPileGame = ReportTappedState = true;
    PileStateTouchingCheckered = false;
  } else if (pScreen == "Capital Drop") {
    IsCapitalDrop = ReportTappedState = true;
  }
  PutAwayFlyingStars();
  if (ClearsTheStage(pScreen)) {
    DestroyBoxes();
    ClearTheStage();
  }
}

// The last screen's characters are thrown out as before, but fade away within the cross-fade,
// so that they never tumble across the new screen's parts.
void TavPhysics::ClearTheStage() {
  auto throwOut = [&](PhysicsObject* body) {
    if (!body) return;
    // The colliders go off before the push, so a body on its way out cannot knock into the others.
    MakeGhost(body);
    PropelObject(body);
    body->TargetDelegate = body;
    body->AddTarget("DestroyMe," + global::FloatToString(kClearFadeSeconds) + ",linear,,,,,,,0", true);
  };
  // The loop walks a copy of the list, so a body dropped from aryStates along the way would not
  // upset the iteration. PropelStates, MakeStateNameGhost and DestroyBoxes do the same.
  for (const auto& r : std::vector<Ref<::State>>(aryStates)) throwOut(r);
  for (const auto& r : std::vector<Ref<CapitalBox>>(aryCapitals)) throwOut(r);
}

// Stars still in flight, or waiting above the screen to fall, belong to the last screen: they
// are put away at once.
void TavPhysics::PutAwayFlyingStars() {
  for (const auto& r : aryStars) {
    Star* star = r;
    // Visibility is what marks a star as in use: an invisible one is already parked and is left
    // alone.
    if (!star || !star->CurrVisible) continue;
    // The running targets are cleared first, so that none of them goes on moving the star after it
    // has been parked.
    star->ClearTarget();
    star->SetXYRot(-100, -100, 0);  // where a star waits until it is wanted
    MakeBodyStatic(star);
    star->SetVisible(false, true);
  }
}

// ---------------------------------------------------------------- body switches

void TavPhysics::MakeBodyStatic(PhysicsObject* pObject) {
  if (!pObject) return;
  pObject->StaticBody = true;
  platform::RigidBody* body = pObject->RigidBody2D(false);
  // An object without a rigid body keeps just the StaticBody flag; none is asked for here, unlike
  // in MakeBodyDynamic, which passes true.
  if (!body) return;
  if (!body->IsKinematic()) body->SetAngularVelocity(0);
  body->SetKinematic(true);
  body->Sleep();
}

void TavPhysics::MakeBodyDynamic(PhysicsObject* pObject) {
  if (!pObject) return;
  pObject->StaticBody = false;
  platform::RigidBody* body = pObject->RigidBody2D(true);
  if (!body) return;
  body->SetKinematic(false);
  // MakeBodyStatic puts the body to sleep, and a sleeping body does not fall. Without this call a
  // released state could hang in the air until something touched it.
  body->WakeUp();
}

// A ghost stays in its list and keeps moving, but it has no colliders, is passed over by
// NearestUnder and StateIDsOnScreen, and leaves without a "PHYSICS-StateDestroyed" report.
void TavPhysics::MakeGhost(PhysicsObject* pObject) {
  if (!pObject) return;
  pObject->TurnOffColliders();
  pObject->IsGhost = true;
}

// ---------------------------------------------------------------- building and taking over

State* TavPhysics::BuildState(int pStateID, float pX, float pY, float pRelativeScale, bool pStatic,
                              float pMaxWidth, float pMaxHeight) {
  ::State* state = NewObject<::State>("TavPhysics: mcState " + std::to_string(pStateID));
  state->Set(this, pStateID);
  AddChild(state, 40, true);
  // The picture's centre goes on the point (the state still has scale 1 here).
  state->SetXYRot(state->CurrX - state->RealX() + pX, state->CurrY - state->RealY() + pY, 0);
  state->AddStatePhysics(IsCapitalDrop);
  float k;
  // Both limits must be positive for the state to be fitted into a box; if either is zero,
  // pRelativeScale decides the size instead.
  if (pMaxWidth > 0 && pMaxHeight > 0) {
    k = state->ScaleToFitBox(pMaxWidth, pMaxHeight);
  } else {
    k = state->ScaleRelative(pRelativeScale) * S();
    // The step applies strictly below 0.1: a state at 0.08 is raised to 0.11, while one at exactly
    // 0.1 keeps its size.
    if (k < 0.1f) k += 0.03f;  // the smallest states stay big enough to see and tap
  }
  state->SetScale(k);
  if (pStatic) MakeBodyStatic(state);
  aryStates.emplace_back(state);
  return state;
}

State* TavPhysics::BuildRandomState(float pX, float pY, float pRelativeScale, bool pSkipLargeStates, bool pStatic,
                                    float pMaxWidth, float pMaxHeight) {
  // Destroyed states are dropped first, otherwise their IDs would still be excluded from the draw
  // below.
  Prune(aryStates);
  std::string exclude = pSkipLargeStates ? "2,5,43" : "";
  for (const auto& r : aryStates)
    if (::State* s = r) exclude = global::AddToList(exclude, std::to_string(s->StateID), ",", false);
  // Always leave a state free: with nearly all of them here, any state may come again.
  if (global::ListSize(exclude, ",") > 48) exclude = "";
  // Parent picks the state, honouring the exclusion list. With no Parent, or an answer outside 1
  // to 50, the ID is drawn here instead, and that draw does not look at the list.
  int id = 0;
  if (TavObject* p = Parent) id = global::ParseInt(p->Command("RandomState", exclude, "", "", ""));
  if (id < 1 || id > 50) id = static_cast<int>(global::RandomNumber(1, 50, true));
  // The largest size a caller asks for is not applied: the states keep their relative sizes.
  return BuildState(id, pX, pY, pRelativeScale, pStatic, 0, 0);
}

State* TavPhysics::BuildRandomState() {
  const float s = S();
  const float x = global::RandomNumber(global::X(30), global::X(70), true);
  // A new state starts 200 scaled pixels above the screen and is lifted clear of states still
  // waiting there. At scale 1 and height H, a state at H + 100 gives H + 300, which is above H +
  // 200, so the new one starts at H + 500. Later entries in the list are compared with the raised
  // value.
  float y = global::GameHeight() + 200 * s;
  for (const auto& r : aryStates) {
    ::State* st = r;
    if (st && st->CurrY + 200 * s > y) y = st->CurrY + 400 * s;
  }
  return BuildRandomState(x, y, 350, false, false);
}

void TavPhysics::AddState(::State* pState) {
  if (!pState) return;
  // A state that is already listed must not be added twice, or Update would handle it twice in
  // each frame.
  if (std::none_of(aryStates.begin(), aryStates.end(), [&](const Ref<::State>& r) { return r.Get() == pState; }))
    aryStates.emplace_back(pState);
  AddChild(pState, pState->CurrZ, true);
  Stop(pState->RigidBody2D(true));
}

void TavPhysics::AddObject(PhysicsObject* pObject, bool pPropel, float pAngular) {
  if (!pObject) return;
  if (std::none_of(aryMisc.begin(), aryMisc.end(), [&](const Ref<PhysicsObject>& r) { return r.Get() == pObject; }))
    aryMisc.emplace_back(pObject);
  AddChild(pObject, pObject->CurrZ, true);
  pObject->SetPhysicsOn();
  platform::RigidBody* body = pObject->RigidBody2D(true);
  Stop(body);
  if (pPropel) {
    // At scale 1 the sideways speed is 330 to 440 pixels per second to either side, and the upward
    // speed is 0.2 to 0.4 times 1210, which is 242 to 484.
    float v = Rand(0.3f, 0.4f);
    if (global::RandomNumber(1, 2, true) == 2) v = -v;
    const float w = Rand(0.2f, 0.4f);
    const float s = S();
    SetVelocityPixels(body, v * 1100 * s, w * 1100 * s * 1.1f);
  }
  // pAngular scales the random spin, so 0.5 gives up to about 50.4 either way. A propelled object
  // with pAngular 0 has its spin set to zero.
  if (pPropel || pAngular > 0) body->SetAngularVelocity(Rand(-100.85f, 100.85f) * pAngular);
}

void TavPhysics::CheckForWin() {
  // This opens the judging of one drop. JudgeTower closes it again with a win or a miss, and
  // resetting the timer gives each drop its full waiting time.
  CheckingForWin = true;
  nTimeCheckingForWin = 0;
}

// ---------------------------------------------------------------- clearing the stage

void TavPhysics::PropelStates() {
  auto throwOut = [&](PhysicsObject* body) {
    if (!body) return;
    MakeGhost(body);
    PropelObject(body);
    // Unlike ClearTheStage, this leaves the bodies a random delay of 4 to 6 to tumble away. One
    // that falls below the stage sooner is removed by Update.
    body->DestroyOnDelay(Rand(4, 6));
  };
  for (const auto& r : std::vector<Ref<::State>>(aryStates)) throwOut(r);
  for (const auto& r : std::vector<Ref<CapitalBox>>(aryCapitals)) throwOut(r);
}

void TavPhysics::PropelObject(PhysicsObject* pObject) {
  if (!pObject) return;
  platform::RigidBody* body = pObject->RigidBody2D(true);
  Stop(body);
  // Out to the nearer side, never straight up.
  float f = (pObject->CurrX - global::X(50)) / (global::GameWidth() * 0.5f);
  // f runs from -1 at the left edge to 1 at the right, and its size is kept at 0.2 or more. At
  // scale 1 a body in the exact middle leaves to the right at 88 pixels per second, one at the
  // edge at 440, and both rise at 220.
  if (f > -0.2f && f < 0.2f) f = f < 0 ? -0.2f : 0.2f;
  const float s = S();
  SetVelocityPixels(body, f * 440 * s, 0.5f * 440 * s);
  body->SetAngularVelocity(Rand(-0.85f, 0.85f));
}

void TavPhysics::DestroyBoxes() {
  const float s = S();
  for (const auto& r : std::vector<Ref<PhysicsObject>>(aryMisc)) {
    PhysicsObject* body = r;
    if (!body) continue;
    // Just the flag is set here, not MakeGhost, so this step does not touch the colliders.
    body->IsGhost = true;
    const float d = Rand(4, 6);
    const std::string kind = body->ClassName();
    if (kind == "Box" || kind == "Checkered") {
      // The object is marked and not destroyed on the spot; the sweep over aryMisc in Update then
      // removes it through DestroyBody.
      body->DestroyMe = true;
      continue;
    }
    if (kind == "WallBall") {
      MakeBodyDynamic(body);
      float vx = Rand(10, 40) * s;
      // Balls left of the middle fly left and the others right, so both walls burst outwards.
      if (body->CurrX < global::X(50)) vx = -vx;
      SetVelocityPixels(body->RigidBody2D(true), vx, Rand(10, 70) * s);
      // A body already marked for destruction goes in the next sweep, so it needs no delay. The
      // other branches make the same test.
      if (!body->DestroyMe) body->DestroyOnDelay(d);
    } else if (kind == "ReadySetGo") {
      if (!body->DestroyMe) body->DestroyOnDelay(0.1f);
    } else if (kind == "Gear") {
      // The gear is let go from its base before its body turns dynamic, so that nothing holds it
      // back when it is thrown.
      body->ReleaseBase();
      float f = (body->CurrX - global::X(50)) / global::X(50);
      // Gears near the middle get an extra push outwards: 0.1 becomes 0.4, and exactly 0 becomes
      // -0.3, which sends the gear left.
      if (std::fabs(f) < 0.25f) f += f <= 0 ? -0.3f : 0.3f;
      platform::RigidBody* rb = body->RigidBody2D(true);
      rb->SetKinematic(false);
      SetVelocityPixels(rb, f * 300, 300 * 0.4f * 0.8f);
      rb->SetAngularVelocity(Rand(-3, 3));
      if (!body->DestroyMe) body->DestroyOnDelay(d);
    } else {
      if (!body->DestroyMe) body->DestroyOnDelay(d);
    }
  }
}

void TavPhysics::DestroyBody(PhysicsObject* pBody) {
  if (!pBody) return;
  // For a body that is already destroyed just the list entries remain to be cleaned up. No report
  // is sent and RemoveChild is not called a second time.
  if (pBody->IsDestroyed()) {
    Forget(aryStates, pBody);
    Forget(aryCapitals, pBody);
    Forget(aryMisc, pBody);
    return;
  }
  if (pBody->CountdownWord() == 3) SendToOwner("PHYSICS-GoDestroyed");
  if (dynamic_cast<::State*>(pBody)) {
    // A state thrown out on purpose is a ghost by now, so the owner hears just of states lost
    // during play.
    if (!pBody->IsGhost) SendToOwner("PHYSICS-StateDestroyed", pBody->Name);
    Forget(aryStates, pBody);
  }
  Forget(aryCapitals, pBody);
  pBody->ReleaseBase();
  Forget(aryMisc, pBody);
  // This comes last, when no list except possibly the star pool refers to the body any more.
  RemoveChild(pBody, true);
}

void TavPhysics::Nudge(::State* pState) {
  if (!pState) return;
  // The sound goes straight to Parent instead of through PlaySound, so a tapped state is heard
  // even within the gaps that PlayStateSound keeps between bumps.
  if (TavObject* p = Parent) p->Command("sound", "StateBump", "", "", "");
  platform::RigidBody* body = pState->RigidBody2D(false);
  if (!body) return;
  const float s = S();
  // The velocity is replaced, not added to, so repeated taps cannot build up speed. At scale 1 the
  // hop is up to 84 pixels per second to either side and 140 to 315 upwards.
  SetVelocityPixels(body, Rand(-1.2f, 1.2f) * 70 * s, Rand(2, 4.5f) * 70 * s);
  body->SetAngularVelocity(Rand(-0.75f, 0.75f));
}

// ---------------------------------------------------------------- queries and by-name operations

float TavPhysics::HighestStateY() {
  // The search starts at 0, so an empty stage, or one whose bodies all lie below the bottom edge,
  // gives 0. Ghosts count as well.
  float y = 0;
  for (const auto& r : aryStates)
    if (::State* s = r) y = std::max(y, s->CurrY + s->CurrHeight() * 0.5f);
  for (const auto& r : aryCapitals)
    if (CapitalBox* c = r) y = std::max(y, c->CurrY + c->CurrHeight() * 0.5f);
  return y;
}

std::string TavPhysics::StateNamesOnScreen() {
  // States marked for destruction are left out, but ghosts still on their way out are included;
  // StateIDsOnScreen does it the other way round.
  std::string list;
  for (const auto& r : aryStates)
    if (::State* s = r; s && !s->DestroyMe) list = global::AddToList(list, s->name, "|", false);
  return list;
}

std::string TavPhysics::StateIDsOnScreen(float pBelowY) {
  std::string list;
  for (const auto& r : aryStates)
    if (::State* s = r; s && !s->IsGhost && s->CurrY < pBelowY)
      list = global::AddToList(list, std::to_string(s->StateID), ",", false);
  return list;
}

void TavPhysics::SetStateInvisibleByName(const std::string& pName) {
  for (const auto& r : aryStates)
    if (::State* s = r; s && s->name == pName) s->SetVisible(false, true);
}

void TavPhysics::SetStateVisibleByName(const std::string& pName) {
  for (const auto& r : aryStates)
    if (::State* s = r; s && s->name == pName) s->SetVisible(true, true);
}

void TavPhysics::DestroyStateByName(const std::string& pName) {
  // Setting the flag leaves aryStates unchanged during this loop; Update destroys the state when
  // it next reaches it.
  for (const auto& r : aryStates)
    if (::State* s = r; s && s->name == pName) s->DestroyMe = true;
}

void TavPhysics::AllStatesLookAtStateByName(const std::string& pStateName) {
  ::State* target = nullptr;
  // If several states share the name, the last one in the list becomes the target, and the others
  // of that name do not turn.
  for (const auto& r : aryStates)
    if (::State* s = r; s && s->name == pStateName) target = s;
  if (!target) return;
  for (const auto& r : aryStates)
    if (::State* s = r; s && s->name != pStateName) s->LookAt(target->CurrX, target->CurrY, false, true);
}

template <class T>
T* TavPhysics::NearestUnder(std::vector<Ref<T>>& list, float pX, float pY) {
  // Each test starts afresh, so that screens may call it on its own.
  fDistShortest = 99999.9f;
  const float minimum = 40 * S();
  T* found = nullptr;
  for (const auto& r : list) {
    T* body = r;
    if (!body || body->IsGhost) continue;
    // A body counts as hit when the point is within half its width or half its height of the
    // centre, in effect a circle as wide as the longer side. At scale 1 a body of 100 by 30 is hit
    // up to 50 pixels away in any direction. Outside Capital Drop, tiny bodies get a circle of at
    // least 20 scaled pixels in radius.
    float a = body->CurrWidth(), b = body->CurrHeight();
    if (!IsCapitalDrop) {
      a = std::max(a, minimum);
      b = std::max(b, minimum);
    }
    const float d = global::ComputeDistance(pX, pY, body->CurrX, body->CurrY);
    if ((d < a * 0.5f || d < b * 0.5f) && d < fDistShortest) {
      found = body;
      fDistShortest = d;
    }
  }
  return found;
}

State* TavPhysics::StateFromXY(float pX, float pY) { return NearestUnder(aryStates, pX, pY); }

CapitalBox* TavPhysics::CapitalFromXY(float pX, float pY) { return NearestUnder(aryCapitals, pX, pY); }

// ---------------------------------------------------------------- throwing out and waking

void TavPhysics::MakeStateNameGhost(const std::string& pStateName, bool pPropel, bool pStarShower) {
  const float s = S();
  auto throwOut = [&](PhysicsObject* body) {
    if (!body || body->name != pStateName) return;
    MakeGhost(body);
    // The stars burst from where the body is now, before it is sent on its way.
    if (pStarShower) StarShower(body->CurrX, body->CurrY, 20 * s, 0.5f);
    if (pPropel) PropelObject(body);
    body->SetZ(kGhostLayer);
  };
  for (const auto& r : std::vector<Ref<::State>>(aryStates)) throwOut(r);
  for (const auto& r : std::vector<Ref<CapitalBox>>(aryCapitals)) throwOut(r);
}

void TavPhysics::MakeAllStatesDynamic() {
  for (const auto& r : aryStates) MakeBodyDynamic(r);
  for (const auto& r : aryCapitals) MakeBodyDynamic(r);
}

// ---------------------------------------------------------------- input and commands

std::string TavPhysics::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (pType != 1) return "";
  if (IsStackGame && pY <= 64 * S()) return "";  // the strip of the Drop button
  if (!ReportTappedState && !TappedStateFunny) return "";
  fDistShortest = 99999.9f;
  // States come before capital boxes: a capital is looked for when no state is under the finger,
  // even if a box lies closer to the point.
  PhysicsObject* hit = StateFromXY(pX, pY);
  bool capital = false;
  if (!hit) {
    hit = CapitalFromXY(pX, pY);
    capital = hit != nullptr;
  }
  // These defaults describe a miss. When taps are reported, a touch on empty space still reaches
  // the owner, with ID "0" and an empty name.
  std::string command = "PHYSICS-StateIDTouched", id = "0", hitName, x = "0", y = "0";
  if (hit) {
    if (TappedStateFunny) hit->FunnyFace();
    // The tap just leaves a mark, and the next pass over aryStates in Update gives the state its
    // hop and clears the mark.
    if (IsMainMenu) hit->Nudge = true;
    if (capital) command = "PHYSICS-CapitalTouched";
    id = std::to_string(hit->BodyStateID());
    hitName = hit->name;
    x = Num(hit->CurrX);
    y = Num(hit->CurrY);
  }
  if (ReportTappedState) SendToOwner(command, id, hitName, x, y);
  return "";
}

std::string TavPhysics::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                const std::string& pParam3, const std::string& pParam4) {
  // These three requests are handed on to Parent, together with its answer. Any other command, or
  // a missing Parent, gives an empty string.
  if (pCommand == "StateData" || pCommand == "RandomNumber" || pCommand == "sound") {
    TavObject* p = Parent;
    return p ? p->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  }
  return "";
}

void TavPhysics::SendToOwner(const std::string& pCommand, const std::string& p1, const std::string& p2,
                             const std::string& p3, const std::string& p4) {
  if (TavObject* owner = mcOwner) owner->Command(pCommand, p1, p2, p3, p4);
}

// ---------------------------------------------------------------- the frame

bool TavPhysics::CheckeredZoneOccupied() const {
  const float u = Ptu();
  const float cx = global::X(50) + global::LetterBoxWidth();
  // The area is given by its top left and bottom right corners, turned from pixels into world
  // units. With the default size of 100 by 10 they lie 50 to each side of the centre and 5 above
  // and below CheckeredY.
  const platform::Vec2 a{(cx - CheckeredWidth * 0.5f) / u, (CheckeredY + CheckeredHeight * 0.5f) / u};
  const platform::Vec2 b{(cx + CheckeredWidth * 0.5f) / u, (CheckeredY - CheckeredHeight * 0.5f) / u};
  // Stars are triggers that fly through everything: a star passing the line is not a tower.
  platform::OverlapOptions options;
  options.includeTriggers = false;
  return !platform::PhysicsWorld::Get().OverlapArea(a, b, options).empty();
}

void TavPhysics::PlayStateSound(::State* pState, double pNow) {
  if (pState->PlaySound.empty()) return;
  TavObject* p = Parent;
  if (pState->PlaySound != "StateBump") {
    // A bump must pass two gaps, one shared by all states and one of its own, and the state must
    // be active. Other sounds are played at once.
    if (p) p->Command("sound", pState->PlaySound, pState->PlaySoundParam, "", "");
  } else if (TimeStateThud > kBumpGapSeconds && pState->Active && pNow - pState->LastSound > kBumpGapPerState) {
    if (p) p->Command("sound", pState->PlaySound, pState->PlaySoundParam, "", "");
    TimeStateThud = 0;
  }
  // The request is used up even when the bump was not played, and LastSound moves on too. A state
  // that bumps every 0.3 seconds therefore stays silent after its first sound, because its own gap
  // of 0.4 never passes.
  pState->PlaySound = "";
  pState->PlaySoundParam = "";
  pState->LastSound = static_cast<float>(pNow);
}

bool TavPhysics::LeftTheStage(TavObject* pBody) const {
  // There is no upper limit, because bodies may wait above the screen before they fall in. To the
  // sides they may stray half a screen width.
  return pBody->CurrX < global::X(0) - kScreenWidthHalf || pBody->CurrX > global::X(100) + kScreenWidthHalf ||
         pBody->CurrY < -kScreenHeightQuarter;
}

void TavPhysics::Update() {
  TavObject::Update();
  // The base update may have destroyed this object, in which case none of the lists below may be
  // worked on.
  if (IsDestroyed()) return;
  platform::Time& time = platform::Engine::Get().GetTime();
  const float dt = time.deltaTime;
  const float s = S();

  TimeStateThud += dt;
  // The flag is worked out afresh in every frame, and JudgeTower and NotifyPileUp read it at the
  // end of the same frame.
  StateIsTouchingCheckered = false;
  if (RandomStateActive) {
    RandomStateCounter += dt;
    // A hair of rounding in the summed frame times must not cost a whole frame.
    if (RandomStateCounter >= kRainSeconds - 1e-4f) {
      RandomStateCounter = 0;
      BuildRandomState();
    }
  }

  Prune(aryStates);
  bool allStill = true;
  bool zoneTested = false;
  // Walking backwards keeps the remaining indices valid when DestroyBody erases the current entry.
  // Its reports to the owner may shorten the list further, hence the second check of the index.
  for (std::size_t i = aryStates.size(); i-- > 0;) {
    if (i >= aryStates.size()) continue;
    ::State* state = aryStates[i];
    if (!state) continue;
    PlayStateSound(state, time.realtime);
    // While the height is being measured no state may fall asleep, so each body is woken in every
    // frame.
    if (MeasuringHeight)
      if (platform::RigidBody* body = state->RigidBody2D(false)) body->WakeUp();
    bool gone = false;
    if (state->CurrY < -200 * s) {
      DestroyBody(state);
      gone = true;
    }
    // The zone holds whatever lies in it, not only this state; the test is made once a frame,
    // and only while the world holds a state.
    if (!zoneTested) {
      zoneTested = true;
      if (CheckeredZoneOccupied()) StateIsTouchingCheckered = true;
    }
    // One active state is enough to make this false. With no states at all it stays true, so an
    // empty stage counts as still.
    allStill = allStill && !state->Active;
    // A state that has just been destroyed must be neither nudged nor destroyed again.
    if (gone) continue;
    if (state->Nudge) {
      Nudge(state);
      state->Nudge = false;
    }
    if (state->DestroyMe) DestroyBody(state);
  }

  ParkStarsOffScreen();

  // Capital boxes and the other bodies are also removed when they stray too far to the side,
  // whereas the loop over the states tests just the lower edge.
  auto removeGone = [&](auto& list) {
    Prune(list);
    for (std::size_t i = list.size(); i-- > 0;) {
      if (i >= list.size()) continue;
      PhysicsObject* body = list[i];
      if (body && (LeftTheStage(body) || body->DestroyMe)) DestroyBody(body);
    }
  };
  removeGone(aryMisc);
  removeGone(aryCapitals);

  // The judging comes last, so it works with the zone and stillness results of this frame.
  if (IsStackGame && bStackGameStarted) JudgeTower(dt, allStill);
  else if (IsPileGame) NotifyPileUp();
}

void TavPhysics::JudgeTower(float pDeltaTime, bool pAllStill) {
  // The time counts unbroken occupation: a single frame with the zone empty starts it again from
  // 0.
  nTimeInCheckered = StateIsTouchingCheckered ? nTimeInCheckered + pDeltaTime : 0;
  if (!LevelIsCompleted) {
    if (nTimeInCheckered > kCheckingSeconds) Checking();
    else NotChecking();
  }
  if (!CheckingForWin) return;
  nTimeCheckingForWin += pDeltaTime;
  // A tower at rest in the zone wins at once, and one that keeps wobbling has to hold it longer.
  // If the zone fills 2 seconds after the drop and the tower never settles, "Checking" is sent
  // just after 5 seconds and the win follows just after 11.
  if (StateIsTouchingCheckered && (pAllStill || nTimeInCheckered > kWobbleWinSeconds)) LevelComplete();
  // A miss needs an empty zone. If the limit passes while something lies in the zone, the verdict
  // waits until the tower has won or the zone is empty again.
  if (!IsChecking && !StateIsTouchingCheckered && !LevelIsCompleted &&
      (pAllStill || nTimeCheckingForWin > kJudgeSeconds)) {
    CheckingForWin = false;
    SendToOwner("PHYSICS-NoWinAchieved");
  }
}

void TavPhysics::Checking() {
  // The owner is told about the change alone, although JudgeTower calls this in every frame of the
  // check. NotChecking works the same way.
  if (IsChecking) return;
  IsChecking = true;
  SendToOwner("PHYSICS-Checking", "YES");
}

void TavPhysics::NotChecking() {
  if (!IsChecking) return;
  IsChecking = false;
  SendToOwner("PHYSICS-Checking", "NO");
}

void TavPhysics::LevelComplete() {
  // Judging ends before the report goes out, so the miss test that follows in JudgeTower cannot
  // also fire for this drop.
  CheckingForWin = false;
  if (LevelIsCompleted) return;
  LevelIsCompleted = true;
  SendToOwner("PHYSICS-LevelComplete", "NO");
}

void TavPhysics::NotifyPileUp() {
  // PileStateTouchingCheckered remembers what the owner was last told, so a report goes out when
  // the zone fills or empties and not in every frame between.
  if (StateIsTouchingCheckered && !PileStateTouchingCheckered) {
    PileStateTouchingCheckered = true;
    SendToOwner("PHYSICS-StateTouchingCheckered");
  } else if (!StateIsTouchingCheckered && PileStateTouchingCheckered) {
    PileStateTouchingCheckered = false;
    SendToOwner("PHYSICS-StateNotTouchingCheckered");
  }
}

// Both empty references and objects already destroyed are dropped, and the order of the rest is
// kept.
template <class T>
void TavPhysics::Prune(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const Ref<T>& r) { return !r.Get() || r.Get()->IsDestroyed(); }),
             list.end());
}

// Entries are matched by address alone, so the same body can be looked for in lists of different
// types, and a list that does not hold it stays as it is.
template <class T>
void TavPhysics::Forget(std::vector<Ref<T>>& list, const TavObject* pBody) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Ref<T>& r) { return r.Get() == pBody; }),
             list.end());
}

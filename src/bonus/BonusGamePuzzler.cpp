// SPDX-License-Identifier: GPL-3.0-or-later
#include "bonus/BonusGamePuzzler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "framework/SuperGlobal.h"
#include "framework/global.h"
#include "physics/TavPhysics.h"

namespace {
std::string Int(int v) { return std::to_string(v); }
std::string Num(float v) { return global::FloatToString(v); }
constexpr float kLayerGroup = 5, kLayerFirstPiece = 5, kLayerPieces = 8;
constexpr float kLayerHeadsUp = 40, kLayerDifficultyPopup = 150;
constexpr float kSnapDistance = 10;  // screen-scaled pixels on each axis

// An empty list gives no items, but empty entries inside a list are kept: "5,,7" yields "5", ""
// and "7". The callers parse each item with -1 as the default and skip negatives, so such gaps do
// no harm.
std::vector<std::string> Split(const std::string& pList) {
  std::vector<std::string> out;
  if (pList.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = pList.find(',', start);
    out.push_back(pList.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}
}  // namespace

// Out-of-range indexes give null instead of reading past the array, so callers can pass
// GroupSelected while it is -1 and just test the result.
PuzzlePieceGroup* BonusGamePuzzler::Group(int pIndex) const {
  if (pIndex < 0 || pIndex >= kMaxPieces) return nullptr;
  return aryGroups[static_cast<std::size_t>(pIndex)];
}

// CurrX and CurrY are the anchor that snapping compares, while RealX and RealY give the middle of
// the piece's box. Edges for hit tests and row layout must be taken from the real centre plus or
// minus half the current size.
float BonusGamePuzzler::RealX(::State* pState) { return pState->CurrX - pState->RealCenterOffset().x; }
float BonusGamePuzzler::RealY(::State* pState) { return pState->CurrY - pState->RealCenterOffset().y; }

float BonusGamePuzzler::Data(int pID, const std::string& pField) {
  return global::ParseFloat(Driver("StateData", Int(pID), pField));
}

// Border lists are kept after the first lookup, because CheckForMatch asks for them on each move
// of a drag. An empty answer is cached as well and is not asked for again.
const std::string& BonusGamePuzzler::BorderStates(int pID) {
  auto it = dictBorders.find(pID);
  if (it == dictBorders.end()) it = dictBorders.emplace(pID, Driver("StateData", Int(pID), "borderstates")).first;
  return it->second;
}

// ---------------------------------------------------------------- set-up

void BonusGamePuzzler::Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics* pPhysics) {
  const float s = global::ScreenScale();
  SetUpScreen(pParent, pPhysics);
  // Group pointers start out null, and the loops over aryGroups rely on that to skip slots that
  // are not filled yet.
  for (auto& group : aryGroups) group = nullptr;
  kNumStates = kMaxPieces;
  // The shape the assembled puzzle should approach, as width over 90% of the height: a screen of
  // 800 by 1000 gives 800 / 900, about 0.89. ComputeNextState picks states that bring the puzzle
  // closest to it.
  TargetAspectRatio = global::GameWidth() / (global::GameHeight() * 0.9f);
  // Pieces are chosen and measured at the reference scale; BuildStates replaces it with the scale
  // that fits the screen once the whole puzzle is known.
  fStateScale = PuzzlePieceGroup::kReferenceScale;
  GroupSelected = -1;
  // The level name sits just under the title banner, where it does not cover the title.
  lblDifficulty = Label("lblDifficulty", "", global::X(50),
                        global::Y(100) - 125 * s - 0.9f * SuperGlobal::SafeSpaceMarginTop(), 0.4f * s, kLayerHeadsUp);
  // With instructions, the difficulty popup comes later: FadeDownInstructions queues a
  // ShowDifficultyPopup target, whose completion calls the same method.
  if (InstructionsWanted()) ShowInstructionsPopup();
  else ShowDifficultyPopup();
}

void BonusGamePuzzler::ShowDifficultyPopup() {
  // Ignores a repeated request while the popup exists or after a level was chosen, so the puzzle
  // cannot be set up twice.
  if (mcPopupDifficulty || DifficultySelected) return;
  Popup* popup = NewObject<Popup>("BonusGamePuzzler: DifficultyPopup");
  popup->Set(this, "Easy|Med|Hard", true);
  popup->Delegate = this;
  AddChild(popup, kLayerDifficultyPopup, true);
  popup->SetXY(global::X(50), global::YFlip(50));
  popup->AddSpeech("Select your difficulty level for " + Title() + ".");
  mcPopupDifficulty = popup;
  ShowingDifficultyPopup = true;
}

// Runs once the level is known, since both the best time and the number of pieces depend on it.
// The popup is only told to close here; the PopupClosed command removes it and clears
// ShowingDifficultyPopup.
void BonusGamePuzzler::HideDifficultyPopup() {
  Driver("sound", "Crowd", "On");
  if (Popup* popup = mcPopupDifficulty) popup->Close();
  if (Button* exit = mcButtonExit) exit->Show();
  ShowScore();
  BuildStates();
}

void BonusGamePuzzler::ShowScore() {
  // An answer that does not parse becomes -1, which stands for no best time yet and is shown as
  // dashes.
  iCurrentHighScore = global::ParseInt(Driver("HighScorePuzzler", Int(DifficultyLevel)), -1);
  BuildHeadsUp("Time", "0:00", iCurrentHighScore < 0 ? "---" : global::FormatSeconds(static_cast<float>(iCurrentHighScore)),
               kLayerHeadsUp);
}

// ---------------------------------------------------------------- building the puzzle

void BonusGamePuzzler::BuildStates() {
  // Grows the puzzle one state at a time, each in a group of its own. The order matters:
  // ComputeNextState reads the borders of the pieces already built and the bounds left by the
  // previous ComputeBoundaries.
  for (int i = 0; i < kNumStates; ++i) {
    PuzzlePieceGroup* group = NewObject<PuzzlePieceGroup>("BonusGamePuzzler: Group " + Int(i));
    group->Set(this);
    AddChild(group, kLayerGroup, true);
    aryGroups[static_cast<std::size_t>(i)] = group;
    ::State* piece = ComputeNextState(i + 1);
    // When no further state borders the puzzle, building stops early and this last group stays
    // empty. Later code therefore has to cope with groups that hold no piece.
    if (!piece) break;
    piece->PuzzleGroup = i;
    group->SetXYRot(piece->PuzzleX, piece->PuzzleY, 0);
    group->AddState(piece, fStateScale);
    ComputeBoundaries();
  }
  // At least 1 on each side, because both values are divisors below.
  const float w = std::max(MaxX - MinX, 1.0f), h = std::max(MaxY - MinY, 1.0f);
  // Takes the tighter of the two fits. A puzzle 1200 by 800 on a screen 1000 by 1600 gives 0.75
  // across and 1.7 down, so the reference scale is multiplied by 0.75.
  fStateScale = PuzzlePieceGroup::kReferenceScale *
                std::min(0.9f * global::GameWidth() / w, 0.85f * global::GameHeight() / h);
  // The cap keeps a puzzle of a few small states from being blown up without limit.
  fStateScale = std::min(fStateScale, global::Conv(1600));
  SetScaleStates(fStateScale);
  // The layout measures CurrWidth and CurrHeight, so the final scale has to be set before this.
  ScrambleStates();
  SetGroupZ();
  // A finished target returns through Command as TargetCompleted, with the text before the first
  // comma as its name. These two lead to the countdown and then to StartGame.
  AddTarget("ReadySetGo,.01,linear", true);
  AddTarget("StartGame,3.5,linear", false);
}

::State* BonusGamePuzzler::ComputeNextState(int pStateNumber) {
  // Picks, creates and scales one state, or returns null if there is none to add. The first is
  // random; each later one is the bordering state whose addition brings the whole puzzle closest
  // to TargetAspectRatio.
  int id = -1;
  float x = global::X(50), y = global::Y(50);
  if (pStateNumber == 1) {
    id = global::ParseInt(Driver("RandomState", "2,11"), -1);
    // The first state's map position becomes the origin, drawn at the screen centre; later states
    // are placed by their map distance from it.
    iMapOriginX = Data(id, "mapx");
    iMapOriginY = Data(id, "mapy");
  } else {
    const std::string candidates = ComputeBorderStates();
    float best = std::numeric_limits<float>::max();
    for (const std::string& item : Split(candidates)) {
      const int c = global::ParseInt(item, -1);
      if (c < 0) continue;
      // Half a pixel per map unit from the origin: a state 100 units further along mapx lands 50
      // to the right of the centre.
      const float cx = global::X(50) + (Data(c, "mapx") - iMapOriginX) * 0.5f;
      const float cy = global::Y(50) + (Data(c, "mapy") - iMapOriginY) * 0.5f;
      // The floor keeps a missing or zero scale from causing a division by zero.
      const float scale = std::max(Data(c, "scale"), 0.0001f);
      const float hw = fStateScale / scale * Data(c, "width") * 0.5f;
      const float hh = fStateScale / scale * Data(c, "height") * 0.5f;
      // The size the puzzle's bounding box would have with this candidate added, without creating
      // the piece.
      const float w = std::max(MaxX, cx + hw) - std::min(MinX, cx - hw);
      const float h = std::max(MaxY, cy + hh) - std::min(MinY, cy - hh);
      // For a target of 0.89, a candidate that makes the box 900 by 1000 scores 0.01 and beats one
      // that makes it 1200 by 1000, which scores 0.31. On a tie the earlier candidate stays.
      const float d = std::fabs(w / std::max(h, 1.0f) - TargetAspectRatio);
      if (d < best) {
        best = d;
        id = c;
        x = cx;
        y = cy;
      }
    }
  }
  if (id < 0) return nullptr;
  ::State* piece = NewObject<::State>("BonusGamePuzzler: State " + Int(id));
  piece->Set(this, id, true);
  AddChild(piece, static_cast<float>(pStateNumber) + kLayerFirstPiece, true);
  // The scale must be set here, since ComputeBoundaries measures the piece right after BuildStates
  // adds it to its group.
  piece->SetScale(piece->ScaleRelative(fStateScale));
  piece->PuzzleX = x;
  piece->PuzzleY = y;
  piece->OpenMouthOnMove = false;
  return piece;
}

void BonusGamePuzzler::ComputeBoundaries() {
  // Starting from the opposite extremes lets the first piece set all four bounds.
  MinX = MinY = std::numeric_limits<float>::max();
  MaxX = MaxY = std::numeric_limits<float>::lowest();
  for (const auto& group : aryGroups) {
    if (!group) continue;
    for (const auto& piece : group->aryStates) {
      ::State* p = piece;
      if (!p) continue;
      const float hw = p->CurrWidth() / 2, hh = p->CurrHeight() / 2;
      MinX = std::min(MinX, p->CurrX - hw);
      MaxX = std::max(MaxX, p->CurrX + hw);
      MinY = std::min(MinY, p->CurrY - hh);
      MaxY = std::max(MaxY, p->CurrY + hh);
    }
  }
  CurrentAspectRatio = (MaxX - MinX) / std::max(MaxY - MinY, 1.0f);
}

// Lists the states that touch the puzzle but are not in it, each once. With 2 and 5 built,
// bordering "3,5" and "2,7", the result is "3,7".
std::string BonusGamePuzzler::ComputeBorderStates() {
  std::vector<int> built;
  for (const auto& group : aryGroups)
    if (group)
      for (const auto& piece : group->aryStates)
        if (piece) built.push_back(piece->StateID);
  std::vector<std::string> out;
  for (int id : built)
    for (const std::string& item : Split(BorderStates(id))) {
      const int n = global::ParseInt(item, -1);
      if (n < 0 || std::find(built.begin(), built.end(), n) != built.end()) continue;
      if (std::find(out.begin(), out.end(), Int(n)) == out.end()) out.push_back(Int(n));
    }
  std::string joined;
  for (const auto& item : out) joined += (joined.empty() ? "" : ",") + item;
  return joined;
}

void BonusGamePuzzler::SetScaleStates(float pStateScale) {
  for (const auto& group : aryGroups)
    if (group)
      for (const auto& piece : group->aryStates)
        if (::State* p = piece) p->SetScale(p->ScaleRelative(pStateScale));
}

// Works out a tidy slot for each piece in rows from the top, then hides that result by moving the
// pieces below the screen and letting them glide to their slots one after another.
void BonusGamePuzzler::ScrambleStates() {
  const float s = global::ScreenScale();
  const int n = std::min(kNumStates, kMaxPieces);
  auto pieceOf = [&](int i) -> ::State* {
    PuzzlePieceGroup* g = Group(i);
    return g ? g->GetState(1) : nullptr;
  };
  // Sorts the groups by piece height, shortest first. The row layout depends on it: the last piece
  // of a row is its tallest, so its bottom edge can serve as the top of the next row.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      ::State* a = pieceOf(i);
      ::State* b = pieceOf(j);
      if (a && b && b->CurrHeight() < a->CurrHeight())
        std::swap(aryGroups[static_cast<std::size_t>(i)], aryGroups[static_cast<std::size_t>(j)]);
    }
  // The swaps changed the indexes, so each piece has to be told its group's new one.
  for (int i = 0; i < n; ++i)
    if (PuzzlePieceGroup* g = Group(i))
      for (const auto& piece : g->aryStates)
        if (piece) piece->PuzzleGroup = i;

  // The first row starts under the title banner, wherever that ends.
  float rowTop = global::Y(100) - 90 * s;
  if (PageHeader* header = mcPageHeader)
    if (TavSprite* banner = header->mcPageHeader)
      rowTop = std::min(rowTop, banner->CurrY - banner->CurrHeight() / 2 - 4 * s);
  float x = global::X(0), lastBottom = rowTop;
  int first = 0;
  for (int i = 0; i < n; ++i) {
    PuzzlePieceGroup* g = Group(i);
    ::State* p = pieceOf(i);
    if (!g || !p) continue;
    g->SetVisible(false, true);
    const float w = p->CurrWidth(), h = p->CurrHeight();
    // A piece may stick out up to 50 scaled pixels before it opens a new row, because the
    // alignment then spreads the overhang over the row.
    if (x + w > global::X(100) + 50 * s) {
      AlignGroupsHorizontally(first, i - 1);
      x = global::X(0);
      rowTop = lastBottom;
      first = i;
    }
    if (p->name == "Rhode Island" && x <= global::X(0)) x = global::X(5);
    // The added difference between anchor and real centre puts the visible box, not the anchor,
    // into the slot; the x position below is corrected the same way.
    const float y = rowTop - h / 2 + (p->CurrY - RealY(p));
    // A slot that would fall below the bottom edge is replaced by a fixed spot at the lower right,
    // so several pieces can start out there together.
    if (y < global::Y(0)) g->SetXYRot(global::X(75), global::Y(5), 0);
    else g->SetXYRot(x + w / 2 + (p->CurrX - RealX(p)), y, 0);
    x += w;
    lastBottom = y - h / 2;
  }
  // The loop aligns a row only when the next one begins, so the last row is still to be done.
  AlignGroupsHorizontally(first, n - 1);
  AlignGroupsVertically();

  for (int i = 0; i < n; ++i) {
    PuzzlePieceGroup* g = Group(i);
    ::State* p = pieceOf(i);
    if (!g || !p) continue;
    // The slot has to be read before the next call moves the group away; it becomes the end point
    // of the glide.
    const float gx = g->CurrX, gy = g->CurrY;
    // Starts at a random place across, turned at random, and below the screen by 0.6 of the
    // piece's longer side so that it is out of sight.
    g->SetXYRot(SuperGlobal::RandomNumber(global::X(0), global::X(100), false),
                -0.6f * std::max(p->CurrWidth(), p->CurrHeight()), SuperGlobal::RandomNumber(-360, 360, false));
    g->SetVisible(true, true);
    // Staggers the starts: the first piece waits 0.1, the second 0.35, the fifth 1.1.
    g->AddTarget("PauseStateGroup," + Num(0.1f + 0.25f * static_cast<float>(i)) + ",linear", true);
    g->AddTarget("MoveStateGroup,1,easein,," + Num(gx) + "," + Num(gy) + ",0,0,0", false);
  }
}

void BonusGamePuzzler::AlignGroupsHorizontally(int pFirst, int pLast) {
  if (pLast < pFirst) return;
  PuzzlePieceGroup* last = Group(pLast);
  ::State* p = last ? last->GetState(1) : nullptr;
  if (!p) return;
  // How far the row's last piece reaches past the right edge; negative when there is room to
  // spare.
  const float e = RealX(p) + p->CurrWidth() / 2 - global::X(100);
  // Shares that amount out in growing steps. With three pieces and 40 to spare, they move right by
  // 10, 20 and 30, which leaves gaps of 10 before, between and after them. An overhang moves them
  // left by the same fractions.
  for (int i = pLast; i >= pFirst; --i)
    if (PuzzlePieceGroup* g = Group(i))
      g->SetXYRot(g->CurrX - e * static_cast<float>(i - pFirst + 1) / static_cast<float>(pLast - pFirst + 2),
                  g->CurrY, 0);
}

void BonusGamePuzzler::AlignGroupsVertically() {
  float b = std::numeric_limits<float>::max();
  for (const auto& group : aryGroups)
    if (group)
      for (const auto& piece : group->aryStates)
        if (::State* p = piece) b = std::min(b, RealY(p) - p->CurrHeight() / 2);
  // Nothing moves if there are no pieces or if the lowest one already reaches the bottom edge.
  if (b == std::numeric_limits<float>::max() || b <= global::Y(0)) return;
  // Moving down by half the free space centres the rows: with 200 left below, 100 ends up above
  // and 100 below.
  for (const auto& group : aryGroups)
    if (PuzzlePieceGroup* g = group) g->SetXYRot(g->CurrX, g->CurrY - b / 2, 0);
}

// Larger groups get the lower layers, so small pieces lie in front of big ones and are not hidden
// behind them.
void BonusGamePuzzler::SetGroupZ() {
  std::vector<int> order;
  for (int i = 0; i < kMaxPieces; ++i)
    if (Group(i)) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return Group(a)->TotalSize() > Group(b)->TotalSize(); });
  for (std::size_t r = 0; r < order.size(); ++r) Group(order[r])->SetZ(kLayerPieces + static_cast<float>(r), true);
}

void BonusGamePuzzler::MoveGroupToTop(int pGroup) {
  std::vector<std::pair<int, int>> order;  // (key, index)
  for (int i = 0; i < kMaxPieces; ++i)
    if (PuzzlePieceGroup* g = Group(i))
      order.emplace_back(i == pGroup ? -99999 : static_cast<int>(g->CurrZ * 1000), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t r = 0; r < order.size(); ++r)
    Group(order[r].second)->SetZ(kLayerPieces + static_cast<float>(r), true);
}

int BonusGamePuzzler::GetEmptyGroupIndex() const {
  for (int i = 0; i < kMaxPieces; ++i)
    if (PuzzlePieceGroup* g = Group(i); g && g->NumStates == 0) return i;
  return -1;
}

// ---------------------------------------------------------------- play

void BonusGamePuzzler::StartGame() {
  Driver("sound", "Crowd", "Off");
  Seconds = 0;
  fSecondCounter = 0;
  // Opens the game to touches and focus targets, both of which are refused until now, while
  // bClickTick sets the clock running in Update.
  GameStarted = true;
  bClickTick = true;
}

void BonusGamePuzzler::Update() {
  GameScreen::Update();
  if (!bClickTick) return;
  fSecondCounter += platform::Engine::Get().GetTime().deltaTime;
  // A loop, so that a long frame loses no time: 2.3 seconds count as 2 and leave 0.3 for the next
  // frame.
  while (fSecondCounter >= 1) {
    fSecondCounter -= 1;
    Seconds += 1;
    if (TavText* time = lblScore) time->SetText(global::FormatSeconds(static_cast<float>(Seconds)));
  }
}

// Returns the group under a point, or -1. Boxes of neighbouring pieces overlap, so among those
// containing the point the piece with the nearest anchor wins. As a side effect iStateIDSelected
// is set to that piece, or to -1.
int BonusGamePuzzler::GroupFromXY(float pX, float pY) {
  int found = -1;
  float nearest = std::numeric_limits<float>::max();
  iStateIDSelected = -1;
  for (int i = 0; i < kMaxPieces; ++i) {
    PuzzlePieceGroup* g = Group(i);
    if (!g) continue;
    for (const auto& piece : g->aryStates) {
      ::State* p = piece;
      if (!p) continue;
      const float rx = RealX(p), ry = RealY(p), hw = p->CurrWidth() / 2, hh = p->CurrHeight() / 2;
      if (!(pX > rx - hw && pX < rx + hw && pY > ry - hh && pY < ry + hh)) continue;
      const float d = SuperGlobal::ComputeDistance(pX, pY, p->CurrX, p->CurrY);
      if (d < nearest) {
        nearest = d;
        found = i;
        iStateIDSelected = p->StateID;
      }
    }
  }
  return found;
}

void BonusGamePuzzler::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  if (!GameStarted || IsGameOver || ShowingExitPopup) return;
  for (int i = 0; i < kMaxPieces; ++i) {
    PuzzlePieceGroup* g = Group(i);
    if (!g || g->aryStates.empty()) continue;
    // The ring goes round the whole group; the press lands on one of its pieces where a
    // finger's would take this group (the point picks the piece nearest to it).
    float left = 0, right = 0, bottom = 0, top = 0;
    bool first = true, pressFound = false;
    float pressX = 0, pressY = 0;
    for (const auto& piece : g->aryStates) {
      ::State* p = piece;
      if (!p) continue;
      const float rx = RealX(p), ry = RealY(p), hw = p->CurrWidth() / 2, hh = p->CurrHeight() / 2;
      left = first ? rx - hw : std::min(left, rx - hw);
      right = first ? rx + hw : std::max(right, rx + hw);
      bottom = first ? ry - hh : std::min(bottom, ry - hh);
      top = first ? ry + hh : std::max(top, ry + hh);
      first = false;
      // Tries the anchor first and then the middle of the box, since either may lie nearer to a
      // piece of another group.
      const float points[2][2] = {{p->CurrX, p->CurrY}, {rx, ry}};
      for (const auto& point : points) {
        if (pressFound) break;
        // GroupFromXY overwrites the selected state, so it is put back after this trial; building
        // the focus list must not change what the player has picked.
        const int before = iStateIDSelected;
        pressFound = GroupFromXY(point[0], point[1]) == i;
        iStateIDSelected = before;
        if (pressFound) {
          pressX = point[0];
          pressY = point[1];
        }
      }
    }
    // A group without pieces, or one that neither point would pick, gets no target, because
    // pressing there would take hold of another group.
    if (first || !pressFound) continue;
    FocusTarget t{(left + right) / 2, (bottom + top) / 2, right - left, top - bottom, g->name};
    t.owner = g;
    t.movable = true;
    t.hasPressPoint = true;
    t.pressX = pressX;
    t.pressY = pressY;
    pTargets.push_back(t);
  }
}

// Joins the given group with a neighbour lying close to its true map position. Returns the given
// index after a join and -1 otherwise. At most one other group is joined per call; a further match
// is found on the next move.
int BonusGamePuzzler::CheckForMatch(int pGroupToCheck) {
  PuzzlePieceGroup* g = Group(pGroupToCheck);
  if (!g) return -1;
  const float k = MapToScreen(), tolerance = global::Conv(kSnapDistance);
  int other = -1;
  for (const auto& pieceA : g->aryStates) {
    ::State* a = pieceA;
    if (!a) continue;
    const std::string& borders = BorderStates(a->StateID);
    for (int j = 0; j < kMaxPieces; ++j) {
      PuzzlePieceGroup* h = Group(j);
      if (j == pGroupToCheck || !h || h->NumStates == 0) continue;
      for (const auto& pieceB : h->aryStates) {
        ::State* b = pieceB;
        // Only states that share a border can snap, even if two others happen to lie at the right
        // distance.
        if (!b || !SuperGlobal::ItemInList(borders, Int(b->StateID), ",")) continue;
        // Compares the distance on screen with the map distance times k, on each axis by itself.
        // With a map distance of 40, k of 2 and a tolerance of 10, the anchors must be more than
        // 70 and less than 90 apart.
        if (std::fabs((b->CurrX - a->CurrX) - (b->MapX - a->MapX) * k) < tolerance &&
            std::fabs((b->CurrY - a->CurrY) - (b->MapY - a->MapY) * k) < tolerance)
          other = j;
      }
    }
  }
  if (other < 0) return -1;
  Driver("sound", "Snap");
  PuzzlePieceGroup* h = Group(other);
  // Moves the pieces over one by one until the other group is empty. That group stays in
  // aryGroups, which is why other code checks NumStates.
  while (::State* piece = h->GetState(1)) {
    // Holds a reference while the piece belongs to neither group, so that removing it cannot
    // destroy it before it is added again.
    Ref<::State> keep = piece;
    h->RemoveState(0);
    g->AddState(piece, fStateScale);
    piece->PuzzleGroup = pGroupToCheck;
  }
  return pGroupToCheck;
}

// Each join empties one group, so the puzzle is complete when a single group still has pieces.
bool BonusGamePuzzler::CheckForWin() const {
  int filled = 0;
  for (const auto& group : aryGroups)
    if (group && group->NumStates > 0) ++filled;
  return filled == 1;
}

// ---------------------------------------------------------------- the end

void BonusGamePuzzler::GameOver() {
  // Makes sure that the time is submitted and the result sequence started only once.
  if (IsGameOver) return;
  Driver("sound", "LevelCompleted", "0.9");
  for (TavText* label : {lblScoreLabel.Get(), lblScore.Get(), lblScoreBestLabel.Get(), lblScoreBest.Get(),
                         lblDifficulty.Get()})
    if (label) label->SetVisible(false, true);
  if (Button* exit = mcButtonExit) {
    exit->Hide();
    exit->ClearTarget();
  }
  IsGameOver = true;
  // Stops the clock so that the time submitted is also the time shown in the result.
  bClickTick = false;
  bNewBest = Driver("SubmitScorePuzzler", Int(Seconds), Int(DifficultyLevel)) == "YES";
  if (PageHeader* header = mcPageHeader) header->ClearTarget();
  // A lower, shorter result box leaves the finished puzzle in sight above it.
  ShowResultBox(false, kResultBoxShare, kResultBoxCentre);
  // Starts the chain of result steps; each step in ShowResult queues the next one, up to
  // GameOver5.
  AddTarget("GameOver1,1,linear", true);
}

// The finished puzzle glides into the room between the title banner and the result box,
// shrunk to fit it, so that the child sees what was made.
void BonusGamePuzzler::ShowFinishedPuzzle(PuzzlePieceGroup* pWhole) {
  const float s = global::ScreenScale();
  PageHeader* header = mcPageHeader;
  TavSprite* banner = header ? header->mcPageHeader.Get() : nullptr;
  // The free room runs from below the banner, or from 90% of the height without one, down to the
  // top of the result box. That edge comes from the box's constants, so this can run before
  // GameOver creates the box.
  const float top = (banner ? banner->CurrY - banner->CurrHeight() / 2 : global::Y(90)) - kFinishedGap * s;
  const float bottom = global::Y(kResultBoxCentre) + kResultBoxShare * global::GameHeight() / 2 + kFinishedGap * s;
  pWhole->ShowFinished(global::X(50), (top + bottom) / 2, 0.92f * global::GameWidth(), top - bottom, 1.5f);
  // In front of the dimming, as bright as the result.
  pWhole->SetZ(kLayerDim + 1, true);
}

void BonusGamePuzzler::ShowResult(const std::string& pStep) {
  // The rows sit closer together in the shorter box.
  const float v = global::ScreenScale() * kResultBoxShare / 0.55f;
  TavPhysics* physics = mcPhysics;
  // The later rows hang from the time's position. The fallback of 210 is the sum of the steps that
  // lead there: 50 to the title, 80 to the caption and 80 to the time.
  const float timeY = lblCompletedTime ? lblCompletedTime->CurrY : ResultBoxTop() - 210 * v;
  if (pStep == "GameOver1") {
    lblLevelCompleted = Label("lblLevelCompleted", "Puzzler Completed!", global::X(50), ResultBoxTop() - 50 * v,
                              0.65f * global::ScreenScale(), kLayerResult, kTitleColor);
    AddTarget("GameOver2,.5,linear", true);
  } else if (pStep == "GameOver2") {
    Driver("sound", "MediumThud");
    const float titleY = lblLevelCompleted ? lblLevelCompleted->CurrY : ResultBoxTop() - 50 * v;
    lblCompletedTimeLabel =
        Label("lblCompletedTimeLabel", "Time:", global::X(50), titleY - 80 * v, 0.55f * global::ScreenScale(), kLayerResult, kCaptionColor);
    lblCompletedTime = Label("lblCompletedTime", global::FormatSeconds(static_cast<float>(Seconds)), global::X(50),
                             lblCompletedTimeLabel->CurrY - 80 * v, global::ScreenScale(), kLayerResult);
    if (physics) physics->StarShower(global::X(50), lblCompletedTime->CurrY, 37, 1);
    AddTarget("GameOver3,.5,linear", true);
  } else if (pStep == "GameOver3") {
    TavText* caption = Label("lblCompletedBestLabel", "High Score:", global::X(50), timeY - 115 * v, 0.55f * global::ScreenScale(),
                             kLayerResult, kCaptionColor);
    lblCompletedBestLabel = caption;
    // A new best replaces the caption and shows no second value, as the time just above is the
    // record; it sits a little lower to fill the gap.
    if (bNewBest) {
      Driver("sound", "Chime");
      caption->SetXY(global::X(50), timeY - 138 * v);
      caption->SetColor(kNewBestColor[0], kNewBestColor[1], kNewBestColor[2]);
      caption->SetText("New High Score!");
      if (physics) physics->StarShower(std::floor(global::X(50)), caption->CurrY, 15, 0.5f);
    } else {
      Driver("sound", "MediumThud");
      // This value was read before play began, so it is the best time that was not beaten.
      lblCompletedBest = Label("lblCompletedBest", global::FormatSeconds(static_cast<float>(iCurrentHighScore)),
                               global::X(50), caption->CurrY - 52 * v, 0.55f * global::ScreenScale(), kLayerResult);
    }
    AddTarget("GameOver4,.5,linear", true);
  } else if (pStep == "GameOver4") {
    Driver("sound", "MediumThud");
    lblCompletedDifficultyLabel = Label("lblCompletedDifficultyLabel", "Difficulty:", global::X(50), timeY - 246 * v,
                                        0.55f * global::ScreenScale(), kLayerResult, kCaptionColor);
    static const char* const kLevels[] = {"EASY", "MEDIUM", "HARD"};
    lblCompletedDifficulty =
        Label("lblCompletedDifficulty", kLevels[std::clamp(DifficultyLevel, 1, 3) - 1], global::X(50),
              lblCompletedDifficultyLabel->CurrY - 52 * v, 0.55f * global::ScreenScale(), kLayerResult);
    AddTarget("GameOver5,.5,linear", true);
  } else if (pStep == "GameOver5") {
    MakeResultButtons();
  }
}

void BonusGamePuzzler::ExitGame() {
  // Stops glides that are still running before the screen is left.
  for (const auto& group : aryGroups)
    if (PuzzlePieceGroup* g = group) g->ClearTarget();
  if (TavPhysics* physics = mcPhysics) physics->GravityOn();
  BonusGame::ExitGame();
}

// ---------------------------------------------------------------- touches and commands

void BonusGamePuzzler::PlayTouch(int pTouchID, int pType, float pX, float pY) {
  if (!GameStarted || ShowingExitPopup || IsGameOver) return;

  if (pType == 1) {
    GroupSelected = GroupFromXY(pX, pY);
    if (PuzzlePieceGroup* g = Group(GroupSelected)) {
      // Remembers where the group was gripped so that it does not jump to the finger. A group at
      // 300 touched at 320 gives -20, and a finger at 350 then puts it at 330.
      fTapOffsetX = g->CurrX - pX;
      fTapOffsetY = g->CurrY - pY;
      MoveGroupToTop(GroupSelected);
    }
  } else if (pType == 2) {
    PuzzlePieceGroup* g = Group(GroupSelected);
    if (!g) return;
    // Keeps the anchor within one percent of the screen edges, so a group cannot be dragged out of
    // reach.
    const float x = std::clamp(pX + fTapOffsetX, global::X(-1), global::X(101));
    const float y = std::clamp(pY + fTapOffsetY, global::Y(-1), global::Y(101));
    g->SetXYRot(x, y, 0);
    // Snapping is tested during the drag, not on release. The dragged group absorbs the other one
    // and keeps its index, so the drag simply goes on with the larger group.
    const int joined = CheckForMatch(GroupSelected);
    if (joined >= 0) {
      if (CheckForWin()) {
        if (PuzzlePieceGroup* whole = Group(joined)) ShowFinishedPuzzle(whole);
        GroupSelected = -1;
        GameOver();
      } else {
        GroupSelected = joined;
      }
    }
  } else if (pType == 3) {
    GroupSelected = -1;
  }
}

std::string BonusGamePuzzler::Command(const std::string& pCommand, const std::string& pParam1,
                                      const std::string& pParam2, const std::string& pParam3,
                                      const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    if (step == "ShowDifficultyPopup") {
      ShowDifficultyPopup();
    } else if (step == "ReadySetGo") {
      DropCountdown();
      // The three sounds are timed by targets on the header, and their completion is handled by
      // the Ready, Set and Go step below.
      if (PageHeader* header = mcPageHeader) {
        header->AddTarget("Ready,.35,linear", true);
        header->AddTarget("Set,1.4,linear", false);
        header->AddTarget("Go,1.5,linear", false);
      }
    } else if (step == "Ready" || step == "Set" || step == "Go") {
      Driver("sound", step, "0.9");
    } else if (step == "StartGame") {
      StartGame();
    } else if (step.rfind("GameOver", 0) == 0) {
      // All the result steps share this prefix, so one test passes them on.
      ShowResult(step);
    }
    return "";
  }
  if (pCommand == "FadeDownInstructions") {
    AddTarget("ShowDifficultyPopup,.5,linear", false);
    return "";
  }
  if (pCommand == "Popup-Fadeup") {
    // The countdown is created while the difficulty popup fades up, ready for DropCountdown; the
    // mcReady check prevents a second set.
    if (ShowingDifficultyPopup && !mcReady) CreateCountdown(150, 152, 154);
    return "";
  }
  // While the exit popup is open, popup commands skip this block and go on to SkeletonCommand.
  if (ShowingDifficultyPopup && !ShowingExitPopup) {
    static const std::pair<const char*, const char*> kLevels[] = {
        {"Popup-Easy", "Easy"}, {"Popup-Med", "Medium"}, {"Popup-Hard", "Hard"}};
    for (int i = 0; i < 3; ++i)
      if (pCommand == kLevels[i].first) {
        // A second tap while the popup is closing is swallowed, otherwise the puzzle would be
        // built again.
        if (DifficultySelected) return "";
        DifficultySelected = true;
        DifficultyLevel = i + 1;
        // Easy has 4 pieces, Medium 8 and Hard 12. It has to be set before HideDifficultyPopup,
        // which builds them.
        kNumStates = 4 * (i + 1);
        if (TavText* label = lblDifficulty) label->SetText(kLevels[i].second);
        HideDifficultyPopup();
        return "";
      }
    if (pCommand == "PopupClosed") {
      if (Popup* popup = mcPopupDifficulty) RemoveChild(popup, true);
      mcPopupDifficulty = nullptr;
      ShowingDifficultyPopup = false;
      return "";
    }
  }
  if (pCommand == "PHYSICS-GoDestroyed") return "";
  std::string answer;
  SkeletonCommand(pCommand, pParam1, pParam2, pParam3, pParam4, answer);
  return answer;
}

void BonusGamePuzzler::Destroy() {
  // Targets are cleared while the groups still exist; the pointers are let go only after the base
  // class has done its own clean-up.
  for (const auto& group : aryGroups)
    if (PuzzlePieceGroup* g = group) g->ClearTarget();
  BonusGame::Destroy();
  for (auto& group : aryGroups) group = nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Flashcards.h"

#include <algorithm>
#include <cmath>

#include "facts/Phrases.h"
#include "facts/StateData.h"
#include "framework/global.h"
#include "physics/State.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"

namespace {
// Shows one state's facts on a flash card and lets the player step through the states, zoom the
// flag, hear the facts or leave for the map. Set queues named steps, and as each one finishes,
// Command receives its name and runs the matching builder, so the order of the queue is the order
// of construction. The parent supplies the state data through Data, and ReadFacts turns it into
// the card's texts and marks. Places and sizes on the card derive from CardScale, so the card
// sprite has to exist before anything is laid out on it. Next and Prev change CurrentStateIndex
// and call ShowFlashcard again, which reuses the texts and marks but replaces the character and
// the flag.
std::string Num(float v) { return global::FloatToString(v); }

// The card's artwork, in its 1x pixels; every place on it below is measured from its centre,
// y up, in those pixels.
constexpr float kCardWidth = 605, kCardHeight = 813;
constexpr float kHeaderBottom = 68;       // the short header's bottom, in 1024ths of the screen height
constexpr float kRoomAboveButton = 20;    // between the Main Menu button and the card, at k = 1
constexpr float kCardCentreShare = 0.515f;
// The rows run down the card from 360 above its centre to 266 below it; with the artwork 813 high,
// its edges lie at about 406 either way.
constexpr float kNameY = 360, kCapitalY = 144, kNicknameY = 66, kBorderY = -26, kCitiesY = -140,
                kLandmarksY = -266;
constexpr float kPictureX = -172, kPictureY = 255, kPictureBoxWidth = 204, kPictureBoxHeight = 119;
constexpr float kFlagX = 173, kFlagY = 254, kFlagWidthShare = 0.88f;
// Nearly square flags (Rhode Island's) would run out of the box at that width.
constexpr float kFlagHeightShare = 0.9f;
constexpr float kFlagBorder = 2;           // the dark frame round a flag, at k = 1
constexpr float kMapY = 254, kMapSize = 130;
constexpr float kCheckY = -349, kCanadaX = -134, kMexicoX = 58;
constexpr float kCheckScale = 0.92f;
// "(by water)" under the Canada box's caption.
constexpr float kByWaterX = -60, kByWaterY = -384;
// The marks are drawn for the card as a tablet shows it (768 x 1024: the card at this scale);
// where the card is held to a narrow phone's width they shrink with it to stay in the boxes.
constexpr float kTabletCardScale = 1.064f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kSpeakerHeight = 58, kSpeakerInset = 16;  // the speaker on the name row, in card units
constexpr float kArrowHeight = 100;
constexpr float kArrowSpacing = 12;  // from the side and, above the bottom margin, from the bottom
constexpr float kSpeakerSideMargin = 12;  // u, the speaker's right edge from the game area's
constexpr float kButtonHeightShare = 0.06f;

// Target strings are comma lists, so commas inside a text travel as "~".
std::string Encode(std::string pText) {
  // The swap is one-way for a tilde: one already in the text would come back from Decode as a
  // comma, so card texts must not contain any.
  std::replace(pText.begin(), pText.end(), ',', '~');
  return pText;
}
std::string Decode(std::string pText) {
  std::replace(pText.begin(), pText.end(), '~', ',');
  return pText;
}

std::string Trim(const std::string& pText) {
  const std::size_t a = pText.find_first_not_of(" \t\r\n");
  // Blank text has no first character to find, and substr with npos as its start would throw, so
  // it leaves here. Otherwise " 12 " gives a = 1 and b = 2, a length of 2.
  if (a == std::string::npos) return "";
  const std::size_t b = pText.find_last_not_of(" \t\r\n");
  return pText.substr(a, b - a + 1);
}
}  // namespace

void Flashcards::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2,
                     TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;

  CurrentStateIndex = 1;
  if (!pData1.empty()) {
    const int id = global::ParseInt(pData1, 1);
    // An id outside 1 to NumStates is ignored and the card opens on state 1, so CurrentStateIndex
    // is in range from the start and the wrapping in Command keeps it there.
    if (id >= 1 && id <= NumStates) CurrentStateIndex = id;
  }
  CurrentStateID = CurrentStateIndex;
  FlashcardY = kCardCentreShare * global::ScreenHeight();
  const float ratio = global::GameAspectRatio();
  // Narrower screens get smaller list texts: a ratio of 0.52 gives 0.87, and from 0.55 up the size
  // is unchanged. The name, capital and nickname do not use this factor.
  fFontSizeAdjust = ratio < 0.5f ? 0.8f : ratio < 0.55f ? 0.87f : 1.0f;

  BackgroundImage* background = NewObject<BackgroundImage>("Flashcards: Background");
  background->Set("Flashcards", false, false);
  AddChild(background, 0, true);
  mcBackground = background;

  // The order matters: BuildButtonMainMenu works out fFlashCardHeight, BuildFlashcard sizes the
  // card with it, and ShowFlashcard measures its layout from the finished card.
  for (const char* step : {"BuildHeader", "BuildButtonPrev", "BuildButtonNext", "BuildButtonMainMenu",
                           "BuildFlashcard", "ShowFlashcard"})
    AddTarget(std::string(step) + ",0.02,linear", false);
}

std::string Flashcards::Data(int pStateID, const std::string& pField) {
  TavObject* p = Parent;
  // Without a parent each field reads as empty, so the callers need no check of their own.
  return p ? p->Command("StateData", std::to_string(pStateID), pField, "", "") : "";
}

Flashcards::Facts Flashcards::ReadFacts(int pStateID) {
  Facts f;
  f.name = Data(pStateID, "name") + " - " + Data(pStateID, "abbrev");
  f.capital = Data(pStateID, "capital");
  f.nickname = Data(pStateID, "nickname");
  // The neighbours are stored as a list of state ids, so each entry costs a second lookup to get
  // its name. List positions count from 1.
  const std::string borders = Data(pStateID, "borderstates");
  for (int i = 1; i <= global::ListSize(borders, ","); ++i) {
    const std::string id = Trim(global::GetFromList(borders, i, ","));
    // Skipping blanks before the separator is added keeps stray ", " out of the joined text; an
    // empty list leaves the text empty.
    if (id.empty()) continue;
    f.borders += (f.borders.empty() ? "" : ", ") + Data(global::ParseInt(id), "name");
  }
  const std::string cities = Data(pStateID, "cities");
  std::string seen;  // the cities already written, as a "|" list
  for (int i = 1; i <= global::ListSize(cities, ","); ++i) {
    const std::string city = Trim(global::GetFromList(cities, i, ","));
    // A city listed twice is written once, in its first place. The comparison is made on trimmed
    // names, so differing spaces do not hide a repeat.
    if (city.empty() || global::ItemInList(seen, city, "|")) continue;
    seen = global::AddToList(seen, city, "|", true);
    f.cities += (f.cities.empty() ? "" : ", ") + city;
  }
  const std::string landmarks = Data(pStateID, "landmarks");
  for (int i = 1; i <= global::ListSize(landmarks, ","); ++i) {
    const std::string landmark = Trim(global::GetFromList(landmarks, i, ","));
    if (!landmark.empty()) f.landmarks += (f.landmarks.empty() ? "" : ", ") + landmark;
  }
  f.canadaByWater = Data(pStateID, "bordercanadawater") == "YES";
  // A border across water also counts as a Canada border, so canadaByWater has to be read first.
  // Such a state gets both the mark and the "(by water)" caption.
  f.canada = Data(pStateID, "bordercanada") == "YES" || f.canadaByWater;
  f.mexico = Data(pStateID, "bordermexico") == "YES";
  return f;
}

float Flashcards::CardScale() {
  TavSprite* card = mcFlashcard;
  // The scale is taken from the card's present width: a card 643.7 wide gives 643.7 / 605, about
  // 1.064. Before the card exists the screen scale stands in.
  return card ? card->CurrWidth() / kCardWidth : global::ScreenScale();
}

// ---------------------------------------------------------------- building

void Flashcards::BuildHeader() {
  PageHeader* header = NewObject<PageHeader>("Flashcards: PageHeader");
  header->Set("Flash Cards", true);
  AddChild(header, 1, true);
  header->SetXY(0, 0);
  header->SetAlpha(0);
  header->FadeUp(kFadeSeconds, -1);
  mcPageHeader = header;
}

void Flashcards::BuildArrow(Ref<Button>& pSlot, const std::string& pCaption, int pType, bool pRight) {
  const float u = global::ScreenScale();
  Button* b = NewObject<Button>("Flashcards: Button " + pCaption);
  b->Set(this, pCaption, pType);
  AddChild(b, 5, true);
  // The arrows stay hidden until the ScreenLoaded step shows them, since touches are ignored up to
  // then.
  b->Hide();
  // The size is set before the position because the corner placement below needs half the final
  // width and height.
  b->SetHeight(kArrowHeight * u, true);
  const float s = kArrowSpacing * u;
  const float w = b->CurrWidth(), h = b->CurrHeight();
  b->SetXY(pRight ? global::GameWidth() - w / 2 - s : s + w / 2, h / 2 + s + global::BottomMargin());
  b->Delegate = this;
  b->SetAlpha(0);
  // At full strength: the arrows are always there to tap.
  b->AddTarget("FadeUp,0.5,linear,,,,,,,1", false);
  pSlot = b;
}

// The speaker at the right end of the card's name row.
void Flashcards::BuildButtonSpeak() {
  TavSprite* card = mcFlashcard;
  TavText* name = lblStateName;
  // Needs the card for its right edge and the name text for its row, which is why it is called
  // from ScreenLoaded, queued after the step that builds the name. A second call does nothing.
  if (mcButtonSpeak || !card || !name) return;
  Button* b = NewObject<Button>("Flashcards: Button Read Aloud");
  b->Set(this, "", 23);
  // The button has no caption, so this value gives it the name that Command compares a click with.
  b->SetValue("Read Aloud");
  AddChild(b, 6, true);
  b->SetHeight(kSpeakerHeight * CardScale(), true);
  // On a slim phone the card reaches nearly to the sides: the speaker keeps clear of the edge.
  const float x = std::min(card->CurrX + card->CurrWidth() * 0.5f - kSpeakerInset * CardScale(),
                           global::GameWidth() - kSpeakerSideMargin * global::ScreenScale()) -
                  b->CurrWidth() / 2;
  b->SetXY(x, name->CurrY);
  b->Delegate = this;
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  mcButtonSpeak = b;
}

void Flashcards::AddFocusTargets(std::vector<FocusTarget>& pTargets) {
  if (!bScreenLoaded || bExiting) return;
  // The map is offered only while the flag is at its small size; the flag stays a target in both
  // states, since a tap on it also shrinks it again. Places are given as centre and size, as
  // TouchEvent tests them.
  if (!bShowingFlag) pTargets.push_back({kViewMapX, kViewMapY, kViewMapWidth, kViewMapheight, "Map"});
  if (TavSprite* flag = mcFlag) pTargets.push_back({flag->CurrX, flag->CurrY, flag->CurrWidth(), flag->CurrHeight(), "Flag"});
}

// The card's facts, one line after another; a new card or another tap starts again.
void Flashcards::ReadCard() {
  TavObject* p = Parent;
  if (!p) return;
  bool first = true;
  Main* driver = dynamic_cast<Main*>(p);
  // The facts come straight from the driver's data object and not through Data, so with a parent
  // of another class nothing is read aloud.
  StateData* data = driver ? driver->mcStateData.Get() : nullptr;
  if (!data) return;
  for (const std::string& fact : phrases::CardFacts(*data, CurrentStateID)) {
    // The first line is sent without "Queue" and the later ones with it, so that they line up
    // behind it and do not cut each other off.
    p->Command("sound", "Speak", fact, first ? "" : "Queue", "");
    first = false;
  }
}

void Flashcards::BuildButtonMainMenu() {
  const float u = global::ScreenScale();
  Button* b = NewObject<Button>("Flashcards: Button Main Menu");
  b->Set(this, "Main Menu", 11);
  AddChild(b, 5, true);
  b->SetHeight(kButtonHeightShare * global::ScreenHeight(), true);
  b->SetXY(global::GameWidth() / 2, b->CurrHeight() / 2 + 10 * u + global::BottomMargin());
  b->Delegate = this;
  b->SetAlpha(0);
  b->FadeUp(kFadeSeconds, -1);
  mcButtonMainMenu = b;
  // The lowest point the card may reach: the button's upper edge plus a gap.
  const float bottom = b->CurrY + b->CurrHeight() / 2 + kRoomAboveButton * u;
  // What remains between the header and that point. On a screen 1024 high with u = 1 and no bottom
  // margin, the button is 61.44 high and ends at 71.44, so bottom is 91.44 and the card gets 956 -
  // 91.44 = 864.56, a card scale of about 1.063.
  fFlashCardHeight = global::ScreenHeight() * (1 - kHeaderBottom / 1024) - bottom;
}

void Flashcards::BuildFlashcard() {
  const float u = global::ScreenScale();
  TavSprite* card = NewObject<TavSprite>("Flashcards: Flashcard");
  card->Set("Flashcard" + global::ResPostfix(false, true), 0, 0, kCardWidth, kCardHeight);
  AddChild(card, 2, true);
  card->ScaleFactor = global::ResScaleFactor(false, true);
  card->SetScale(1);
  card->SetHeight(fFlashCardHeight, true);
  // The card may be wider than the game by 10 u on either side, which lets its outer edge run off
  // a narrow screen.
  const float widest = global::GameWidth() + 20 * u;
  // Below a ratio of 0.6 the width decides the size even if the height alone would have made the
  // card narrower.
  if (card->CurrWidth() > widest || global::GameAspectRatio() < 0.6f) card->SetWidth(widest, true);
  card->SetXY(global::GameWidth() / 2, FlashcardY);
  card->SetAlpha(0);
  card->FadeUp(kFadeSeconds, -1);
  mcFlashcard = card;
  // CardScale reads mcFlashcard, so this has to follow the assignment above; earlier it would fall
  // back to the screen scale and misplace the marks.
  fCheckY = FlashcardY + kCheckY * CardScale();
}

// A text of the card: the first card builds it through a queued step that carries its words,
// later cards only change the words.
void Flashcards::ShowText(Ref<TavText>& pSlot, const std::string& pStep, const std::string& pText) {
  // By the time touches are accepted the first card's text steps have run, because ScreenLoaded is
  // queued behind them, so Next and Prev find the slots filled.
  if (TavText* t = pSlot) {
    t->SetText(pText);
    return;
  }
  // The step name and the words travel as one field, such as "BuildCapital|" and the capital;
  // Command splits them at the bar.
  AddTarget(pStep + "|" + Encode(pText) + ",0.02,linear", false);
}

void Flashcards::BuildText(const std::string& pStep, const std::string& pText) {
  struct Style {
    const char* step;
    // A pointer to the member lets one table row name the slot that its text is stored in.
    Ref<TavText> Flashcards::*slot;
    float y, scale;
    bool small;  // the list texts: smaller on narrow screens, wrapped
    // Read only for the small texts; the -1 of the others is never used. The border list has a
    // fixed wrap of 46, while 0 takes the value ShowFlashcard computed before queuing the step.
    int wrap;    // 0: iWordWrap
    int maxChars;
  };
  static const Style kStyles[] = {
      {"BuildStateName", &Flashcards::lblStateName, kNameY, 0.45f, false, -1, 50},
      {"BuildCapital", &Flashcards::lblCapital, kCapitalY, 0.45f, false, -1, 50},
      {"BuildNickname", &Flashcards::lblNickname, kNicknameY, 0.45f, false, -1, 50},
      {"BuildBorder", &Flashcards::lblBorder, kBorderY, 0.3f, true, 46, 200},
      {"BuildCities", &Flashcards::lblCities, kCitiesY, 0.28f, true, 0, 200},
      {"BuildLandmark", &Flashcards::lblLandmarks, kLandmarksY, 0.28f, true, 0, 200},
  };
  for (const Style& s : kStyles) {
    if (pStep != s.step) continue;
    const float u = global::ScreenScale();
    // Adding 5 skips the word "Build", so "BuildCapital" names the object "Flashcards: Capital".
    TavText* t = NewObject<TavText>(std::string("Flashcards: ") + (s.step + 5));
    if (s.small) t->SetWordWrap(s.wrap == 0 ? iWordWrap : s.wrap);
    t->Set(this, "Arial", pText, "center", "center", 1000);
    AddChild(t, 10, true);
    t->SetXY(global::GameWidth() / 2, FlashcardY + s.y * CardScale());
    // Never smaller than a child reads easily.
    t->SetScale(std::max(s.scale * u * (s.small ? fFontSizeAdjust : 1), global::ReadableTextScale()));
    t->SetColor(0, 0, 0);
    t->SetMaxCharacters(s.maxChars);
    if (pStep == "BuildBorder") t->SetLineSpacing(-0.04f);
    t->SetAlpha(0);
    t->FadeUp(kFadeSeconds, -1);
    // From here on ShowText finds the slot filled and changes the words without building anything.
    this->*s.slot = t;
    return;
  }
}

void Flashcards::ShowState() {
  if (::State* old = mcState) RemoveChild(old, true);
  mcState = nullptr;
  const float k = CardScale();
  // ShowFlag sizes the flag by this same box, so ShowState has to run before it.
  fBoxWidth = kPictureBoxWidth * k;
  fBoxHeight = kPictureBoxHeight * k;
  ::State* s = NewObject<::State>("Flashcards: State");
  s->Set(this, CurrentStateID);
  AddChild(s, 4, true);
  s->SetScale(s->ScaleToFitBox(fBoxWidth, fBoxHeight));
  const platform::Vec2 centre = s->RealCenterOffset();
  s->SetXY(global::GameWidth() / 2 + kPictureX * k + centre.x, FlashcardY + kPictureY * k + centre.y);
  // Only the first card fades its pictures in; later cards swap them at once.
  if (bFirstCard) {
    s->SetAlpha(0);
    s->FadeUp(kFadeSeconds, 0.06f);
  }
  mcState = s;
}

void Flashcards::ShowFlag(const std::string& pAbbrev) {
  if (TavSprite* old = mcFlag) RemoveChild(old, true);
  mcFlag = nullptr;
  // One border serves all flags. It sits at depth 39, just below the flag at 40, and both are
  // above the card's texts at 10, so a zoomed flag covers them.
  if (!mcFlagBorder) {
    TavSprite* border = NewObject<TavSprite>("Flashcards: Flag Border");
    border->Set("BlackScreen");
    AddChild(border, 39, true);
    mcFlagBorder = border;
  }
  // The new flag starts at its small size, so the toggle must start over too, even if the last
  // flag was left zoomed.
  bShowingFlag = false;
  const float k = CardScale();
  fFlagX = global::GameWidth() / 2 + kFlagX * k;
  fFlagY = FlashcardY + kFlagY * k;
  TavSprite* flag = NewObject<TavSprite>("Flashcards: Flag");
  flag->Set(global::FlagFileName(pAbbrev, false) + global::ResPostfix(false, true));
  AddChild(flag, 40, true);
  flag->ScaleFactor = global::ResScaleFactor(false, true);
  flag->SetScale(1);
  flag->SetWidth(kFlagWidthShare * fBoxWidth, true);
  // At a card scale of 1 the flag is first made 0.88 * 204 = 179.5 wide. A square one would then
  // be 179.5 high, over the limit of 0.9 * 119 = 107.1, and is set to that height instead.
  if (flag->CurrHeight() > kFlagHeightShare * fBoxHeight) flag->SetHeight(kFlagHeightShare * fBoxHeight, true);
  // Taken after both size steps, as this is the scale that ToggleFlag returns to.
  fFlagScale = flag->CurrScaleX;
  flag->SetXY(fFlagX, fFlagY);
  if (bFirstCard) {
    flag->SetAlpha(0);
    flag->FadeUp(kFadeSeconds, 0.12f);
  }
  mcFlag = flag;
}

void Flashcards::BuildCheck(Ref<TavSprite>& pSlot, const std::string& pName, float pOffsetX) {
  TavSprite* check = NewObject<TavSprite>("Flashcards: " + pName);
  check->Set("CheckBoxCheck" + global::ResPostfix(false, true));
  AddChild(check, 10, true);
  check->ScaleFactor = global::ResScaleFactor(false, true);
  // On a tablet the two card scales cancel out and leave 0.92; with a card scale of 0.8 the mark
  // comes to 0.92 * 0.8 / 1.064, about 0.69.
  check->SetScale(kCheckScale * CardScale() / kTabletCardScale);
  check->SetXY(global::GameWidth() / 2 + pOffsetX * CardScale(), fCheckY);
  check->SetAlpha(0);
  check->FadeUp(kFadeSeconds, -1);
  pSlot = check;
}

void Flashcards::BuildCanadaByWater() {
  const float k = CardScale();
  TavText* t = NewObject<TavText>("Flashcards: CanadaByWater");
  t->Set(this, "Arial", "(by water)", "center", "center", 1000);
  AddChild(t, 10, true);
  // The caption hangs 35 card units below the row of marks, at -384 against -349.
  t->SetXY(global::GameWidth() / 2 + kByWaterX * k, FlashcardY + kByWaterY * k);
  t->SetScale(0.24f * global::ScreenScale() * fFontSizeAdjust);
  t->SetColor(0, 0, 0);
  t->SetAlpha(0);
  t->FadeUp(kFadeSeconds, -1);
  lblCanadaByWater = t;
}

void Flashcards::ShowCheck(Ref<TavSprite>& pSlot, bool pShow, const std::string& pStep) {
  // A mark that exists is only shown or hidden. One that no card has needed yet stays unbuilt, so
  // a hidden mark costs nothing.
  if (TavSprite* check = pSlot) {
    check->SetVisible(pShow, true);
    return;
  }
  // Built the first time a card needs it; a step already queued builds it once.
  if (pShow && std::find(TargetQueue().begin(), TargetQueue().end(), pStep + ",0.02,linear") == TargetQueue().end())
    AddTarget(pStep + ",0.02,linear", false);
}

void Flashcards::ShowFlashcard() {
  CurrentStateID = CurrentStateIndex;
  const Facts f = ReadFacts(CurrentStateID);
  const std::string abbrev = Data(CurrentStateID, "abbrev");

  const float ratio = global::GameAspectRatio();
  iWordWrap = 51;
  // The wrap tightens by whole characters as the screen narrows: a ratio of 0.46 gives 0.16 * 56 =
  // 8.96, cut to 8, and so 43 characters a line.
  if (ratio < 0.62f) iWordWrap -= static_cast<int>((0.62f - ratio) * 56);

  const float k = CardScale();
  // The tap area over the map printed on the card: a square around this centre, which TouchEvent
  // and AddFocusTargets share.
  kViewMapX = global::GameWidth() / 2;
  kViewMapY = FlashcardY + kMapY * k;
  kViewMapWidth = kViewMapheight = kMapSize * k;

  ShowText(lblStateName, "BuildStateName", f.name);
  ShowText(lblCapital, "BuildCapital", f.capital);
  ShowText(lblNickname, "BuildNickname", f.nickname);
  ShowText(lblBorder, "BuildBorder", f.borders);
  ShowText(lblCities, "BuildCities", f.cities);
  ShowText(lblLandmarks, "BuildLandmark", f.landmarks);

  ShowState();
  ShowFlag(abbrev);
  ShowCheck(mcCheckCanada, f.canada, "BuildCanada");
  ShowCheck(mcCheckMexico, f.mexico, "BuildMexico");
  if (TavText* water = lblCanadaByWater) water->SetVisible(f.canadaByWater, true);
  else if (f.canadaByWater) AddTarget("BuildCanadaByWater,0.02,linear", false);

  // Queued last, behind the text and mark steps of the first card, so the screen counts as loaded
  // only when its parts are built.
  if (!bScreenLoaded && bFirstCard) AddTarget("ScreenLoaded,.52,linear", false);
  // Cleared at the end because ShowState, ShowFlag and the line above still read it.
  bFirstCard = false;
}

// ---------------------------------------------------------------- input

// The frame follows the flag every frame (it zooms and fades with it) and stays a few pixels
// wide at any zoom.
void Flashcards::Update() {
  GameScreen::Update();
  TavSprite* border = mcFlagBorder;
  if (!border || IsDestroyed()) return;
  TavSprite* flag = mcFlag;
  // With no visible flag there is nothing to frame. The width checks also keep the scale divisions
  // below from dividing by zero.
  if (!flag || !flag->CurrVisible || flag->FullWidth() <= 0 || border->FullWidth() <= 0) {
    border->SetVisible(false, true);
    return;
  }
  const float edge = kFlagBorder * global::ScreenScale();
  border->SetVisible(true, true);
  border->SetXY(flag->CurrX, flag->CurrY);
  // The edge is added to the flag's present size, not scaled with it, so the frame keeps its
  // thickness during a zoom.
  border->SetScaleX((flag->CurrWidth() + 2 * edge) / border->FullWidth());
  border->SetScaleY((flag->CurrHeight() + 2 * edge) / border->FullHeight());
  border->SetAlpha(flag->CurrAlpha);
}

void Flashcards::ToggleFlag() {
  TavSprite* flag = mcFlag;
  if (!flag) return;
  if (!bShowingFlag) {
    // The scale at which the flag fills the game's width: a flag 192 wide at scale 0.5 in a game
    // 768 wide needs 768 / 192 * 0.5 = 2.
    const float z = global::GameWidth() / flag->CurrWidth() * flag->CurrScaleX;
    flag->AddTarget("ShowFlag,.5,easein,," + Num(global::GameWidth() / 2) + "," + Num(global::ScreenHeight() / 2) +
                        "," + Num(z) + "," + Num(z),
                    true);
  } else {
    // Goes back to the place and scale ShowFlag stored, not to values measured now, so repeated
    // zooming cannot drift.
    flag->AddTarget("ShowFlag,.5,easeout,," + Num(fFlagX) + "," + Num(fFlagY) + "," + Num(fFlagScale) + "," +
                        Num(fFlagScale),
                    true);
  }
  // Flipped as the movement starts, so a tap during the half second already asks for the opposite
  // direction.
  bShowingFlag = !bShowingFlag;
}

void Flashcards::GoToMyStates() {
  Exiting();
  PlaySound("ButtonClick", "0.8");
  if (::State* s = mcState) {
    // The character is handed to the driver before it leaves this screen. The removal passes
    // false, unlike the true in ShowState, because the object is still needed on the map.
    if (Main* driver = dynamic_cast<Main*>(Parent.Get())) driver->PutObject(s);
    RemoveChild(s, false);
    bGoingToMyStates = true;
  }
  mcState = nullptr;
  // The state's id goes along, so that the next screen knows which state was on the card.
  if (TavObject* p = Parent) p->Command("NewScreen", "My States", "next", "Learn", std::to_string(CurrentStateID));
}

void Flashcards::Go(const std::string& pScreen) {
  Exiting();
  if (TavObject* p = Parent) p->Command("NewScreen", pScreen, "next", "", "");
}

std::string Flashcards::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  if (!bScreenLoaded || bExiting) return "";
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  for (Button* b : {mcButtonPrev.Get(), mcButtonNext.Get(), mcButtonMainMenu.Get(), mcButtonSpeak.Get()})
    if (b && !bExiting) b->TouchEvent(pTouchID, pType, pX, pY);
  // One of the buttons above may just have started an exit through Command; the same touch must
  // not go on to open something else.
  if (bExiting) return "";
  if (pType == 10) {
    BackButtonPressed = true;
    // The back button returns to "Learn", whereas the button on the screen leads to "Main Menu".
    Go("Learn");
    return "";
  }
  if (pType != 1) return "";
  TavSprite* flag = mcFlag;
  // The flag is tested before the map because a zoomed flag spans the game's width and can lie
  // over the map; a tap there should shrink the flag, not leave the screen.
  if (flag && global::TapInBox(pX, pY, flag->CurrX, flag->CurrY, flag->CurrWidth(), flag->CurrHeight()))
    ToggleFlag();
  else if (global::TapInBox(pX, pY, kViewMapX, kViewMapY, kViewMapWidth, kViewMapheight))
    GoToMyStates();
  return "";
}

std::string Flashcards::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                                const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    const std::string& step = pParam1;
    // Only the text steps carry a bar. The split is at the first one, so a bar within the words
    // survives, and Decode turns "A~ B" back into "A, B".
    const std::size_t bar = step.find('|');
    if (bar != std::string::npos) {
      BuildText(step.substr(0, bar), Decode(step.substr(bar + 1)));
    } else if (step == "BuildHeader") BuildHeader();
    else if (step == "BuildButtonPrev") BuildArrow(mcButtonPrev, "Prev", 18, false);
    else if (step == "BuildButtonNext") BuildArrow(mcButtonNext, "Next", 19, true);
    else if (step == "BuildButtonMainMenu") BuildButtonMainMenu();
    else if (step == "BuildFlashcard") BuildFlashcard();
    else if (step == "ShowFlashcard") ShowFlashcard();
    else if (step == "BuildCanada") {
      if (!mcCheckCanada) BuildCheck(mcCheckCanada, "CheckCanada", kCanadaX);
      // The facts are read again for the state now on the card, since the player may have moved on
      // between the queuing of this step and its run.
      mcCheckCanada->SetVisible(ReadFacts(CurrentStateID).canada, true);
    } else if (step == "BuildCanadaByWater") {
      // ShowFlashcard can queue this step again before the first has run, so the caption is built
      // only if the slot is still empty.
      if (!lblCanadaByWater) BuildCanadaByWater();
      lblCanadaByWater->SetVisible(ReadFacts(CurrentStateID).canadaByWater, true);
    } else if (step == "BuildMexico") {
      if (!mcCheckMexico) BuildCheck(mcCheckMexico, "CheckMexico", kMexicoX);
      mcCheckMexico->SetVisible(Data(CurrentStateID, "bordermexico") == "YES", true);
    } else if (step == "ScreenLoaded") {
      // Opens the screen to touches. The speaker is built next, while the card and the name it is
      // placed by are both there, and then the parent is told and the arrows appear.
      bScreenLoaded = true;
      BuildButtonSpeak();
      if (TavObject* p = Parent) p->Command("ScreenLoaded", "", "", "", "");
      for (Button* b : {mcButtonPrev.Get(), mcButtonNext.Get()})
        if (b) b->Show();
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (bExiting) return "";
    if (pParam1 == "Next") {
      // The ids wrap round: after 50 comes 1, and Prev goes from 1 to 50.
      CurrentStateIndex = CurrentStateIndex >= NumStates ? 1 : CurrentStateIndex + 1;
      ShowFlashcard();
    } else if (pParam1 == "Prev") {
      CurrentStateIndex = CurrentStateIndex <= 1 ? NumStates : CurrentStateIndex - 1;
      ShowFlashcard();
    } else if (pParam1 == "Main Menu") {
      Go("Main Menu");
    } else if (pParam1 == "Read Aloud") {
      ReadCard();
    }
    return "";
  }
  // Objects on this screen have it as their parent, so their requests for data, sound or random
  // numbers are passed up and the answer handed back. Other commands get an empty answer.
  if (pCommand == "StateData" || pCommand == "sound" || pCommand == "RandomNumber")
    return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void Flashcards::Destroy() {
  GameScreen::Destroy();
  // Drops the steps still queued, so that none goes on to build parts for a screen that has been
  // torn down.
  ClearTarget();
}

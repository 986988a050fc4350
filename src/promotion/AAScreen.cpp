// SPDX-License-Identifier: GPL-3.0-or-later
#include "promotion/AAScreen.h"

#include <algorithm>

#include "framework/global.h"
#include "physics/TavPhysics.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "promotion/AppAutomation.h"

namespace {
// Turns a number into text, since coordinates and durations travel inside the comma-separated
// strings given to AddTarget.
std::string Num(float pValue) { return global::FloatToString(pValue); }
// Picture slots share one numbering: an app's slot equals its number, and news item n uses slot 20
// + n. The tap codes kItemNews (21) and kItemReview (22) fall in the same range but belong to
// ItemFromXY and are not slots.
bool IsAppSlot(int pSlot) { return pSlot <= 20; }
}  // namespace

// Reads the stored data, lays the background and queues the rest as short timed steps. This object
// is its own TargetDelegate, so each finished step comes back to Command as "TargetCompleted" with
// the step's name, and Command calls the matching method.
void AAScreen::Set(TavObject* pParent, const std::string& pData1, const std::string& pData2, TavPhysics* pPhysics) {
  Parent = pParent;
  TargetDelegate = this;
  if (pPhysics) pPhysics->mcOwner = this;
  TapBuffer = global::Conv(6);
  kLeftX = global::X(0);
  kRightX = global::X(100);
  kBottomY = global::Y(0);
  kTopY = global::Y(100);
  bParentalGate = true;
  sAAData = AppAutomation::GetKey(AppAutomation::kDataKey);
  // Counts the filled sections, and the count then serves as the last slot to load, so sections
  // must be numbered from 1 without gaps. With sections 1 and 3 filled, the count is 2 and slots 1
  // and 2 are loaded.
  iNumApps = 0;
  for (int n = 1; n <= kMaxApps; ++n)
    if (!global::GetXMLTag(sAAData, "AAAPP" + std::to_string(n)).empty()) ++iNumApps;
  iNumNews = 0;
  for (int n = 1; n <= kMaxNews; ++n)
    if (!global::GetXMLTag(sAAData, "AANEWS" + std::to_string(n)).empty()) ++iNumNews;
  // An empty review address means no rate button: its step is not queued, and BuildSign reserves
  // no room for it.
  sURLReview = global::GetXMLTag(sAAData, "AAAPPREVURL");

  // A square screen counts as portrait.
  bIsLandscape = global::GameWidth() > global::GameHeight();
  sWideTall = bIsLandscape ? "Wide" : "Tall";
  TavSprite* background = NewObject<TavSprite>("AAScreen: mcBackground");
  background->ScaleFactor = global::ResScaleFactor(false, true);
  if (bIsLandscape)
    background->Set("AABackgroundWide" + global::ResPostfix(false, true), 0, 0, 1024, 576);
  else
    background->Set("AABackgroundTall" + global::ResPostfix(false, true), 0, 0, 576, 1024);
  AddChild(background, 0, true);
  background->SetXY(global::X(50), global::Y(50));
  // The background must cover the screen without distortion, so it is fitted to one side and
  // enlarged if the other falls short. At 2000 x 1000 the wide picture first becomes 1778 x 1000,
  // then 2000 x 1125, and the surplus hangs over evenly because the picture is centred.
  if (bIsLandscape) {
    background->SetHeight(global::GameHeight(), true);
    if (background->CurrWidth() < global::GameWidth()) background->SetWidth(global::GameWidth(), true);
  } else {
    background->SetWidth(global::GameWidth(), true);
    if (background->CurrHeight() < global::GameHeight()) background->SetHeight(global::GameHeight(), true);
  }
  mcBackground = background;

  // The order of these steps matters. BuildSign sets the measures that LoadImage needs for the app
  // pictures, and BuildNews creates the group and box that hold the news pictures. The first news
  // item comes last, when its picture has had a chance to load.
  AddTarget("BuildSign,0.02,linear", false);
  for (int n = 1; n <= iNumApps; ++n) AddTarget("LoadImage-" + std::to_string(n) + ",0.02,linear", false);
  AddTarget("BuildMainMenu,0.02,linear", false);
  AddTarget("BuildNews,0.02,linear", false);
  for (int n = 1; n <= iNumNews; ++n) AddTarget("LoadImage-" + std::to_string(20 + n) + ",0.02,linear", false);
  if (!sURLReview.empty()) AddTarget("BuildRate,0.02,linear", false);
  AddTarget("ShowFirstNewsItem,0.02,linear", false);
}

// Stands the sign on the bottom edge and measures the board inside the picture. fSignX and fSignY
// are the board's centre, and fSignWidth and fSignHeight its size without the surrounding art;
// GetImagePos and LoadImage place the apps by these.
void AAScreen::BuildSign() {
  TavSprite* sign = NewObject<TavSprite>("AAScreen: mcSign");
  sign->ScaleFactor = global::ResScaleFactor(false, true);
  sign->SetOffset(0.5f, 0);
  if (bIsLandscape)
    sign->Set("AASignWide" + global::ResPostfix(false, true), 0, 0, 1024, 576);
  else
    sign->Set("AASignTall" + global::ResPostfix(false, true), 0, 0, 638, 1024);
  AddChild(sign, 2, true);
  sign->SetXY(global::X(50), kBottomY);
  sign->SetHeight(global::GameHeight(), true);
  // In landscape, 0.7289 is the board's share of the picture's width, so this cap keeps the board
  // at most 1.5 screen heights wide. In portrait the whole sign may be 2% wider than the screen.
  const float cap = bIsLandscape ? global::GameHeight() * 0.5f * 3 / 0.7289f : global::GameWidth() * 1.02f;
  if (sign->CurrWidth() > cap) sign->SetWidth(cap, true);
  mcSign = sign;
  fSignX = global::X(50);
  fSignY = kBottomY + sign->CurrHeight() * 0.4788f;
  fSignWidth = sign->CurrWidth() * (bIsLandscape ? 0.7289f : 0.916f);
  fSignHeight = sign->CurrHeight() * (bIsLandscape ? 0.664f : 0.83f);

  fAppPitch = global::Conv(116);
  fAppMiddleY = fSignY;
  const float boardTop = fSignY + fSignHeight / 2;
  // In portrait the rows must end above the rate button. The limit is the button's top edge as
  // BuildRate places it (bottom margin, 110 high, sunk by 5) plus a gap of 6, so a change to that
  // button's size or position must be repeated here.
  float boardBottom = fSignY - fSignHeight / 2;
  if (!sURLReview.empty())
    boardBottom = std::max(boardBottom, kBottomY + global::BottomMargin() + global::Conv(110) - global::Conv(5) +
                                            global::Conv(6));
  if (!bIsLandscape && kMaxApps * fAppPitch > boardTop - boardBottom) {
    // Shares the free height among six rows, however many apps there are. If 600 is free and the
    // normal pitch of 116 needs 696, the pitch becomes 100 and the rows centre on the free part
    // instead of the board.
    fAppPitch = (boardTop - boardBottom) / kMaxApps;
    fAppMiddleY = (boardTop + boardBottom) / 2;
  }
}

// Shows a slot's stored picture if it is newer than the one on display. It runs once from the
// opening steps and then repeatedly from Update, so it must be harmless when nothing has changed.
void AAScreen::LoadImage(int pSlot) {
  // Index 0 of the slot arrays is unused. Command passes 0 when a step's number can't be parsed,
  // and that ends here.
  if (pSlot < 1 || pSlot > kSlots) return;
  const bool app = IsAppSlot(pSlot);
  const std::string key = app ? "AAApp" + std::to_string(pSlot) : "AANews" + std::to_string(pSlot - 20);
  // Watching starts, and the timer restarts, before any early return. A slot without a picture is
  // thus tried again later, and an unchanged one waits its full interval instead of being checked
  // on every frame.
  bSlotWatching[pSlot] = true;
  fSlotTimers[pSlot] = 0;
  const std::string stamp = AppAutomation::GetKey(key + "-DATETIME");
  if (AppAutomation::GetKey(key).empty() || stamp == aryDateTime[pSlot]) return;
  std::shared_ptr<platform::Texture> picture = AppAutomation::LoadStoredPicture(key);
  if (!picture) {
    // The file has gone: forget it, and fetch the data again on the next chance. Its date goes
    // too, so that the picture fetched again counts as new even within the same second.
    AppAutomation::SetKey(key, "");
    AppAutomation::SetKey(key + "-URL", "");
    AppAutomation::SetKey(key + "-DATETIME", "");
    AppAutomation::ResetDateTime();
    return;
  }
  // The old sprite goes only once its replacement has loaded, so a failed load leaves the previous
  // picture on the screen.
  if (TavSprite* old = aryImages[pSlot]) old->Destroy();
  TavSprite* sprite = NewObject<TavSprite>("Button: Button");
  sprite->Set(picture);
  sprite->ScaleFactor = global::ResScaleFactor(true, true);
  if (app) {
    AddChild(sprite, 7, true);
    // In portrait the height follows the row pitch: 120 at the full pitch of 116, about 103 when
    // the rows have closed up to 100.
    if (bIsLandscape)
      sprite->SetWidth(fSignWidth * 0.44f, true);
    else
      sprite->SetHeight(global::Conv(120) * fAppPitch / global::Conv(116), true);
    // Never wider than the board leaves beside the rows' zigzag.
    const float widest = fSignWidth * (bIsLandscape ? 0.48f : 0.78f);
    if (sprite->CurrWidth() > widest) sprite->SetWidth(widest, true);
  } else {
    // Inside the group the picture rides up and down with the news box, and its position is
    // relative to the group's centre.
    TavObject* group = mcNewsGroup;
    if (group) group->AddChild(sprite, 2, true);
    else AddChild(sprite, 8, true);
    sprite->SetWidth(global::Conv(bIsLandscape ? 100 : 85), true);
    sprite->SetVisible(false, true);
  }
  const platform::Vec2 target = GetImagePos(pSlot);
  if (app) {
    const float half = sprite->CurrWidth() / 2;
    // Starts just outside the screen on the side of its own column: odd slots come from the left,
    // even ones from the right.
    sprite->SetXY(target.x < global::X(50) ? kLeftX - half : kRightX + half, target.y);
    // Staggers the arrivals by a quarter of a second per slot: slot 1 starts at once, slot 3 after
    // 0.5 s.
    const float pause = static_cast<float>(pSlot - 1) * 0.25f;
    if (pause > 0) sprite->AddTarget("PauseApp," + Num(pause) + ",linear", false);
    // In these strings the fifth field is x, the sixth y, the ninth rotation and the tenth alpha.
    // Here only x is given, so the picture slides in along its row.
    sprite->AddTarget("MoveApp,1,easein,," + Num(target.x), false);
  } else {
    sprite->SetXY(target.x, target.y);
    // A picture that arrives while its own item is in view appears at once instead of waiting for
    // the next round.
    if (pSlot - 20 == iCurrNewsItem) sprite->SetVisible(true, true);
  }
  aryImages[pSlot] = sprite;
  // The stamp is kept only after a successful load; it is what makes the next check of this slot
  // return early.
  aryDateTime[pSlot] = stamp;
}

// App positions are screen coordinates, but news positions are relative to the news group.
// Landscape has two columns of three rows, so slot 4 is in the middle row on the right. Portrait
// has one zigzag column, from 2.5 pitches above fAppMiddleY for slot 1 to 2.5 below for slot 6.
platform::Vec2 AAScreen::GetImagePos(int pSlot) {
  if (IsAppSlot(pSlot)) {
    const bool odd = pSlot % 2 == 1;
    if (bIsLandscape) {
      const float x = fSignX + (odd ? -1 : 1) * fSignWidth * 0.25f;
      const float y = pSlot <= 2 ? fSignY + global::Conv(160) : pSlot <= 4 ? fSignY : fSignY - global::Conv(160);
      return {x, y};
    }
    const float x = fSignX + (odd ? -1 : 1) * fSignWidth * 0.11f;
    const float y = fAppMiddleY + 2.5f * fAppPitch - static_cast<float>(pSlot - 1) * fAppPitch;
    return {x, y};
  }
  TavSprite* box = mcNewsBox;
  const float boxWidth = box ? box->CurrWidth() : 0;
  return {global::Conv(50) - boxWidth / 2 + global::Conv(bIsLandscape ? 26 : 10), global::Conv(6)};
}

void AAScreen::BuildMainMenu() {
  TavSprite* back = NewObject<TavSprite>("AAScreen: mcButtonMainMenu");
  back->ScaleFactor = global::ResScaleFactor(true, true);
  back->Set("AASS" + global::ResPostfix(true, true), 770, 150, 106, 106);
  AddChild(back, 6, true);
  back->SetWidth(global::Conv(105), true);
  back->SetXY(kLeftX + back->CurrWidth() / 2 - global::Conv(2), kBottomY + back->CurrHeight() / 2 - global::Conv(2));
  mcButtonMainMenu = back;
}

float AAScreen::NewsHiddenY() {
  TavSprite* box = mcNewsBox;
  return global::Y(100) + (box ? box->CurrHeight() / 2 : 0) + global::Conv(5);
}

// The box's top edge pokes slightly past the screen's top, and the whole box moves down by 40% of
// the safe margin there.
float AAScreen::NewsShownY() {
  TavSprite* box = mcNewsBox;
  return global::Y(100) - (box ? box->CurrHeight() / 2 : 0) + global::Conv(4) - 0.4f * global::SafeSpaceMarginTop();
}

// Box, text and pictures share one group, so moving the group moves the whole news item. It starts
// out of sight and stays there until ShowNextNewsItem has filled it.
void AAScreen::BuildNews() {
  TavObject* group = NewObject<TavObject>("AAScreen: mcNewsGroup");
  AddChild(group, 6, true);
  // The rotation steps run on the group, not on the screen, so their completion has to be sent
  // here for Command to continue the cycle.
  group->TargetDelegate = this;
  mcNewsGroup = group;

  TavSprite* box = NewObject<TavSprite>("AAScreen: mcNewsBox");
  box->ScaleFactor = global::ResScaleFactor(true, true);
  if (bIsLandscape)
    box->Set("AASS" + global::ResPostfix(true, true), 0, 0, 995, 142);
  else
    box->Set("AASS" + global::ResPostfix(true, true), 0, 150, 768, 184);
  group->AddChild(box, 1, true);
  box->SetWidth(global::Conv(995), true);
  if (box->CurrWidth() > global::GameWidth()) box->SetWidth(global::GameWidth(), true);
  // Sets the height on its own, so that a box narrowed to the screen still has room for the text.
  if (!bIsLandscape) box->SetHeight(global::Conv(160), false);
  box->SetXY(0, 0);
  mcNewsBox = box;

  TavText* text = NewObject<TavText>("AAScreen: lblNews");
  text->Set(this, global::FontMain(), "", "left", "center", 200);
  group->AddChild(text, 2, true);
  text->SetColor(0, 0, 0);
  text->SetMaxCharacters(200);
  text->SetScale(box->CurrWidth() / (bIsLandscape ? 1180.0f : 768.0f) * 0.5f * global::kAAFontSizeAdjust);
  lblNews = text;
  group->SetXY(global::X(50), NewsHiddenY());
}

// Waits 0.8 s below the bottom edge, rises while tilting to -10, then swings through ever smaller
// angles for 3.5 s and ends upright at 0.
void AAScreen::BuildRate() {
  TavSprite* rate = NewObject<TavSprite>("AAScreen: mcButtonRate");
  rate->ScaleFactor = global::ResScaleFactor(true, true);
  rate->Set("AASS" + global::ResPostfix(true, true), 430, 540, 396, 122);
  AddChild(rate, 6, true);
  if (bIsLandscape) {
    rate->SetWidth(global::Conv(396), true);
  } else {
    rate->SetHeight(global::Conv(110), true);
    TavSprite* sign = mcSign;
    const float cap = 0.62f * (sign ? sign->CurrWidth() : global::GameWidth());
    if (rate->CurrWidth() > cap) rate->SetWidth(cap, true);
  }
  const float h = rate->CurrHeight();
  rate->SetXY(global::X(50), kBottomY - h / 2 - global::Conv(5));
  float y = kBottomY + h / 2 - global::Conv(5);
  // BuildSign counts on this same margin when it ends the app rows above the button.
  if (!bIsLandscape) y += global::BottomMargin();
  rate->AddTarget("ButtonRatePause,.8,linear", false);
  rate->AddTarget("ButtonRate,.6,easeout,,," + Num(y) + ",,,-10", false);
  for (int r : {9, -8, 6, -5, 3, -2, 0}) rate->AddTarget("ButtonRateRot,.5,easeinout,,,,,," + std::to_string(r), false);
  mcButtonRate = rate;
}

std::string AAScreen::NewsSection(int pItem) const { return global::GetXMLTag(sAAData, "AANEWS" + std::to_string(pItem)); }

// Moves to the next item and sends the group up out of view; ShowNextNewsItem runs when that
// movement ends. Items count from 1 and the index starts at 0, so three items run 1, 2, 3, 1. The
// first call takes only 0.01 s because the group is already hidden.
void AAScreen::StartNextNewsItem(bool pFirst) {
  TavObject* group = mcNewsGroup;
  if (iNumNews == 0 || !group) return;
  iCurrNewsItem = iCurrNewsItem >= iNumNews ? 1 : iCurrNewsItem + 1;
  group->AddTarget("ShowNextNewsItem," + std::string(pFirst ? "0.01" : "0.5") + ",easeout,,," + Num(NewsHiddenY()),
                   true);
}

// Changes picture, words and link while the group is above the screen, then lowers it.
void AAScreen::ShowNextNewsItem() {
  TavObject* group = mcNewsGroup;
  TavText* text = lblNews;
  TavSprite* box = mcNewsBox;
  if (!group || !text || !box) return;
  bool picture = false;
  for (int n = 1; n <= kMaxNews; ++n)
    if (TavSprite* s = aryImages[20 + n]) {
      s->SetVisible(n == iCurrNewsItem, true);
      picture = picture || n == iCurrNewsItem;
    }
  const std::string news = NewsSection(iCurrNewsItem);
  if (bIsLandscape) text->SetWordWrap(picture ? 54 : 58);
  else text->SetWordWrap(picture ? 35 : 38);
  // Entry 1 of the section holds the words, with "^" standing for a line break, and entry 3 the
  // link.
  std::string words = global::GetFromList(news, 1, "|");
  std::replace(words.begin(), words.end(), '^', '\n');
  text->SetText(words);
  // Text starts further left when there is no picture to clear. In landscape it begins 134 design
  // pixels from the box's left edge beside a picture and 34 without one; in portrait 110 and 24.
  const float d = picture ? global::Conv(bIsLandscape ? 6 : 30) : global::Conv(bIsLandscape ? 106 : 116);
  text->SetXY(global::Conv(140) - box->CurrWidth() / 2 - d, global::Conv(6));
  sURLNews = global::GetFromList(news, 3, "|");
  group->AddTarget("MoveNewsDown,.6,easeout,,," + Num(NewsShownY()), false);
  // The next round is queued only if there is another item to show; a single item stays down.
  if (iNumNews > 1) group->AddTarget("StartNextNewsItem," + Num(kNewsSeconds) + ",linear", false);
}

// A group on its way up is left to finish: iCurrNewsItem already names the next item then, while
// the words and link are still the old ones.
void AAScreen::StopNewsRotation() {
  TavObject* group = mcNewsGroup;
  if (!group) return;
  // A tap that holds the news keeps the item it holds in view.
  if (group->CurrentTargetName == "StartNextNewsItem" || group->CurrentTargetName == "MoveNewsDown" ||
      !group->MovingTarget) {
    group->ClearTarget();
    group->SetXY(global::X(50), NewsShownY());
  }
}

// Returns 1 to 6 for an app, kItemNews, kItemReview, or 0 for nothing. Apps win over the news box,
// which wins over the rate button, and where two app boxes overlap the higher slot wins.
int AAScreen::ItemFromXY(float pX, float pY) {
  int item = 0;
  for (int n = 1; n <= kMaxApps; ++n) {
    TavSprite* s = aryImages[n];
    if (s && global::TapInBox(pX, pY, s->CurrX, s->CurrY, s->CurrWidth() + 2 * TapBuffer,
                              s->CurrHeight() * 0.8f + 2 * TapBuffer))
      item = n;
  }
  if (item) return item;
  TavObject* group = mcNewsGroup;
  TavSprite* box = mcNewsBox;
  if (group && box && iNumNews > 0 &&
      global::TapInBox(pX, pY, group->CurrX, group->CurrY, box->CurrWidth() + 2 * TapBuffer,
                       box->CurrHeight() * 0.9f + 2 * TapBuffer))
    return kItemNews;
  TavSprite* rate = mcButtonRate;
  if (rate && global::TapInBox(pX, pY, rate->CurrX, rate->CurrY, rate->CurrWidth() + 2 * TapBuffer,
                               rate->CurrHeight() * 0.9f + 2 * TapBuffer))
    return kItemReview;
  return 0;
}

// App links are read from the store at each call, while the news and review links are the ones
// this screen took from its data. An empty result means the item can't be opened.
std::string AAScreen::LinkURLFromItem(int pItem) {
  std::string url;
  if (pItem >= 1 && pItem <= kMaxApps) url = AppAutomation::GetKey("AAApp" + std::to_string(pItem) + "-LINKURL");
  else if (pItem == kItemNews) url = sURLNews;
  else if (pItem == kItemReview) url = sURLReview;
  // Only web pages are ever opened, whatever the feed or the store says.
  return platform::Web::IsWebAddress(url) ? url : "";
}

void AAScreen::GotoTappedURL(int pItem) {
  const std::string url = LinkURLFromItem(pItem);
  // The link must still be the one noted when the finger went down. If the news item or the stored
  // link changed during the hold, nothing opens.
  if (url.empty() || url != sURLTapBegin) return;
  if (TavSprite* popup = mcParentPopup) {
    popup->ClearTarget();
    popup->SetVisible(false, true);
  }
  if (!platform::Engine::Get().GetDevice().OpenAddress(url)) platform::Log("AAScreen GotoTappedURL - could not open " + url);
}

// The popup is built on first use and then reused. It fades in for 0.5 s, stays 3 s and fades out
// for 1 s, after which Command hides it on "ParentFadeDown".
void AAScreen::ShowParentPopup(float pX, float pY) {
  TavSprite* popup = mcParentPopup;
  if (!popup) {
    popup = NewObject<TavSprite>("AAScreen: mcParentPopup");
    popup->ScaleFactor = global::ResScaleFactor(true, true);
    popup->Set("AASS" + global::ResPostfix(true, true), 0, 350, 422, 180);
    AddChild(popup, 9, true);
    popup->TargetDelegate = this;
    popup->SetScale(global::ScreenScale());
    mcParentPopup = popup;
  }
  const float halfW = 0.851f * popup->CurrWidth() / 2;
  const float halfH = 0.6657f * popup->CurrHeight() / 2;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
  // not allow. On a screen 400 wide with halfW 250, both limits become 250.
  const float x = std::clamp(pX, kLeftX + halfW, std::max(kLeftX + halfW, kRightX - halfW));
  const float y = std::clamp(pY + global::Conv(82), kBottomY + halfH, std::max(kBottomY + halfH, kTopY - halfH));
  popup->SetXY(x, y);
  popup->SetVisible(true, true);
  popup->SetAlpha(0);
  popup->AddTarget("ParentFadeUp,.5,linear,,,,,,,1", true);
  popup->AddTarget("ParentPause,3,linear", false);
  popup->AddTarget("ParentFadeDown,1,linear,,,,,,,0", false);
}

void AAScreen::GoMainMenu() {
  // Further taps or back keys must not ask for a second screen change.
  if (bExitingScreen) return;
  bExitingScreen = true;
  NewScreen(sMainMenu);
}

// The hold is timed here, so a link opens as soon as 2.8 s have passed, with the finger still
// down.
void AAScreen::Update() {
  GameScreen::Update();
  const float dt = platform::Engine::Get().GetTime().deltaTime;
  if (bTimingTap) {
    fSecondsTapped += dt;
    if (fSecondsTapped >= kTapHoldTime) {
      // Cleared before opening, so that the link opens once and the later release shows no popup.
      bTimingTap = false;
      GotoTappedURL(iItemTappedBegin);
    }
  }
  for (int n = 1; n <= kSlots; ++n) {
    // Only slots that LoadImage has handled at least once are watched; it also resets the timer.
    if (!bSlotWatching[n]) continue;
    fSlotTimers[n] += dt;
    if (fSlotTimers[n] >= kImageCheckSeconds) LoadImage(n);
  }
}

// Type 1 notes the item and starts the hold, 2 only records the item under the finger, 3 ends the
// tap, 0 drops it, and 10 leaves like the back button.
std::string AAScreen::TouchEvent(int pTouchID, int pType, float pX, float pY) {
  GameScreen::TouchEvent(pTouchID, pType, pX, pY);
  if (bExitingScreen) return "";
  if (pType == 10) {
    BackButtonPressed = true;
    GoMainMenu();
    return "";
  }
  if (pType == 1) {
    TavSprite* back = mcButtonMainMenu;
    if (back && global::TapInBox(pX, pY, back->CurrX, back->CurrY, back->CurrWidth() + 2 * TapBuffer,
                                 back->CurrHeight() + 2 * TapBuffer)) {
      PlaySound("ButtonClick");
      GoMainMenu();
      return "";
    }
    iItemTappedBegin = ItemFromXY(pX, pY);
    iItemTappedMove = iItemTappedBegin;
    bTimingTap = false;
    if (iItemTappedBegin == 0) return "";
    PlaySound("ButtonClick");
    // The news has to be held before its link is noted, so that the item in view and the noted
    // link stay together.
    if (iItemTappedBegin == kItemNews) StopNewsRotation();
    sURLTapBegin = LinkURLFromItem(iItemTappedBegin);
    // Items without a link start no hold, and so bring up no popup either.
    if (bParentalGate && !sURLTapBegin.empty()) {
      fSecondsTapped = 0;
      bTimingTap = true;
    }
  } else if (pType == 2) {
    iItemTappedMove = ItemFromXY(pX, pY);
  } else if (pType == 3) {
    iItemTappedEnd = ItemFromXY(pX, pY);
    // Releasing after a press on the news starts a fresh 8 s wait, even if the finger has slid off
    // the box.
    if (iItemTappedBegin == kItemNews && iNumNews > 1)
      if (TavObject* group = mcNewsGroup) group->AddTarget("StartNextNewsItem," + Num(kNewsSeconds) + ",linear", true);
    if (iItemTappedBegin != 0 && iItemTappedEnd == iItemTappedBegin && !LinkURLFromItem(iItemTappedEnd).empty()) {
      // bTimingTap is still set only if the hold was not completed. Released after 1 s, the tap
      // shows the popup; after 3 s, Update has already handled the link and nothing more happens
      // here.
      if (bParentalGate && fSecondsTapped < kTapHoldTime && bTimingTap) {
        bTimingTap = false;
        ShowParentPopup(pX, pY);
      } else if (!bParentalGate) {
        GotoTappedURL(iItemTappedEnd);
      }
    }
    bTimingTap = false;
    iItemTappedBegin = 0;
  } else if (pType == 0) {
    bTimingTap = false;
    iItemTappedBegin = 0;
  }
  return "";
}

std::string AAScreen::Command(const std::string& pCommand, const std::string& pParam1, const std::string& pParam2,
                              const std::string& pParam3, const std::string& pParam4) {
  if (pCommand == "TargetCompleted") {
    // The number follows the ten characters of "LoadImage-", so "LoadImage-21" loads slot 21, the
    // first news picture. Steps not named here, such as "MoveNewsDown", need no follow-up.
    const std::string& step = pParam1;
    if (step == "BuildSign") BuildSign();
    else if (step.rfind("LoadImage-", 0) == 0) LoadImage(global::ParseInt(step.substr(10), 0));
    else if (step == "BuildMainMenu") BuildMainMenu();
    else if (step == "BuildNews") BuildNews();
    else if (step == "BuildRate") BuildRate();
    else if (step == "ShowFirstNewsItem") StartNextNewsItem(true);
    else if (step == "StartNextNewsItem") StartNextNewsItem(false);
    else if (step == "ShowNextNewsItem") ShowNextNewsItem();
    else if (step == "ParentFadeDown") {
      if (TavSprite* popup = mcParentPopup) popup->SetVisible(false, true);
    }
    return "";
  }
  if (pCommand == "ButtonClick") {
    if (pParam1 == sMainMenu) GoMainMenu();
    return "";
  }
  // Sound requests go up to the parent, and its answer is handed back.
  if (pCommand == "sound") return Parent ? Parent->Command(pCommand, pParam1, pParam2, pParam3, pParam4) : "";
  return "";
}

void AAScreen::Destroy() {
  GameScreen::Destroy();
  // The screen may be left while opening steps are still queued on it, so its own queue is emptied
  // too.
  ClearTarget();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// My States: the zoomed panel of the small north-eastern states, opened by a tap on that corner
// of the map.
#include "study/MyStates.h"

#include <algorithm>
#include <cmath>

#include "framework/SuperGlobal.h"
#include "physics/State.h"
#include "physics/TavPhysics.h"
#include "shell/Main.h"
#include "shell/TalkingState.h"
#include "study/MyStatesLayout.h"

using namespace mystates;

// Opens and closes an enlarged view of the states in kNewEnglandStates by moving the map's own
// state objects over a panel, not copies of them. Opening stores each state's place, angle and
// scale in its Save fields and the current speech in SaveCurrentSpeech, and closing puts them back
// from there. An opening therefore has to come before a closing, and a second opening in between
// would store the enlarged places as the home ones.
bool MyStates::IsNewEngland(int pStateID) const {
  return std::find(kNewEnglandStates.begin(), kNewEnglandStates.end(), pStateID) != kNewEnglandStates.end();
}

void MyStates::ShowNewEngland() {
  if (TavText* t = lblMultiplier) t->SetVisible(false, true);
  PlaySound("SoftClick", ".8");
  const float s = global::ScreenScale();
  if (!mcNewEngland) {
    TalkingState* talk = mcTalkingState;
    const float talkTop = talk ? talk->CurrY + talk->CurrHeight() / 2 : fTalkingStateY;
    NewEngX = global::X(50);
    NewEngY = (talkTop + global::Y(100) - 48 * s) / 2;
    TavSprite* panel = NewObject<TavSprite>("MyStates: NewEngland");
    panel->Set("NewEnglandBackground" + global::ResPostfix(false, true));
    AddChild(panel, 102, true);
    panel->ScaleFactor = global::ResScaleFactor(false, true);
    panel->SetScale(1);
    panel->SetWidth(global::GameWidth(), true);
    panel->SetXY(NewEngX, NewEngY);
    mcNewEngland = panel;
  }
  mcNewEngland->SetVisible(true, true);
  mcNewEngland->SetAlpha(1);
  bShowingNewEngland = true;

  const float k = MapScale();
  int i = 0;
  for (int id : kNewEnglandStates) {
    ::State* st = aryStates[static_cast<std::size_t>(id)];
    if (!st) continue;
    st->SaveX = st->CurrX;
    st->SaveY = st->CurrY;
    st->SaveRot = st->CurrRot;
    st->SaveScale = st->CurrScaleX;
    // The enlarged offset is pulled back under the panel's centre. With k = 1, a state 300 to the
    // right of iMapX lands at 300 * 2.83 * 1.01 - 847, about 10 to the right of NewEngX.
    const float x = NewEngX + (st->CurrX - iMapX) * kPanelZoom * kPanelZoomX - kPanelShiftX * k;
    const float y = NewEngY + (st->CurrY - iMapY) * kPanelZoom - kPanelShiftY * k;
    // Depths from 104 up keep the states in front of the panel at 102.
    st->SetZ(static_cast<float>(104 + i), true);
    st->SetScale(st->SaveScale * kPanelZoom);
    st->SetXYRot(x, y, 0);
    st->Blink();
    ++i;
  }
  if (TalkingState* talk = mcTalkingState) {
    SaveCurrentSpeech = talk->CurrentSpeech();
    talk->ClearSpeech();
    talk->AddSpeech(SuperGlobal::UserAction() + " a state to learn more about it.");
  }
}

void MyStates::HideNewEngland(bool pSound) {
  if (pSound) PlaySound("SoftClick", ".8");
  if (TavText* t = lblMultiplier) t->SetVisible(true, true);
  if (TavSprite* panel = mcNewEngland) panel->SetVisible(false, true);
  bShowingNewEngland = false;
  for (int id : kNewEnglandStates) {
    ::State* st = aryStates[static_cast<std::size_t>(id)];
    if (!st) continue;
    // The depth is not saved but worked out again from the ID, as FlyEnded does.
    st->SetZ(static_cast<float>(id + 20), true);
    st->SetScale(st->SaveScale);
    st->SetXYRot(st->SaveX, st->SaveY, st->SaveRot);
    st->Blink();
  }
  if (TalkingState* talk = mcTalkingState) {
    talk->ClearSpeech();
    for (int i = 1; i <= global::ListSize(SaveCurrentSpeech, "|"); ++i)
      talk->AddSpeech(global::GetFromList(SaveCurrentSpeech, i, "|"));
  }
}

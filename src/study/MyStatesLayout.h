// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private to My States' sources: the measures of the map, the banner and the north-east panel.
#include <string>

#include "framework/global.h"
#include "platform/Engine.h"

namespace mystates {
inline std::string Num(float v) { return global::FloatToString(v); }
inline float Dt() { return platform::Engine::Get().GetTime().deltaTime; }

inline constexpr float kMapSectionWidth = 768, kMapSectionHeight = 538;
inline constexpr float kBannerSectionWidth = 511, kBannerSectionHeight = 412;
inline constexpr float kFadeSeconds = 0.5f;
inline constexpr float kNavButtonHeightShare = 0.055f;
inline constexpr float kFlashcardButtonHeightShare = 0.06f;
// A state's size on the map: this factor times the map's scale, over the state's own size
// factor. The insets draw Alaska smaller and Hawaii larger than the mainland.
inline constexpr float kMapSizeFactor = 2.02f;
inline int SizeFactor(int pStateID) { return pStateID == 11 ? 220 : pStateID == 2 ? 73 : 155; }
// The north-east corner of the map, as shares of the map's size from its centre, where a tap
// opens the zoomed panel; Ohio and the Virginias reach into it but are not in the panel.
inline constexpr float kNorthEastX = 0.26f, kNorthEastY = 0.037f;
// How the panel enlarges the north-east: the map's offsets times this, moved by these map pixels.
inline constexpr float kPanelZoom = 2.83f, kPanelZoomX = 1.01f, kPanelShiftX = 847, kPanelShiftY = 349;
inline constexpr float kMinTapSize = 32;
// The talking state keeps this gap (in design pixels) above the bonus buttons and may reach this
// share of the map's height into the map's empty bottom edge.
inline constexpr float kTalkGapAboveButtons = 6;
inline constexpr float kTalkIntoMapShare = 0.07f;
// The bonus-game buttons keep this gap (design pixels) beside each other and the edges; a row of
// four that would shrink below this share of its size goes two by two instead (slim phones).
inline constexpr float kBonusButtonGap = 8;
inline constexpr float kBonusGridBelow = 0.8f;
inline constexpr float kBonusGridGain = 1.2f;  // the grid only when its buttons are this much larger

inline bool IsOhioOrVirginias(int pStateID) { return pStateID == 35 || pStateID == 46 || pStateID == 48; }

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace mystates

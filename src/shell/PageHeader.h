// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title banner at the top of a screen: the generic banner with its title written on it,
// or one of the bonus games' own header pictures.
#include <string>

#include "framework/TavSprite.h"
#include "framework/TavText.h"

class PageHeader : public TavObject {
 public:
  Ref<TavSprite> mcPageHeader;
  Ref<TavText> lblHeader;
  // The longest title: a 14-letter player name with "'s States", with room to spare.
  static constexpr int kMaxTitleCharacters = 40;
  // The share of the banner's width between its ribbon ends that a title may fill.
  static constexpr float kTitleRoom = 0.58f;

  using TavObject::Set;
  void Set(const std::string& pPageTitle, bool bShort);
  float FullWidth() override;
  float FullHeight() override;
  float CurrWidth() override;
  float CurrHeight() override;
  const char* ClassName() const override { return "PageHeader"; }
};

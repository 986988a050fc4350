// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BackgroundImage.h"

#include "framework/global.h"
#include "platform/Engine.h"
#include "shell/GameScreen.h"
#include "shell/Main.h"

// Chooses a background picture and caption for a kind of screen and builds them as child objects.
// Set picks the names and then sends the build steps through Command, at once or by way of short
// timed targets whose completion arrives there. BuildBackground fits the picture to the screen and
// asks for it to be continued in the letterbox bars; Update repeats that request until a
// GameScreen is found among the parents. The file name, scale factor and image size must therefore
// be settled in Set before either build step runs.
void BackgroundImage::NumberedPicture(int pNumber, std::string& pImage, std::string& pCaption) {
  switch (pNumber) {
    case 2: pImage = "BackgroundAntelopeCanyon"; pCaption = "Antelope Canyon - near Page, Arizona"; break;
    case 3: pImage = "BackgroundManhattanBridge"; pCaption = "Manhattan Bridge - New York City, New York"; break;
    case 4: pImage = "BackgroundGatewayArch"; pCaption = "Gateway Arch - St. Louis, Missouri"; break;
    case 5: pImage = "BackgroundCapitol"; pCaption = "United States Capitol - Washington, DC"; break;
    case 6: pImage = "BackgroundYosemite"; pCaption = "Yosemite National Park - California"; break;
    case 7: pImage = "BackgroundGoldenGate"; pCaption = "Golden Gate Bridge - San Francisco, California"; break;
    case 8: pImage = "BackgroundButte"; pCaption = "Monument Valley - on the border of Arizona and Utah"; break;
    case 9: pImage = "BackgroundBlueRidge"; pCaption = "Blue Ridge Mountains - Blowing Rock, NC"; break;
    case 10: pImage = "BackgroundMtMcKinley"; pCaption = "Denali - Denali National Park, Alaska"; break;
    case 11: pImage = "BackgroundAlamo"; pCaption = "The Alamo - San Antonio, Texas"; break;
    default: pImage = "BackgroundMountRushmore"; pCaption = "Mount Rushmore - near Keystone, South Dakota"; break;
  }
}

void BackgroundImage::Set(const std::string& pBackgroundType, bool pCaption, bool pInstant) {
  // The completion of the timed targets has to come back to this object's Command, which runs the
  // build steps.
  TargetDelegate = this;
  std::string image, caption;
  bool lowResAllowed = true;
  const std::string& t = pBackgroundType;
  if (t == "Stack Game") {
    // Draws from 1 to 9 only, so pictures 10 and 11 do not turn up here; the list for "My States"
    // does include 10.
    NumberedPicture(static_cast<int>(global::RandomNumber(1, 9, true)), image, caption);
  } else if (t == "My States") {
    NumberedPicture(global::ParseInt(global::GetRandomFromList("1|2|3|4|5|8|10", "|"), 1), image, caption);
  } else if (t == "Main Menu" || t == "Profile Choose" || t == "Create Player") {
    // The types with a fixed picture leave the caption empty, so they show none even when pCaption
    // is true.
    image = "BackgroundMountRushmore";
  } else if (t == "Learn") {
    image = "BackgroundButte";
  } else if (t == "Map It" || t == "Pile Up" || t == "Choose Questions") {
    image = "BackgroundAntelopeCanyon";
  } else if (t == "Capital Drop") {
    image = "BackgroundGatewayArch";
  } else if (t == "Flashcards") {
    image = "BackgroundManhattanBridge";
  } else if (t == "Quen Splash") {
    image = "QuenSplash";
    // Makes BuildBackground squeeze this picture to the game's width instead of letting its sides
    // run over.
    bAllowHorizontalExcess = false;
  } else if (t == "Wood" || t == "Puzzler") {
    image = "BackgroundWood";
    // This picture has its own section size, and the flag below keeps "LowRes" from being added to
    // its name.
    fImageWidth = 384;
    fImageHeight = 512;
    lowResAllowed = false;
  }
  sCaption = caption;
  // A type that matches no branch builds nothing.
  if (image.empty()) return;

  fScaleFactorBackground = 1;
  sFullFilename = image;
  const platform::Device& device = platform::Engine::Get().GetDevice();
  // The smaller variant is taken on a single processor, or when the screen is lower than three
  // quarters of the picture's height: a height of 1024 would switch below 768.
  if (lowResAllowed && (device.ProcessorCount() == 1 || 0.75f * fImageHeight > global::ScreenHeight())) {
    sFullFilename = image + "LowRes";
    fScaleFactorBackground = 2;
  }
  if (pInstant) {
    // Sends the same message a finished target would, so both routes run the same build code.
    Command("TargetCompleted", "BuildBackground", "", "", "");
  } else {
    // Decoded on a worker meanwhile, not on the frame that builds it.
    platform::Engine::Get().GetResources().Prefetch({sFullFilename});
    AddTarget("BuildBackground,.02,linear", false);
  }
  if (pCaption && !sCaption.empty()) {
    if (pInstant)
      Command("TargetCompleted", "BuildCaption", "", "", "");
    else
      AddTarget("BuildCaption,.02,linear", false);
  }
}

void BackgroundImage::BuildBackground() {
  TavSprite* s = NewObject<TavSprite>("BackgroundImage: " + sFullFilename);
  // The section is given in pixels of the normal picture; the sprite scales it for variants.
  s->Set(sFullFilename, 0, 0, fImageWidth, fImageHeight);
  AddChild(s, 0, true);
  // The object may already be partly faded when a delayed build runs, so the new child takes over
  // its present alpha.
  s->SetAlpha(CurrAlpha);
  s->SetXY(global::X(50), global::Y(50));
  s->ScaleFactor = fScaleFactorBackground;
  // The height decides the scale, so the picture fills the screen from top to bottom whatever its
  // width.
  s->SetScale(global::ScreenHeight() / fImageHeight);
  // Only the horizontal scale is reduced, so the height stays filled and the picture gets
  // narrower. The test on FullWidth prevents a division by zero.
  if (!bAllowHorizontalExcess && s->CurrWidth() > global::GameWidth() && s->FullWidth() > 0)
    s->SetScaleX(global::GameWidth() / s->FullWidth());
  mcBackground = s;
  // The flag marks the request as open. If no GameScreen is above this object yet, it stays set
  // and Update tries again.
  bShowInBars = true;
  ShowInBars();
}

void BackgroundImage::ShowInBars() {
  // The letterbox bars continue the picture of the screen this background belongs to (an
  // instant background is built before it has a parent: then it is told at its first update).
  if (!bShowInBars) return;
  for (TavObject* o = Parent; o; o = o->Parent) {
    if (auto* screen = dynamic_cast<GameScreen*>(o)) {
      // Cleared as soon as the screen is found, so the bars are told once per build and not on
      // each update.
      bShowInBars = false;
      if (Main* driver = Main::Instance()) driver->ShowPictureInBars(screen, sFullFilename);
      return;
    }
  }
}

void BackgroundImage::Update() {
  TavObject::Update();
  ShowInBars();
}

void BackgroundImage::BuildCaption() {
  TavText* text = NewObject<TavText>("BackgroundImage Caption");
  text->DropShadow(true);
  text->Set(this, "Arial", sCaption, "center", "top", 1000);
  AddChild(text, 1, true);
  text->SetAlpha(CurrAlpha);
  text->SetXY(global::X(50), global::Y(100) - 0.8f * global::SafeSpaceMarginTop());
  text->SetColor(1, 1, 1);
  // The caption grows with the game's width: 768 gives a scale of 0.34, and 1536 gives 0.68.
  text->SetScale(global::GameWidth() / 768.0f * 0.34f);
  text->SetMaxCharacters(100);
  lblCaption = text;
}

std::string BackgroundImage::Command(const std::string& pCommand, const std::string& pParam1,
                                     const std::string& pParam2, const std::string& pParam3,
                                     const std::string& pParam4) {
  // Other commands are ignored; the target's name in pParam1 selects the build step.
  if (pCommand != "TargetCompleted") return "";
  if (pParam1 == "BuildBackground") BuildBackground();
  else if (pParam1 == "BuildCaption") BuildCaption();
  return "";
}

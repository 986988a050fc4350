// The common widgets in the running game, headless on a fixed 60 fps clock, with touches
// played through the mouse at real positions: touch boxes and their margins, sliding off a
// button, disabled and hidden buttons, the popup's button row on several screens, its
// fade-up and close, page headers and their width limit, the background rules, the logo,
// and a gallery of every widget saved as screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/TavSprite.h"
#include "framework/TavText.h"
#include "framework/global.h"
#include "platform/SceneObject.h"
#include "platform/TextMesh.h"
#include "shell/BackgroundImage.h"
#include "shell/Button.h"
#include "shell/Logo.h"
#include "shell/Main.h"
#include "shell/PageHeader.h"
#include "shell/Popup.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"

namespace {

// A screen that hands touches to the widgets put on it and remembers every command that
// reaches it ("Command:param1", or "Command:param1:param2" when there is a second one).
class WidgetBench : public GameScreen {
 public:
  std::vector<std::string> heard;
  std::vector<Ref<TavObject>> touchables;

  void Set(TavObject* pParent, const std::string&, const std::string&, TavPhysics*) override { Parent = pParent; }
  std::string TouchEvent(int id, int type, float x, float y) override {
    for (Ref<TavObject>& t : touchables)
      if (TavObject* o = t) o->TouchEvent(id, type, x, y);
    return "";
  }
  std::string Command(const std::string& c, const std::string& p1, const std::string& p2, const std::string& p3,
                      const std::string& p4) override {
    heard.push_back(c + ":" + p1 + (p2.empty() ? "" : ":" + p2));
    if (c == "TargetCompleted") return "";
    return TavObject::Command(c, p1, p2, p3, p4);
  }
  // The commands heard, with runs of the same one written once as "name xN".
  std::vector<std::string> Runs() const {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < heard.size()) {
      std::size_t j = i;
      while (j < heard.size() && heard[j] == heard[i]) ++j;
      out.push_back(j - i == 1 ? heard[i] : heard[i] + " x" + std::to_string(j - i));
      i = j;
    }
    return out;
  }
  const char* ClassName() const override { return "WidgetBench"; }
};

void RegisterBench() {
  Main::RegisterScreen({"Widget Bench", "Main: Widget Bench", Main::Music::Unchanged,
                        [](const std::string& objectName) -> GameScreen* {
                          return NewObject<WidgetBench>(objectName);
                        }});
}

// The real game on a screen of the given size, switched to the bench screen with its
// cross-fade finished.
class BenchGame {
 public:
  explicit BenchGame(int w = 768, int h = 1024, int processors = 4) : game(Options(w, h)) {
    game.Engine().GetDevice().SetProcessorCount(processors);
    game.Step();
    game.Driver()->Command("NewScreen", "Widget Bench", "next", "", "");
    game.StepUntil([&] { return !game.Driver()->Transitioning; }, 120);
    bench = dynamic_cast<WidgetBench*>(game.Driver()->CurrentScreen.Get());
  }
  static HarnessOptions Options(int w, int h) {
    RegisterBench();
    HarnessOptions o;
    o.width = w;
    o.height = h;
    return o;
  }
  // Plays a touch script from the next frame on and runs until it has been played.
  void Play(const std::string& script, int extraFrames = 2) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(TouchScript::Parse(script, touches, error)) << error;
    long long last = 0;
    const long long now = game.Engine().GetTime().frameCount;
    for (ScriptedTouch& t : touches) {
      t.frame += now;
      last = std::max(last, t.frame);
    }
    TouchScript::Install(touches);
    game.Step(static_cast<int>(last - now) + extraFrames);
  }
  Button* AddButton(const std::string& caption, int type, float x, float y) {
    Button* b = NewObject<Button>("Bench: Button " + caption);
    b->Set(bench, caption, type);
    bench->AddChild(b, 10, true);
    b->SetXY(x, y);
    bench->touchables.emplace_back(b);
    game.Step();
    return b;
  }

  GameHarness game;
  WidgetBench* bench = nullptr;
};

[[maybe_unused]] std::string Touch(const char* kind, float x, float y, int frame) {
  return std::to_string(frame) + " " + kind + " " + global::FloatToString(x) + " " + global::FloatToString(y) + "\n";
}

// ---------------------------------------------------------------- geometry helpers

struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  float CentreX() const { return (left + right) * 0.5f; }
  float CentreY() const { return (bottom + top) * 0.5f; }
};

// Where a text's main mesh lays its block out, in screen pixels.
Box TextBox(TavText* t) {
  const platform::Rect b = t->lblText->Bounds();
  const platform::SceneObject* so = t->TextObject();
  const platform::Vec3 s = so->LossyScale(), p = so->WorldPosition();
  const float ptu = global::PixelsToUnits();
  return {(p.x + b.x * s.x) * ptu, (p.y + b.y * s.y) * ptu, (p.x + (b.x + b.w) * s.x) * ptu,
          (p.y + (b.y + b.h) * s.y) * ptu};
}

// Where a sprite's picture lies, in screen pixels (centred pivot, no rotation).
Box SpriteBox(TavSprite* s, float parentScaleX = 1, float parentScaleY = 1) {
  const float w = s->CurrWidth() * parentScaleX, h = s->CurrHeight() * parentScaleY;
  const platform::Vec3 p = s->GameObject()->WorldPosition();
  const float ptu = global::PixelsToUnits();
  return {p.x * ptu - w / 2, p.y * ptu - h / 2, p.x * ptu + w / 2, p.y * ptu + h / 2};
}

}  // namespace

// ---------------------------------------------------------------- gallery

namespace {

struct GalleryButton {
  int type;
  const char* caption;
  bool profile;
};

// One button of every type with a caption the game gives that type.
const GalleryButton kGalleryButtons[] = {
    {1, "Alexandra", true},         {2, "Don't Show Again", false}, {3, "GUEST", true},
    {4, "Guest Row", false},        {5, "Play Game", false},        {6, "Select Player", false},
    {7, "Cancel", false},           {8, "Easy", false},             {9, "Drop It!", false},
    {10, "Warning", false},         {11, "Play Again", false},      {12, "Twelve", false},
    {13, "Thirteen", false},        {14, "Fourteen", false},        {15, "Fifteen", false},
    {16, "INFO", false},            {17, "EXIT", false},            {18, "Prev", false},
    {19, "Next", false},            {20, "Select Questions", false}, {21, "State Capitals", false},
    {22, "Tap North Carolina", false},
};

class Gallery {
 public:
  explicit Gallery(BenchGame& g) : g_(g), bench_(g.bench) {}

  // A small yellow label naming what is below it.
  void Label(const std::string& text, float x, float y) {
    TavText* t = NewObject<TavText>("Gallery: Label " + text);
    t->DropShadow(true);
    t->Set(bench_, "Arial", text, "left", "bottom", 100);
    bench_->AddChild(t, 30, true);
    t->SetScale(0.26f * global::ScreenScale());
    t->SetColor(1, 0.9f, 0.2f);
    t->SetXY(x, y);
  }

  // The buttons of types first..last, flowed in rows from the top down at the screen's scale
  // (as the screens size them), over a background; a disabled one closes the second page.
  void Buttons(int first, int last, const std::string& background) {
    Background(background);
    const float k = global::ScreenScale(), gw = global::GameWidth();
    const float margin = 14 * k, gapX = 14 * k, gapY = 34 * k;
    float x = margin, rowTop = global::Y(100) - 40 * k, rowHeight = 0;
    auto place = [&](Button* b, const std::string& label) {
      bench_->AddChild(b, 10, true);
      b->SetScale(k);
      // The screens size the wide plates to at most 0.9 of the game width.
      if (b->CurrWidth() > 0.9f * gw) b->SetWidth(0.9f * gw, true);
      const float w = std::max(b->CurrWidth(), 150 * k), h = b->CurrHeight();
      if (x + w > gw - margin) {
        x = margin;
        rowTop -= rowHeight + gapY;
        rowHeight = 0;
      }
      b->SetXY(x + b->CurrWidth() * 0.5f, rowTop - h * 0.5f);
      Label(label, x, rowTop + 4 * k);
      x += w + gapX;
      rowHeight = std::max(rowHeight, h);
      buttons.push_back(b);
    };
    for (const GalleryButton& gb : kGalleryButtons) {
      if (gb.type < first || gb.type > last) continue;
      Button* b = NewObject<Button>("Gallery: Button " + std::to_string(gb.type));
      if (gb.profile) b->IsProfile();
      b->Set(bench_, gb.caption, gb.type);
      place(b, "type " + std::to_string(gb.type) + (b->mcButton ? "" : ": no picture"));
    }
    if (last == 22) {
      Button* off = NewObject<Button>("Gallery: Button disabled");
      off->Set(bench_, "Disabled", 5);
      off->Disable();
      place(off, "type 5 disabled");
      off->SetAlpha(off->CurrAlpha);
    }
    g_.game.Step(2);
  }

  // Every page header stacked down the screen, and the logo under them, on wood.
  void Headers() {
    Background("Wood");
    struct H {
      const char* title;
      bool isShort;
    };
    const H headers[] = {{"Choose Your Profile", false}, {"Flash Cards", true}, {"Jonathan's States", true},
                         {"Map It", false},              {"Pile Up", false},   {"Puzzler", false},
                         {"Capital Drop", false}};
    const float k = global::ScreenScale();
    float drop = 0;
    for (const H& h : headers) {
      PageHeader* p = NewObject<PageHeader>(std::string("Gallery: Header ") + h.title);
      p->Set(h.title, h.isShort);
      bench_->AddChild(p, 10, true);
      p->SetXY(0, -drop);
      drop += p->CurrHeight() + 14 * k;
      headersMade.push_back(p);
    }
    Logo* logo = NewObject<Logo>("Gallery: Logo");
    logo->Set(bench_, 0.2f);
    bench_->AddChild(logo, 10, true);
    logo->SetXY(global::X(50), global::Y(100) - drop - logo->CurrHeight() * 0.5f - 6 * k);
    g_.game.Step(2);
  }

  // A popup "Easy|Med|Hard" over a captioned background.
  Popup* PopupPage() {
    Background("My States");
    Popup* popup = NewObject<Popup>("Gallery: Popup");
    popup->Set(bench_, "Easy|Med|Hard", true);
    bench_->AddChild(popup, 50, true);
    popup->SetXY(global::X(50), global::Y(50));
    popup->Delegate = bench_;
    g_.game.StepUntil([&] { return std::find(bench_->heard.begin(), bench_->heard.end(), "Popup-Fadeup:") != bench_->heard.end(); }, 120);
    g_.game.Step();
    return popup;
  }

  // The splash picture, squeezed across on screens narrower than 3:4.
  void Splash() {
    Background("Quen Splash");
    g_.game.Step(2);
  }

  void Clear() {
    bench_->RemoveAllChildren(true);
    buttons.clear();
    headersMade.clear();
    backgrounds.clear();
    g_.game.Step(2);
  }

  std::vector<Button*> buttons;
  std::vector<PageHeader*> headersMade;
  std::vector<BackgroundImage*> backgrounds;

 private:
  void Background(const std::string& type) {
    BackgroundImage* bg = NewObject<BackgroundImage>("Gallery: Background");
    bg->Set(type, true, true);
    bench_->AddChild(bg, 0, true);
    backgrounds.push_back(bg);
  }
  BenchGame& g_;
  WidgetBench* bench_;
};

std::filesystem::path GalleryFolder() {
  std::filesystem::path p = std::filesystem::path(FIFTYUP_TEST_TOOL_DIR) / "widget-gallery";
  std::filesystem::create_directories(p);
  return p;
}

class WidgetGallery : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WidgetGallery, EveryWidgetOnScreenWithCaptionsInsideTheirPlates) {
  const auto [w, h] = GetParam();
  BenchGame g(w, h);
  ASSERT_NE(g.bench, nullptr);
  Gallery gallery(g);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  const std::filesystem::path folder = GalleryFolder();

  const float gw = global::GameWidth();
  for (int page = 0; page < 2; ++page) {
    gallery.Buttons(page == 0 ? 1 : 10, page == 0 ? 9 : 22, page == 0 ? "Stack Game" : "Learn");
    EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("buttons" + std::to_string(page + 1) + "-" + size + ".png")).string()));
    for (Button* b : gallery.buttons) {
      TavSprite* plate = b->mcButton;
      TavText* caption = b->lblText;
      const std::string what = b->name;
      if (!plate) {
        EXPECT_EQ(caption, nullptr) << what;
        continue;
      }
      const Box box = SpriteBox(plate, b->CurrScaleX, b->CurrScaleY);
      EXPECT_GE(box.left, -0.5f) << what;
      EXPECT_LE(box.right, gw + 0.5f) << what;
      if (!caption) continue;
      // The caption lies inside its plate, centred on it (profile rows: starting a quarter of
      // the plate in from its centre, to leave room for the player's state on the left).
      const Box text = TextBox(caption);
      EXPECT_GT(text.left, box.left) << what;
      EXPECT_LT(text.right, box.right) << what;
      EXPECT_GT(text.bottom, box.bottom) << what;
      EXPECT_LT(text.top, box.top) << what;
      EXPECT_NEAR(text.CentreY(), box.CentreY(), 1) << what;
      if (b->name.find("Alexandra") != std::string::npos || b->name.find("GUEST") != std::string::npos)
        EXPECT_NEAR(text.left, box.CentreX() - box.Width() / 4, 1) << what;
      else
        EXPECT_NEAR(text.CentreX(), box.CentreX(), 1) << what;
    }
    gallery.Clear();
  }

  gallery.Headers();
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("headers-" + size + ".png")).string()));
  for (PageHeader* p : gallery.headersMade) {
    const Box banner = SpriteBox(p->mcPageHeader);
    EXPECT_GE(banner.left, -0.5f) << p->GameObject()->Name();
    EXPECT_LE(banner.right, gw + 0.5f) << p->GameObject()->Name();
    if (TavText* title = p->lblHeader) {
      const Box text = TextBox(title);
      EXPECT_GT(text.left, banner.left + 0.1f * banner.Width()) << p->GameObject()->Name();
      EXPECT_LT(text.right, banner.right - 0.1f * banner.Width()) << p->GameObject()->Name();
      EXPECT_NEAR(text.CentreX(), banner.CentreX(), 1) << p->GameObject()->Name();
      EXPECT_NEAR(text.CentreY(), banner.CentreY(), 1) << p->GameObject()->Name();
    }
  }
  gallery.Clear();
  Popup* popup = gallery.PopupPage();
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("popup-" + size + ".png")).string()));
  ASSERT_EQ(popup->NumButtons, 3);
  for (int i = 0; i < popup->NumButtons; ++i) {
    Button* b = popup->aryButtons[static_cast<std::size_t>(i)];
    const Box box = SpriteBox(b->mcButton, b->CurrScaleX, b->CurrScaleY);
    EXPECT_GE(box.left, -0.5f) << i;
    EXPECT_LE(box.right, gw + 0.5f) << i;
    const Box text = TextBox(b->lblText);
    EXPECT_GT(text.left, box.left) << i;
    EXPECT_LT(text.right, box.right) << i;
    EXPECT_NEAR(text.CentreX(), box.CentreX(), 1) << i;
  }
  ASSERT_FALSE(gallery.backgrounds.empty());
  TavText* caption = gallery.backgrounds.front()->lblCaption;
  ASSERT_NE(caption, nullptr);
  const Box captionBox = TextBox(caption);
  EXPECT_GT(captionBox.left, 0);
  EXPECT_LT(captionBox.right, gw);
  EXPECT_NEAR(captionBox.top, static_cast<float>(h), 1);
  gallery.Clear();
  gallery.Splash();
  EXPECT_TRUE(g.game.Engine().SaveScreenshot((folder / ("splash-" + size + ".png")).string()));
  const Box splash = SpriteBox(gallery.backgrounds.front()->mcBackground);
  EXPECT_NEAR(splash.left, 0, 0.5f);
  EXPECT_NEAR(splash.right, gw, 0.5f);
  EXPECT_NEAR(splash.Height(), static_cast<float>(h), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetGallery,
                         ::testing::Values(std::pair{768, 1024}, std::pair{1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace

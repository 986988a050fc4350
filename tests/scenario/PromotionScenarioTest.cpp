// SPDX-License-Identifier: GPL-3.0-or-later
// The promotion end to end, headless, against the real feed server on a free loopback port:
// the first start of a day fetches, stores the answer and every picture with its keys and
// shows the main-menu button; a second start that day sends nothing; a picture queued twice
// comes once; a lost picture file is forgotten and fetched again; the promotion screen shows
// the apps, rotates its news every 8 s, opens a link only after a 2.8 s hold and answers a
// shorter tap with the grown-ups popup; with the switch off or no feed configured nothing is
// sent; broken and hostile answers are refused and nothing is written outside the data folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "framework/global.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "promotion/AAButton.h"
#include "promotion/AAScreen.h"
#include "promotion/AppAutomation.h"
#include "promotion/PromotionContract.h"
#include "shell/Main.h"
#include "shell/MainMenu.h"
#include "shell/TouchScript.h"
#include "support/GameHarness.h"
#include "support/PromotionServers.h"

namespace {

// The key each picture is stored under: one button, six apps and two news pictures, which is why a
// full first start makes 9 image requests. The third news item has no picture and so no entry
// here.
const char* const kImageKeys[] = {"AAButton", "AAApp1", "AAApp2", "AAApp3", "AAApp4", "AAApp5", "AAApp6",
                                  "AANews1", "AANews2"};
// A set clock keeps "today" independent of the machine's date. Starts that share this value fall
// on the same day, and the stored stamps can be compared as exact text: 12/25/2026 10:30:00.
constexpr platform::LocalDateTime kChristmas{2026, 12, 25, 10, 30, 0, 0};

// A player's data folder that outlives one start of the game.
struct DataFolder {
  std::filesystem::path path;
  DataFolder() {
    std::random_device rd;
    // Two random numbers in the name keep folders of tests running side by side apart.
    path = std::filesystem::temp_directory_path() / ("fiftyup-promo-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~DataFolder() {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do; a folder that can't be removed is simply left behind.
    std::filesystem::remove_all(path, ec);
  }
};

// Sets the feed's address for the game and forgets it afterwards.
struct UseFeed {
  // Make this before the GameHarness, because the loader is created and starts within the first
  // frames. Declared after the server, it is also destroyed first, so the address is gone before
  // the server stops.
  explicit UseFeed(const std::string& address) { AppAutomation::ServiceAddress() = address; }
  ~UseFeed() { AppAutomation::ServiceAddress() = ""; }
};

// Passing the same DataFolder to two harnesses one after the other plays two starts by the same
// player. The default size is the 768x1024 portrait screen.
HarnessOptions Start(const DataFolder& data, const std::string& screen = "", int w = 768, int h = 1024) {
  HarnessOptions o;
  o.dataDirectory = data.path;
  o.startScreen = screen;
  o.width = w;
  o.height = h;
  return o;
}

// Steps until the loader has nothing running or queued.
bool LoaderSettles(GameHarness& game) {
  game.Step(3);  // the driver makes the loader in its first frame, which starts in the next
  // Settled means that all of these hold in the same frame: the loader exists, neither the data
  // nor a picture is loading, and the queue is empty. A picture still waiting in the queue counts
  // as work even while no transfer runs. The result must be asserted by the caller, since running
  // out of time gives false.
  return StepUntilNetwork(game, [&] {
    AppAutomation* aa = AppAutomation::Find();
    return aa && !aa->bLoadingDataInProcess && !aa->bLoadingImageInProcess && aa->sLoadImageQueue.empty();
  });
}

std::string Key(const std::string& k) { return AppAutomation::GetKey(k); }

// A touch down at frame now, held for `frames`, released where it began.
void Touch(GameHarness& game, float x, float y, int frames) {
  std::vector<ScriptedTouch> script;
  std::string error;
  // Script lines carry absolute frame numbers, so they are built from the current frame. With now
  // = 500 and frames = 60 the script reads "500 down x y" and "560 up x y".
  const long long now = game.Engine().GetTime().frameCount;
  const std::string xy = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  // A failed ASSERT leaves just this helper; the calling test carries on without a touch having
  // been played.
  ASSERT_TRUE(TouchScript::Parse(std::to_string(now) + " down" + xy + std::to_string(now + frames) + " up" + xy, script,
                                 error))
      << error;
  TouchScript::Install(script);
  // The two extra frames take the game past the release at now + frames, so its effect can be
  // checked as soon as this returns.
  game.Step(frames + 2);
}

// The first start of the day, run to the end of its downloads.
void FirstStart(const DataFolder& data) {
  // The harness is local so that this start of the game is over when the function returns;
  // whatever the next harness finds must come from the data folder.
  GameHarness game(Start(data));
  // The clock has to be set before the first step, as the loader stamps what it stores with this
  // time.
  game.Engine().GetDevice().FixTime(kChristmas);
  ASSERT_TRUE(LoaderSettles(game));
}

TEST(PromotionScenario, TheFirstStartFetchesAndStoresEverythingAndTheSecondSendsNothing) {
  // Server, address and folder are declared outside the blocks below, so they outlive each game
  // and the request counts add up over all three starts.
  FeedFixture feed;
  UseFeed use(feed.Address());
  DataFolder data;
  {
    GameHarness game(Start(data));
    game.Engine().GetDevice().FixTime(kChristmas);
    ASSERT_TRUE(LoaderSettles(game));
    EXPECT_EQ(feed.Server().DataRequests(), 1);
    EXPECT_EQ(feed.Server().ImageRequests(), 9) << "the button, six apps and two news pictures";
    // The tag of the last app shows that the stored answer reaches that far and was not cut short.
    EXPECT_NE(Key("AAData").find("<AAAPP6>"), std::string::npos);
    EXPECT_EQ(Key("AAData-DATETIME2"), "12/25/2026 10:30:00");
    for (const char* key : kImageKeys) {
      const std::string k = key;
      SCOPED_TRACE(k);
      EXPECT_EQ(Key(k), (data.path / (k + ".png")).string());
      // The stored sizes are compared with the decoded file itself, so keys and picture can't
      // drift apart unnoticed.
      auto picture = platform::Texture::LoadPng(Key(k));
      ASSERT_TRUE(picture);
      EXPECT_EQ(Key(k + "-WIDTH"), std::to_string(picture->Width()));
      EXPECT_EQ(Key(k + "-HEIGHT"), std::to_string(picture->Height()));
      // rfind with position 0 looks for the text at the very start only, which makes this a
      // "begins with" test.
      EXPECT_EQ(Key(k + "-URL").rfind(feed.Address() + "/aa/images/", 0), 0u);
      EXPECT_EQ(Key(k + "-DATETIME"), "12/25/2026 10:30:00");
    }
    EXPECT_EQ(Key("AAButton-URL"), feed.Address() + "/aa/images/MoreFun.png") << "no postfix on a 1024-high screen";
    EXPECT_EQ(Key("AAApp5-LINKNAME"), "Capital Drop");
    EXPECT_EQ(Key("AAApp5-LINKURL"), "https://example.org/fifty-up/capital-drop");
    EXPECT_EQ(Key("AANews2-LINKURL"), "https://example.org/fifty-up/news/my-states");
    EXPECT_EQ(Key("AANews3"), "") << "the third news item has no picture";

    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
    // At 60 frames a second, 200 frames are about 3.3 s.
    game.Step(200);  // past the 2-second look for a newer picture
    auto* button = dynamic_cast<AAButton*>(game.Find("MainMenu: CrossPromote"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->bShowingButton);
    EXPECT_NEAR(button->CurrWidth(), global::Conv(290), 0.5f);
    // CurrY is the middle of the button and y grows upwards, so a button resting on the bottom
    // margin has its middle half a height above it: a height of 100 gives margin + 50.
    EXPECT_NEAR(button->CurrY, global::BottomMargin() + button->CurrHeight() / 2, 0.5f) << "risen to the bottom";
  }
  {
    GameHarness game(Start(data));
    // Seven and a half hours later but still the same date, so the stored data must count as
    // fresh.
    game.Engine().GetDevice().FixTime({2026, 12, 25, 18, 0, 0, 0});
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
    game.Step(60);
    // Asks for the data outright, so the refusal comes from the loader's own check of the day and
    // not from nobody having asked.
    EXPECT_FALSE(AppAutomation::Find()->LoadAAData()) << "already fetched today";
    // This count belongs to the present start, while the server's count below still holds the one
    // request of the first start.
    EXPECT_EQ(AppAutomation::Find()->DataRequestsStarted(), 0);
    EXPECT_EQ(feed.Server().DataRequests(), 1);
    EXPECT_EQ(feed.Server().ImageRequests(), 9);
    auto* button = dynamic_cast<AAButton*>(game.Find("MainMenu: CrossPromote"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->bShowingButton) << "shown from the stored picture";
  }
  {
    // The next day fetches again; unchanged pictures are not downloaded again.
    GameHarness game(Start(data));
    // Only 22.5 hours after the first fetch at 10:30 the day before: the change of date brings the
    // new request, not a full 24 hours.
    game.Engine().GetDevice().FixTime({2026, 12, 26, 9, 0, 0, 0});
    ASSERT_TRUE(LoaderSettles(game));
    EXPECT_EQ(feed.Server().DataRequests(), 2);
    // Still the 9 of the first start: the new answer names the same pictures with the same links,
    // and their files are there.
    EXPECT_EQ(feed.Server().ImageRequests(), 9);
  }
}

TEST(PromotionScenario, APictureQueuedTwiceIsDownloadedOnceAndANewLinkFetchesItAgain) {
  FeedFixture feed;
  UseFeed use(feed.Address());
  DataFolder data;
  FirstStart(data);
  GameHarness game(Start(data));
  game.Engine().GetDevice().FixTime(kChristmas);
  // One frame is needed before Find(), since the driver makes the loader in its first frame.
  game.Step();
  AppAutomation* aa = AppAutomation::Find();
  // Read back from the store, so the first two entries queued below match exactly what was saved.
  const std::string url = Key("AAApp1-URL"), link = Key("AAApp1-LINKURL");
  aa->AddImageToQueue("AAApp1", url, "Fifty Up", link);
  aa->AddImageToQueue("AAApp1", url, "Fifty Up", link);
  ASSERT_TRUE(LoaderSettles(game));
  // Neither entry differs from the stored address and link, so the count stays at the 9 of the
  // first start.
  EXPECT_EQ(feed.Server().ImageRequests(), 9);
  aa->AddImageToQueue("AAApp1", url, "Fifty Up", "https://example.org/other");
  aa->AddImageToQueue("AAApp1", url, "Fifty Up", "https://example.org/other");
  ASSERT_TRUE(LoaderSettles(game));
  // The second entry must be compared after the first has stored the new link. Were both held
  // against the old link, there would be 11 requests.
  EXPECT_EQ(feed.Server().ImageRequests(), 10) << "the first changed the link, the second found it unchanged";
  EXPECT_EQ(Key("AAApp1-LINKURL"), "https://example.org/other");
}

TEST(PromotionScenario, AMissingPictureFileIsForgottenAndForcesAFreshRequest) {
  FeedFixture feed;
  UseFeed use(feed.Address());
  DataFolder data;
  FirstStart(data);
  // Only the file goes; the keys that point to it stay in the store, so the game meets a path with
  // nothing behind it.
  std::filesystem::remove(data.path / "AAButton.png");
  GameHarness game(Start(data));
  game.Engine().GetDevice().FixTime(kChristmas);
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
  ASSERT_TRUE(LoaderSettles(game));
  // One request from the first start and one from this one, although the clock shows the same date
  // for both.
  EXPECT_EQ(feed.Server().DataRequests(), 2) << "the same day, because a stored picture was lost";
  EXPECT_EQ(feed.Server().ImageRequests(), 10) << "only the lost picture";
  EXPECT_TRUE(std::filesystem::exists(data.path / "AAButton.png"));
  // 130 frames are a little over the 2 s the button waits before it looks for a newer picture.
  game.Step(130);
  auto* button = dynamic_cast<AAButton*>(game.Find("MainMenu: CrossPromote"));
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->bShowingButton) << "the 2-second look found the new picture";
}

TEST(PromotionScenario, SwitchedOffOrWithoutAFeedNothingIsSent) {
  FeedFixture feed;
  DataFolder data;
  // The player switched the promotion off in an earlier run.
  platform::KeyValueStore::Open(data.path.string())->SetKey("OtherAppsShow", "NO", true);
  {
    UseFeed use(feed.Address());
    GameHarness game(Start(data));
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
    // Two more seconds on the menu give a button or a late request the time to appear.
    game.Step(120);
    EXPECT_EQ(game.Find("MainMenu: CrossPromote"), nullptr) << "no button with the switch off";
  }
  EXPECT_EQ(feed.Server().DataRequests(), 0);
  {
    platform::ClearLogLines();
    // This harness is not given the folder in which the switch is off, so the absent address alone
    // has to keep the loader quiet.
    GameHarness game;  // no address configured
    ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
    EXPECT_EQ(AppAutomation::Find()->DataRequestsStarted(), 0);
    // The feed's counter can't see a request sent to some other address, so the loader's own count
    // and the running web requests are checked too.
    EXPECT_EQ(game.Engine().GetWeb().Running(), 0u);
  }
  EXPECT_EQ(feed.Server().DataRequests(), 0);
}

AAScreen* OpenPromotion(GameHarness& game) {
  // The result of the wait is not checked here. If the screen never comes, the cast below gives
  // null, which the callers assert against.
  game.StepUntil([&] { return game.Driver()->CurrentScreenName == "AA"; }, 400);
  // Two seconds for the screen to build itself and start its slides.
  game.Step(120);
  return dynamic_cast<AAScreen*>(game.Driver()->CurrentScreen.Get());
}

TEST(PromotionScenario, TheScreenShowsTheAppsAndRotatesItsNewsEveryEightSeconds) {
  FeedFixture feed;
  UseFeed use(feed.Address());
  DataFolder data;
  FirstStart(data);
  GameHarness game(Start(data, "AA"));
  // The same date as the first start, so the screen is shown from the stored data and pictures.
  game.Engine().GetDevice().FixTime(kChristmas);
  AAScreen* screen = OpenPromotion(game);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->iNumApps, 6);
  EXPECT_EQ(screen->iNumNews, 3);
  for (int n = 1; n <= 6; ++n) {
    // aryImages is counted from 1 for the apps; the news pictures sit in the same array at 21 and
    // 22.
    TavSprite* app = screen->aryImages[n];
    ASSERT_TRUE(app) << n;
    EXPECT_NEAR(app->CurrHeight(), global::Conv(120), 0.5f);
  }
  game.Step(60 * 2);  // the last app waits 1.25 s and slides for 1 s
  for (int n = 1; n <= 6; ++n) {
    TavSprite* app = screen->aryImages[n];
    // GetImagePos gives the resting place, so app and place agree only once the slide has ended.
    const platform::Vec2 at = screen->GetImagePos(n);
    EXPECT_NEAR(app->CurrX, at.x, 0.5f) << n;
    EXPECT_NEAR(app->CurrY, at.y, 0.5f) << n;
  }
  // The news: item 1 with its picture, then every 8 s the next, and round again.
  TavText* news = screen->lblNews;
  ASSERT_TRUE(news);
  // The two pauses of 2 s each leave the screen still within the 8 s of its first item.
  EXPECT_EQ(screen->iCurrNewsItem, 1);
  EXPECT_EQ(news->GetText(), "New: Capital Drop!\nMatch each state with its capital.");
  EXPECT_TRUE(screen->aryImages[21]->CurrVisible);
  EXPECT_NEAR(screen->mcNewsGroup->CurrY, screen->NewsShownY(), 0.5f);
  std::vector<int> seen;
  int last = 1;
  // Counting begins in the middle of item 1's turn, not when it appeared, so the first gap
  // measured is too short. That is why the check of the gaps below starts at index 1.
  long long changed = game.Engine().GetTime().frameCount;
  std::vector<long long> gaps;
  // 30 s of play, one frame at a time so that each change is caught in the frame it happens. With
  // 9.1 s between changes this leaves room for the three that are needed.
  for (int f = 0; f < 60 * 30; ++f) {
    game.Step();
    if (screen->iCurrNewsItem != last) {
      last = screen->iCurrNewsItem;
      seen.push_back(last);
      gaps.push_back(game.Engine().GetTime().frameCount - changed);
      changed = game.Engine().GetTime().frameCount;
    }
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], 2);
  EXPECT_EQ(seen[1], 3);
  // After the last of the three items the count returns to 1, not to 0.
  EXPECT_EQ(seen[2], 1);
  // 8 s shown, then 0.5 s up and 0.6 s down: a change every 9.1 s.
  for (std::size_t i = 1; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 60 * 9.1, 3) << i;
  // Item 3 has no picture: no news picture shows and the text takes the wider layout.
  game.StepUntil([&] { return screen->iCurrNewsItem == 3; }, 60 * 12);
  // One second is longer than the 0.6 s the box takes to come down, so the new layout is in place.
  game.Step(60);
  EXPECT_FALSE(screen->aryImages[21]->CurrVisible);
  EXPECT_FALSE(screen->aryImages[22]->CurrVisible);
  EXPECT_EQ(news->WordWrapChars, 38);
}

// On every screen the six apps lie inside the game area, on the sign between the news box and
// the rate button, without covering each other more than the design's slight overlap.
TEST(PromotionScenario, TheAppsFitBetweenTheNewsAndTheRateButtonOnEveryScreen) {
  FeedFixture feed;
  UseFeed use(feed.Address());
  // Two portrait and two landscape shapes, from the tall 1080x2340 to the wide 1366x768, since the
  // space between news and rate button depends on the shape.
  for (auto [w, h] : {std::pair{768, 1024}, std::pair{1080, 2340}, std::pair{1366, 768}, std::pair{2560, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // A new folder for each size makes every size download its own pictures; the first harness
    // uses the same size as the one that shows them.
    DataFolder data;
    {
      GameHarness first(Start(data, "", w, h));
      ASSERT_TRUE(LoaderSettles(first));
    }
    GameHarness game(Start(data, "AA", w, h));
    AAScreen* screen = OpenPromotion(game);
    ASSERT_TRUE(screen);
    game.Step(60 * 3);
    TavSprite* rate = screen->mcButtonRate;
    TavSprite* box = screen->mcNewsBox;
    ASSERT_TRUE(rate && box);
    // Positions are middles and y grows upwards, so the top edge is the middle plus half the
    // height and the bottom edge the middle minus half.
    const float rateTop = rate->CurrY + rate->CurrHeight() / 2;
    const float newsBottom = screen->mcNewsGroup->CurrY - box->CurrHeight() / 2;
    float lastY = 1e9f;
    for (int n = 1; n <= 6; ++n) {
      TavSprite* app = screen->aryImages[n];
      ASSERT_TRUE(app) << n;
      EXPECT_GE(app->CurrX - app->CurrWidth() / 2, 0) << n;
      EXPECT_LE(app->CurrX + app->CurrWidth() / 2, global::GameWidth()) << n;
      // The lowest app may reach into the rate button by up to 6 design units.
      EXPECT_GE(app->CurrY - app->CurrHeight() / 2, rateTop - global::Conv(6)) << n;
      EXPECT_LE(app->CurrY + app->CurrHeight() / 2, newsBottom) << n;
      if (n > 1) {
        // Apps run from top to bottom, so each middle must lie at least 95% of a height below the
        // one before: apps 100 high need 95 between them, an overlap of at most 5. A wrong order
        // gives a negative distance and fails as well.
        EXPECT_GE(lastY - app->CurrY, app->CurrHeight() * 0.95f) << n;
      }
      lastY = app->CurrY;
    }
  }
}

TEST(PromotionScenario, AHoldOpensTheLinkAndAShorterTapAsksForAGrownUp) {
  FeedFixture feed;
  UseFeed use(feed.Address());
  DataFolder data;
  FirstStart(data);
  GameHarness game(Start(data, "AA"));
  AAScreen* screen = OpenPromotion(game);
  ASSERT_TRUE(screen);
  game.Step(120);
  // Taken by reference, so addresses opened later show up in it without asking the device again.
  const auto& opened = game.Engine().GetDevice().OpenedAddresses();
  TavSprite* app = screen->aryImages[3];
  ASSERT_TRUE(app);

  // At 60 frames a second the 2.8 s hold is 168 frames; the touches below last 60, 120 and 180
  // frames, so only the last passes it.
  Touch(game, app->CurrX, app->CurrY, 60);  // one second
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(screen->mcParentPopup);
  EXPECT_TRUE(screen->mcParentPopup->CurrVisible);
  game.Step(30);
  // Half a second after the tap the popup has to be nearly opaque.
  EXPECT_GT(screen->mcParentPopup->CurrAlpha, 0.9f) << "faded up";
  game.Step(60 * 5);
  EXPECT_FALSE(screen->mcParentPopup->CurrVisible) << "faded out and hidden after 3 s";

  Touch(game, app->CurrX, app->CurrY, 60 * 2);
  EXPECT_TRUE(opened.empty()) << "2 s is not enough";

  // This hold follows the refused one at once, so a short tap just before must not keep a long one
  // from working.
  Touch(game, app->CurrX, app->CurrY, 60 * 3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://example.org/fifty-up/pile-up");

  // The rate button opens the rate page the same way.
  game.Step(60 * 6);
  TavSprite* rate = screen->mcButtonRate;
  ASSERT_TRUE(rate);
  Touch(game, rate->CurrX, rate->CurrY, 60 * 3);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://example.org/fifty-up/rate");

  // The back key leads home.
  game.Driver()->TouchEvent(-1, 10, 0, 0);
  // The back key was sent as touch event type 10 with finger -1; the menu has one second to become
  // current.
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 60));
}

// The files in a data folder besides the store's own.
std::vector<std::string> FilesBesideTheStore(const std::filesystem::path& pFolder) {
  std::vector<std::string> files;
  // The walk also yields folders, so a stray subfolder would be listed by its name and fail the
  // comparisons below.
  for (const auto& e : std::filesystem::recursive_directory_iterator(pFolder)) {
    const std::string name = e.path().filename().string();
    // Matching the beginning of the name also leaves out the side files SQLite may keep next to
    // its database, whose names start with the database's own.
    if (name.rfind("store.sqlite3", 0) != 0) files.push_back(name);
  }
  // Directory order is unspecified, so the list is sorted before it is compared.
  std::sort(files.begin(), files.end());
  return files;
}

// Hostile answers: each is refused or its bad parts dropped, nothing invalid is stored and no
// file appears outside the data folder.
TEST(PromotionScenario, BrokenAndHostileAnswersAreRefused) {
  // The fixture lives only inside the lambda; its real feed text is copied out to build answers
  // that differ from a good one in a single point.
  const std::string feedText = [] {
    FeedFixture f;
    return f.ReadFeed();
  }();
  std::string mode;
  // Read in binary so the bytes stay a valid PNG; this is the one good picture the scripted server
  // hands out.
  const std::string png = [] {
    std::ifstream in(std::string(FIFTYUP_FEED_DIR) + "/images/MoreFun.png", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  // The handler captures mode by reference and looks at it on each request, so one server plays
  // every case. mode is set before each game is made, when no request of that game can be under
  // way.
  ScriptedServer server([&](const httplib::Request& req, httplib::Response& res) {
    const std::string key = req.has_param("k1") ? req.get_param_value("k1") : "";
    // A valid answer has to carry the echo of the key sent in its own request, so it can't be
    // written in advance.
    const std::string echo = promotion::KeyEcho(key);
    if (req.path == "/aa/aa.asp") {
      // Most cases spoil one thing and keep the rest right: "close-first" has both tags and the
      // right echo in the wrong order, and "huge" is a well-formed 10 MiB answer against a limit
      // of 262144 bytes. In "names" the text with the zero byte is built with its length, 6, as it
      // would otherwise end after the "d".
      std::string body;
      if (mode == "no-echo") body = "<AADATA>" + feedText + "</AADATA>";
      else if (mode == "wrong-echo") body = "<AADATA>" + feedText + promotion::KeyEcho(key + "1") + "</AADATA>";
      else if (mode == "close-first") body = "</AADATA>" + feedText + echo + "<AADATA>";
      else if (mode == "no-open") body = feedText + echo + "</AADATA>";
      else if (mode == "huge") body = "<AADATA>" + std::string(10 * 1024 * 1024, 'x') + echo + "</AADATA>";
      else if (mode == "404") { res.status = 404; return; }
      else if (mode == "500") { res.status = 500; return; }
      else if (mode == "to-file") { res.set_redirect("file:///etc/passwd"); return; }
      else if (mode == "names")
        body = "<AADATA><AABUTTON>../../escape.png</AABUTTON>"
               "<AAAPP1>1|A|a/b.png|https://example.org/a</AAAPP1>"
               "<AAAPP2>2|B|%2e%2e%2fstore.png|https://example.org/b</AAAPP2>"
               "<AAAPP3>3|C|c\\d.png|https://example.org/c</AAAPP3>"
               "<AAAPP4>4|D|" + std::string("d\0.png", 6) + "|https://example.org/d</AAAPP4>"
               "<AAAPP5>5|E|Good.png|javascript:alert(1)</AAAPP5>"
               "<AAAPP6>6|F|Fine.png|file:///etc/passwd</AAAPP6>" + echo + "</AADATA>";
      res.set_content(body, "text/plain");
      return;
    }
    // Plain text under an image/png content type: the bytes have to decide whether it is a
    // picture, not the header.
    if (mode == "names" && req.path == "/aa/images/Good.png") { res.set_content("not a picture", "image/png"); return; }
    if (mode == "names" && req.path == "/aa/images/Fine.png") { res.set_content(png, "image/png"); return; }
    // A picture request for any other name gets a 404 but is still counted by the server, so
    // asking for a refused name would show up in the total.
    res.status = 404;
  });
  struct Case { const char* mode; const char* log; };
  const Case cases[] = {
      {"no-echo", "AppAutomation ProcessAAData  DATA NOT VALID!  pData=<AADATA>"},
      {"wrong-echo", "AppAutomation ProcessAAData  DATA NOT VALID!"},
      {"close-first", "AppAutomation ProcessAAData  DATA NOT VALID!  pData=</AADATA>"},
      {"no-open", "AppAutomation ProcessAAData  DATA NOT VALID!"},
      {"huge", "AppAutomation LoadAADataCoroutine  Error=answer larger than 262144 bytes"},
      {"404", "AppAutomation LoadAADataCoroutine  Error=HTTP 404"},
      {"500", "AppAutomation LoadAADataCoroutine  Error=HTTP 500"},
      {"to-file", "AppAutomation LoadAADataCoroutine  Error=Unsupported protocol"},
  };
  UseFeed use(server.Address());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mode = c.mode;
    // Several cases expect the same message, so lines left by an earlier case would hide a missing
    // one.
    platform::ClearLogLines();
    // In a new folder nothing has been fetched today, so each case really sends its request.
    DataFolder data;
    GameHarness game(Start(data));
    ASSERT_TRUE(LoaderSettles(game));
    EXPECT_TRUE(platform::LogContains(c.log));
    EXPECT_EQ(Key("AAData"), "");
    // With no date stored, the rule of one fetch a day does not hold back the next attempt.
    EXPECT_EQ(Key("AAData-DATETIME2"), "") << "tried again at the next chance";
    EXPECT_EQ(FilesBesideTheStore(data.path), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("names");
    mode = "names";
    // The server has already answered the earlier cases, so only the difference belongs to this
    // one.
    const int before = server.Requests();
    platform::ClearLogLines();
    DataFolder data;
    GameHarness game(Start(data));
    ASSERT_TRUE(LoaderSettles(game));
    // Bad entries cost only themselves; the answer around them has its tags and echo and is kept.
    EXPECT_NE(Key("AAData"), "") << "the answer itself is sound";
    for (const char* refused : {"(AAButton): ../../escape.png", "(AAApp1): a/b.png", "(AAApp2): %2e%2e%2fstore.png",
                                "(AAApp3): c\\d.png", "(AAApp4): d"})
      EXPECT_TRUE(platform::LogContains(std::string("PICTURE NAME REFUSED ") + refused)) << refused;
    for (const char* key : {"AAButton", "AAApp1", "AAApp2", "AAApp3", "AAApp4"}) EXPECT_EQ(Key(key), "") << key;
    // One request for the data, one for Good.png and one for Fine.png; the five refused names are
    // dropped before anything is sent.
    EXPECT_EQ(server.Requests() - before, 3) << "the data and the two safe names only";
    EXPECT_TRUE(platform::LogContains("AppAutomation LoadAAImageCoroutine  Error=not a PNG picture"));
    EXPECT_EQ(Key("AAApp5"), "") << "not a picture";
    EXPECT_TRUE(platform::LogContains("LINK REFUSED (AAApp5): javascript:alert(1)"));
    EXPECT_TRUE(platform::LogContains("LINK REFUSED (AAApp6): file:///etc/passwd"));
    // The file takes its name from the key, not from the feed: Fine.png is saved as AAApp6.png.
    EXPECT_EQ(Key("AAApp6"), (data.path / "AAApp6.png").string());
    EXPECT_EQ(Key("AAApp6-LINKURL"), "") << "the picture stays, its link does not";
    EXPECT_EQ(FilesBesideTheStore(data.path), std::vector<std::string>{"AAApp6.png"});
    // Where the refused names would land if joined to the data folder: "../../escape.png" two
    // levels up, "a/b.png" in a subfolder, and "%2e%2e%2fstore.png", once decoded to
    // "../store.png", one level up.
    for (const auto& outside : {data.path.parent_path() / "escape.png", data.path.parent_path().parent_path() / "escape.png",
                                data.path / "a" / "b.png", data.path.parent_path() / "store.png"})
      EXPECT_FALSE(std::filesystem::exists(outside)) << outside;
  }
}

TEST(PromotionScenario, ASilentFeedNeverStallsAFrame) {
  SilentServer silent;
  UseFeed use(silent.Address());
  GameHarness game;
  // LoaderSettles is of no use here, as the request stays open; three frames are enough for the
  // loader to be made and to start it.
  game.Step(3);
  AppAutomation* aa = AppAutomation::Find();
  ASSERT_TRUE(aa->bLoadingDataInProcess);
  // The game plays on while the request waits: the splash gives way to the menu.
  ASSERT_TRUE(game.StepUntil([&] { return game.Driver()->CurrentScreenName == "Main Menu"; }, 400));
  // Still waiting after the menu has come up, which shows that the frames in between did not
  // depend on the answer.
  EXPECT_TRUE(aa->bLoadingDataInProcess);
  // Exactly one request: the loader has not started another while the first is unanswered.
  EXPECT_EQ(game.Engine().GetWeb().Running(), 1u);
}

}  // namespace

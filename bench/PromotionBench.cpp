// SPDX-License-Identifier: GPL-3.0-or-later
// The promotion: a frame of the promotion screen with six apps and three news items (their
// pictures fetched from the real feed server beforehand), and the per-frame cost of polling an
// open request while a download trickles in or a server keeps silent.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "feed/FeedServer.h"
#include "game/GameApp.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "promotion/AAScreen.h"
#include "promotion/AppAutomation.h"
#include "shell/Main.h"

namespace {

std::unique_ptr<platform::Engine> GameEngine(const std::string& data, const std::string& screen) {
  platform::EngineConfig config;
  config.headless = true;
  config.fixedClock = true;
  config.seed = 1;
  config.width = 768;
  config.height = 1024;
  config.dataDirectory = data;
  auto engine = std::make_unique<platform::Engine>(config);
  engine->Start();
  Main::ScreenAfterSplash() = screen;
  DefineSpriteMaterials();
  BuildScene();
  return engine;
}

void BM_PromotionScreenFrame(benchmark::State& state) {
  platform::SetLogToStderr(false);
  const auto data = std::filesystem::temp_directory_path() / ("fiftyup-bench-promo-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  {
    FeedServer feed(FIFTYUP_FEED_DIR);
    feed.Start("127.0.0.1", 0);
    AppAutomation::ServiceAddress() = feed.BaseAddress();
    auto engine = GameEngine(data.string(), "Main Menu");
    for (int i = 0; i < 20000; ++i) {
      engine->RunFrame(false);
      AppAutomation* aa = AppAutomation::Find();
      if (i > 3 && aa && !aa->bLoadingDataInProcess && !aa->bLoadingImageInProcess && aa->sLoadImageQueue.empty()) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    AppAutomation::ServiceAddress() = "";
  }
  {
    auto engine = GameEngine(data.string(), "AA");
    for (int i = 0; i < 600; ++i) engine->RunFrame(false);  // built, apps in, news shown
    const bool render = state.range(0) != 0;
    for (auto _ : state) engine->RunFrame(render);
    // What the frame held: the pictures on the sign and the news items.
    if (auto* screen = dynamic_cast<AAScreen*>(Main::Instance()->CurrentScreen.Get())) {
      int apps = 0;
      for (int n = 1; n <= AAScreen::kMaxApps; ++n) apps += screen->aryImages[n] ? 1 : 0;
      state.counters["apps"] = apps;
      state.counters["news"] = screen->iNumNews;
    }
  }
  Main::ScreenAfterSplash() = "Main Menu";
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_PromotionScreenFrame)->Arg(0)->Arg(1)->ArgNames({"render"})->Unit(benchmark::kMillisecond);

// One poll of the web layer with one request open: state.range(0) = 0 a server that accepted
// and keeps silent, 1 a download that trickles in (1 KiB every millisecond).
void BM_PollOpenRequest(benchmark::State& state) {
  platform::SetLogToStderr(false);
  httplib::Server server;
  std::atomic<bool> stop{false};
  server.Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& sink) {
      static const std::string chunk(1024, 'x');
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (stop) { sink.done(); return true; }
      sink.write(chunk.data(), chunk.size());
      return true;
    });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(silent, 4);
  socklen_t len = sizeof a;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);

  {
    platform::Web web;
    platform::WebLimits limits;
    limits.maxPictureBytes = std::size_t{1} << 40;
    limits.totalTimeoutMs = 600000;
    web.SetLimits(limits);
    const std::string url = state.range(0) == 0 ? "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x"
                                                : "http://127.0.0.1:" + std::to_string(port) + "/trickle";
    auto request = web.GetPicture(url);
    for (int i = 0; i < 50; ++i) {
      web.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) web.Poll();
    state.counters["still_running"] = request->Done() ? 0 : 1;
    stop = true;
  }
  ::close(silent);
  server.stop();
  serving.join();
}
BENCHMARK(BM_PollOpenRequest)->Arg(0)->Arg(1)->ArgNames({"trickle"})->Unit(benchmark::kMicrosecond);

}  // namespace

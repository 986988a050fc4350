// SPDX-License-Identifier: GPL-3.0-or-later
// Web requests against real servers on loopback: text and pictures arrive over later frames;
// every broken or hostile answer ends as an error and nothing else (the size caps, redirects
// that leave http(s) or go round too often, servers that refuse or never answer, error
// statuses, pictures that are not PNGs or claim an absurd size), and a dropped request stops.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Texture.h"
#include "platform/Web.h"
#include "support/GameHarness.h"
#include "support/PromotionServers.h"

namespace {

std::string PngBytes(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 200);
  auto t = platform::Texture::FromRgba(w, h, rgba.data());
  // A name of this process's own: the web tests run side by side in separate processes, and
  // with one shared name one test could read the picture another was writing.
  static int made = 0;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("fiftyup-webtest-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".png"))
                               .string();
  t->SavePng(path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::filesystem::remove(path);
  return s.str();
}

// A PNG header that claims width × height and nothing after it that could be decoded.
std::string ClaimedPng(std::uint32_t w, std::uint32_t h) {
  std::string p = PngBytes(4, 4);
  for (int i = 0; i < 4; ++i) {
    p[16 + i] = static_cast<char>(w >> (24 - 8 * i));
    p[20 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  return p;
}

struct WebRun {
  GameHarness game{HarnessOptions::EngineOnly()};
  platform::Web& web = game.Engine().GetWeb();
  // Polls until the request is done (the engine polls at the end of every frame).
  void Wait(const std::shared_ptr<platform::WebRequest>& r) {
    ASSERT_TRUE(StepUntilNetwork(game, [&] { return r->Done(); }));
  }
};

TEST(Web, TextAndPicturesArriveOverLaterFrames) {
  const std::string png = PngBytes(30, 20);
  ScriptedServer server([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/text") res.set_content("hello", "text/plain");
    else res.set_content(png, "image/png");
  });
  WebRun run;
  auto text = run.web.GetText(server.Address() + "/text");
  auto picture = run.web.GetPicture(server.Address() + "/picture.png");
  EXPECT_FALSE(text->Done()) << "nothing completes inside the call that starts it";
  EXPECT_EQ(run.web.Running(), 2u);
  run.Wait(text);
  run.Wait(picture);
  EXPECT_EQ(text->Error(), "");
  EXPECT_EQ(text->Text(), "hello");
  EXPECT_EQ(picture->Error(), "");
  ASSERT_TRUE(picture->Picture());
  EXPECT_EQ(picture->Picture()->Width(), 30);
  EXPECT_EQ(picture->Picture()->Height(), 20);
  EXPECT_EQ(run.web.Running(), 0u);
}

TEST(Web, BrokenAndHostileAnswersEndAsErrors) {
  const std::string big(10 * 1024 * 1024, 'x');
  const std::string png = PngBytes(8, 8);
  ScriptedServer server([&](const httplib::Request& req, httplib::Response& res) {
    const std::string& p = req.path;
    if (p == "/big") res.set_content(big, "text/plain");
    else if (p == "/big-chunked")
      res.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= big.size()) { sink.done(); return true; }
        sink.write(big.data() + offset, std::min<std::size_t>(65536, big.size() - offset));
        return true;
      });
    else if (p == "/404") res.status = 404;
    else if (p == "/500") { res.status = 500; res.set_content("oops", "text/plain"); }
    else if (p == "/to-file") res.set_redirect("file:///etc/passwd");
    else if (p == "/loop") res.set_redirect(req.path);
    else if (p == "/not-png") res.set_content("<html>not a picture</html>", "image/png");
    else if (p == "/huge-png") res.set_content(ClaimedPng(100000, 100000), "image/png");
    else if (p == "/big-png") res.set_content(png + std::string(5 * 1024 * 1024, '\0'), "image/png");
    else res.set_content("fine", "text/plain");
  });
  struct Case { const char* path; bool picture; const char* error; };
  const Case cases[] = {
      {"/big", false, "answer larger than 262144 bytes"},
      {"/big-chunked", false, "answer larger than 262144 bytes"},
      {"/404", false, "HTTP 404"},
      {"/500", false, "HTTP 500"},
      {"/to-file", false, "Unsupported protocol"},
      {"/loop", false, "Number of redirects hit maximum amount"},
      {"/not-png", true, "not a PNG picture of an acceptable size"},
      {"/huge-png", true, "not a PNG picture of an acceptable size"},
      {"/big-png", true, "answer larger than 4194304 bytes"},
  };
  WebRun run;
  for (const Case& c : cases) {
    auto r = c.picture ? run.web.GetPicture(server.Address() + c.path) : run.web.GetText(server.Address() + c.path);
    run.Wait(r);
    EXPECT_EQ(r->Error(), c.error) << c.path;
    EXPECT_EQ(r->Text(), "") << c.path;
    EXPECT_FALSE(r->Picture()) << c.path;
  }
}

TEST(Web, OnlyWebAddressesAreFetched) {
  WebRun run;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "http://", "http:///x",
                          "http://127.0.0.1/a b", "http://127.0.0.1/\n", "", "gopher://127.0.0.1/"}) {
    auto r = run.web.GetText(url);
    EXPECT_TRUE(r->Done()) << url;
    EXPECT_EQ(r->Error(), "only http and https addresses are fetched") << url;
  }
  EXPECT_EQ(run.web.Running(), 0u);
  EXPECT_TRUE(platform::Web::IsWebAddress("HTTPS://example.org/x"));
}

TEST(Web, RefusedAndSilentServersEndWithoutStallingAFrame) {
  SilentServer silent;
  WebRun run;
  platform::WebLimits limits;
  limits.totalTimeoutMs = 700;
  run.web.SetLimits(limits);
  auto refused = run.web.GetText("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/aa/aa.asp");
  auto quiet = run.web.GetText(silent.Address() + "/aa/aa.asp");
  run.Wait(refused);
  EXPECT_EQ(refused->Error(), "Couldn't connect to server");
  run.Wait(quiet);
  EXPECT_EQ(quiet->Error(), "Timeout was reached");
}

TEST(Web, ARequestNobodyHoldsIsDropped) {
  SilentServer silent;
  WebRun run;
  run.web.GetText(silent.Address() + "/x");  // the handle is thrown away at once
  EXPECT_EQ(run.web.Running(), 1u);
  run.game.Step();
  EXPECT_EQ(run.web.Running(), 0u);
}

}  // namespace

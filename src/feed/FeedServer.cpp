// SPDX-License-Identifier: GPL-3.0-or-later
#include "feed/FeedServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "promotion/PromotionContract.h"

namespace {
// 4,194,304 bytes; a larger picture is answered with 404 like a missing one.
constexpr std::uintmax_t kMaxPictureBytes = 4 * 1024 * 1024;

// Reads in binary mode so that picture bytes arrive unchanged. If the file cannot be opened, pOut
// is left as it was.
bool ReadFile(const std::filesystem::path& pPath, std::string& pOut) {
  std::ifstream in(pPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  pOut = text.str();
  return true;
}
}  // namespace

// Only registers the two routes; nothing listens until Start or Run. Both handlers capture this,
// so the object must stay in place while it serves. They run on the library's worker threads,
// which is why the counters are atomic.
FeedServer::FeedServer(std::string pFeedFolder) : sFeedFolder(std::move(pFeedFolder)) {
  oServer = std::make_unique<httplib::Server>();
  oServer->Get("/aa/aa.asp", [this](const httplib::Request& req, httplib::Response& res) {
    ++iDataRequests;
    // A missing k1 is handled as an empty key, which is refused with 400. The request has been
    // counted by then.
    const std::string answer = DataAnswer(req.has_param("k1") ? req.get_param_value("k1") : "");
    if (answer.empty()) {
      res.status = 400;
      res.set_content("bad request key\n", "text/plain");
      return;
    }
    res.set_content(answer, "text/plain; charset=utf-8");
  });
  oServer->Get(R"(/aa/images/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    ++iImageRequests;
    const std::string name = req.matches[1];
    // The error-code overloads report failure without throwing. If file_size fails it returns the
    // largest possible value, which exceeds the limit, so that case ends in the 404 too.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::path(sFeedFolder) / "images" / name;
    std::string bytes;
    // The name is checked before it touches the file system: no folders, no "..", no escapes.
    if (!promotion::IsSafePictureName(name) || !std::filesystem::is_regular_file(file, ec) ||
        std::filesystem::file_size(file, ec) > kMaxPictureBytes || !ReadFile(file, bytes)) {
      res.status = 404;
      res.set_content("no such picture\n", "text/plain");
      return;
    }
    res.set_content(bytes, "image/png");
  });
}

// The thread must be joined before its std::thread member is destroyed, or the program would
// terminate.
FeedServer::~FeedServer() { Stop(); }

// An accepted key never gives "", because the enclosing tags are there even when aa.txt cannot be
// read. The handler can therefore take "" to mean a refused key.
std::string FeedServer::DataAnswer(const std::string& pKey) const {
  if (!promotion::IsRequestKey(pKey)) return "";
  std::string feed;
  if (!ReadFile(std::filesystem::path(sFeedFolder) / "aa.txt", feed)) feed.clear();
  return "<AADATA>\n" + feed + promotion::KeyEcho(pKey) + "\n</AADATA>\n";
}

bool FeedServer::Bind(const std::string& pHost, int pPort) {
  sHost = pHost;
  if (pPort == 0) {
    // The library returns a negative number when no port could be bound, hence the test for more
    // than 0.
    iPort = oServer->bind_to_any_port(pHost.c_str());
    return iPort > 0;
  }
  if (!oServer->bind_to_port(pHost.c_str(), pPort)) return false;
  iPort = pPort;
  return true;
}

bool FeedServer::Start(const std::string& pHost, int pPort) {
  if (!Bind(pHost, pPort)) return false;
  // Bound already: connections made before the thread runs wait in the listen queue. Its loop
  // must be running before Start returns, or a Stop soon after would come before it and be lost.
  oThread = std::thread([this] { oServer->listen_after_bind(); });
  // The wait is bounded: up to 5000 sleeps of at least 1 ms, so roughly five seconds or more.
  for (int i = 0; i < 5000 && !oServer->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

bool FeedServer::Run(const std::string& pHost, int pPort) {
  if (!Bind(pHost, pPort)) return false;
  return oServer->listen_after_bind();
}

// Stopping comes first because the join waits for the listen loop to end. A repeated call finds
// nothing left to join.
void FeedServer::Stop() {
  if (oServer) oServer->stop();
  if (oThread.joinable()) oThread.join();
}

std::string FeedServer::BaseAddress() const {
  // An IPv6 address contains colons itself, so it is put in brackets to set it apart from the
  // port.
  const bool v6 = sHost.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + sHost + "]" : sHost) + ":" + std::to_string(iPort);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PromotionServers.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

// The folder name carries two random numbers, so fixtures alive at the same time work on separate
// copies and an edit through WriteFeed leaves FIFTYUP_FEED_DIR untouched.
FeedFixture::FeedFixture() {
  std::random_device rd;
  folder_ = std::filesystem::temp_directory_path() / ("fiftyup-feed-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::copy(FIFTYUP_FEED_DIR, folder_, std::filesystem::copy_options::recursive);
  server_ = std::make_unique<FeedServer>(folder_.string());
  server_->Start("127.0.0.1", 0);
}

FeedFixture::~FeedFixture() {
  // The server goes first, so nothing is serving the folder while it is removed. The error_code
  // form keeps a failed removal from throwing out of the destructor.
  server_.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void FeedFixture::WriteFeed(const std::string& text) { std::ofstream(folder_ / "aa.txt", std::ios::binary) << text; }

std::string FeedFixture::ReadFeed() const {
  std::ifstream in(folder_ / "aa.txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ScriptedServer::ScriptedServer(Handler handler) : server_(std::make_unique<httplib::Server>()) {
  // Counted before the handler runs, so Requests() includes a request still being answered. The
  // count is atomic because server threads raise it while the test reads it.
  auto counted = [this, handler](const httplib::Request& req, httplib::Response& res) {
    ++requests_;
    handler(req, res);
  };
  server_->Get(R"(/.*)", counted);
  // Binding comes before the thread starts, so Address() has its port at once; listen_after_bind
  // then blocks that thread until stop().
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Running before the constructor returns, so that a stop can never come before the loop.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

SilentServer::SilentServer() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  a.sin_port = 0;
  ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(socket_, 16);
  socklen_t len = sizeof a;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

SilentServer::~SilentServer() {
  if (socket_ >= 0) ::close(socket_);
}

int RefusingPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real servers on free loopback ports for the promotion tests: the game's own feed server on a
// copy of the sample feed, a server that answers whatever a test tells it to (broken and
// hostile answers), and a socket that accepts connections and never says a word.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "feed/FeedServer.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// The sample feed copied to a temporary folder (so a test may edit it) and served.
class FeedFixture {
 public:
  FeedFixture();
  ~FeedFixture();
  FeedServer& Server() { return *server_; }
  std::string Address() const { return server_->BaseAddress(); }
  const std::filesystem::path& Folder() const { return folder_; }
  // Replaces the feed's aa.txt.
  void WriteFeed(const std::string& text);
  std::string ReadFeed() const;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<FeedServer> server_;
};

// A server whose every answer a test writes.
class ScriptedServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  explicit ScriptedServer(Handler handler);
  ~ScriptedServer();
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Requests() const { return requests_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
};

// A listening socket nobody reads: the kernel accepts connections, nothing answers.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// A loopback port that refuses connections (bound and closed again).
int RefusingPort();

// Steps the game (one frame, then a millisecond's pause for the servers) until `done` holds or
// `seconds` of real time pass. Returns whether it held.
template <class Game, class Pred>
bool StepUntilNetwork(Game& game, Pred done, double seconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

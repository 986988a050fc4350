// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The promotion feed server: answers the game's daily data request and its picture downloads
// from a feed folder.
//
//   GET /aa/aa.asp?k1=KEY    the folder's aa.txt inside <AADATA>...</AADATA>, with the key echo
//                            "<DK1>..</DK1>.." computed from KEY (400 for a key that is not 10 to
//                            200 digits)
//   GET /aa/images/NAME      the folder's images/NAME (404 unless NAME is a safe picture name of
//                            a regular file there)
//
// aa.txt is read on every request, so a feed can be edited while the server runs.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class FeedServer {
 public:
  explicit FeedServer(std::string pFeedFolder);
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  // Binds to host:port (port 0: a free port) and serves on a thread of its own. False when the
  // address cannot be bound.
  bool Start(const std::string& pHost, int pPort);
  // Binds and serves on the calling thread until Stop (the program's main loop).
  bool Run(const std::string& pHost, int pPort);
  void Stop();
  int Port() const { return iPort; }
  std::string BaseAddress() const;

  // Requests answered so far (tests count them).
  int DataRequests() const { return iDataRequests; }
  int ImageRequests() const { return iImageRequests; }

  // The data answer for a request key, "" for a key that is refused.
  std::string DataAnswer(const std::string& pKey) const;

 private:
  bool Bind(const std::string& pHost, int pPort);
  std::string sFeedFolder;
  std::string sHost;
  std::unique_ptr<httplib::Server> oServer;
  std::thread oThread;
  int iPort = 0;
  std::atomic<int> iDataRequests{0}, iImageRequests{0};
};

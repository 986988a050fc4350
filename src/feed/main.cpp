// SPDX-License-Identifier: GPL-3.0-or-later
// fifty-up-feed: serves a promotion feed folder to the game (see FeedServer.h).
//   fifty-up-feed --feed feed/ [--port 8765] [--host 127.0.0.1]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "feed/FeedServer.h"

// Reads the options, checks the feed folder, then serves until the server stops. The exit code is
// 2 for a bad command line or folder, 1 when the address cannot be bound or listening fails, and 0
// after help or a normal end.
int main(int argc, char** argv) {
  std::string feed, host = "127.0.0.1";
  int port = 8765;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last without its value matches none of the value branches and ends in the
    // error at the bottom.
    const bool hasValue = i + 1 < argc;
    if (a == "--feed" && hasValue) {
      feed = argv[++i];
    } else if (a == "--port" && hasValue) {
      char* end = nullptr;
      const long p = std::strtol(argv[++i], &end, 10);
      // Text after the digits, as in "80x", leaves *end non-zero and is refused. A number too big
      // for long comes back as the largest long and fails the range test.
      if (!end || *end || p < 0 || p > 65535) {
        std::fprintf(stderr, "fifty-up-feed: --port wants 0 to 65535\n");
        return 2;
      }
      port = static_cast<int>(p);
    } else if (a == "--host" && hasValue) {
      host = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::puts("Usage: fifty-up-feed --feed FOLDER [--port N (8765)] [--host ADDRESS (127.0.0.1)]\n"
                "Serves FOLDER/aa.txt as /aa/aa.asp?k1=KEY and FOLDER/images/NAME as /aa/images/NAME.");
      return 0;
    } else {
      std::fprintf(stderr, "fifty-up-feed: unknown or incomplete option \"%s\" (see --help)\n", a.c_str());
      return 2;
    }
  }
  std::error_code ec;
  if (feed.empty() || !std::filesystem::is_regular_file(std::filesystem::path(feed) / "aa.txt", ec)) {
    std::fprintf(stderr, "fifty-up-feed: --feed needs a folder that holds aa.txt\n");
    return 2;
  }
  FeedServer server(feed);
  std::printf("fifty-up-feed: serving %s on %s:%d\n", feed.c_str(), host.c_str(), port);
  // Run blocks while serving, so without the flush this line could sit in the buffer when the
  // output goes to a pipe or file.
  std::fflush(stdout);
  if (!server.Run(host, port)) {
    std::fprintf(stderr, "fifty-up-feed: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  return 0;
}

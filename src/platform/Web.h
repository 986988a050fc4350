// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Web requests: GET of text and of PNG pictures. Requests run side by side and complete over
// later frames: the engine polls them once a frame, and a poll never waits on the network.
// Only http and https addresses are fetched (redirects too, at most three), HTTPS certificates
// are verified, and every answer is bounded in time and in size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace platform {

struct WebLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 20000;
  std::size_t maxTextBytes = 256 * 1024;
  std::size_t maxPictureBytes = 4 * 1024 * 1024;
  int maxRedirects = 3;
};

// One request as its owner sees it. Dropping the last handle cancels a running request.
class WebRequest {
 public:
  enum class Kind { Text, Picture };
  Kind GetKind() const { return kind; }
  const std::string& Url() const { return url; }
  bool Done() const { return done; }
  // "" on success; otherwise what went wrong, in one line ("HTTP 404", "Timeout was reached").
  const std::string& Error() const { return error; }
  // The answer's text (text requests).
  const std::string& Text() const { return text; }
  // The decoded picture (picture requests that succeeded).
  const std::shared_ptr<Texture>& Picture() const { return picture; }
  long Status() const { return status; }

 private:
  friend class Web;
  Kind kind = Kind::Text;
  std::string url;
  bool done = false;
  std::string error;
  std::string text;  // the bytes received
  std::shared_ptr<Texture> picture;
  long status = 0;
  std::size_t cap = 0;
  bool overCap = false;
};

class Web {
 public:
  Web();
  ~Web();
  Web(const Web&) = delete;
  Web& operator=(const Web&) = delete;

  // Starts a request. An address that is not http(s) (or holds blanks or control characters)
  // gives a request that is already done with an error, and nothing is sent.
  std::shared_ptr<WebRequest> GetText(const std::string& url);
  std::shared_ptr<WebRequest> GetPicture(const std::string& url);

  // Moves every running request on as far as it can without waiting, and finishes those that
  // completed. The engine calls it at the end of every frame.
  void Poll();
  std::size_t Running() const;

  void SetLimits(const WebLimits& limits) { limits_ = limits; }
  const WebLimits& Limits() const { return limits_; }

  // Whether an address may be fetched or opened: http:// or https:// (any case) followed by a
  // host, with no blanks or control characters anywhere.
  static bool IsWebAddress(const std::string& url);

 private:
  struct Impl;
  std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind);
  void Finish(void* easy, int curlCode);
  // curl's write callback: keeps the bytes of one answer up to its size cap.
  static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user);
  std::unique_ptr<Impl> impl_;
  WebLimits limits_;
};

}  // namespace platform

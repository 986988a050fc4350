// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Web.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "platform/SharedLibrary.h"

namespace platform {

namespace {

// libcurl is loaded on the first web request, not at start: with it come the TLS, Kerberos,
// LDAP and SSH libraries it links (5 MiB of memory), and most runs fetch nothing. It is the
// same library the dynamic linker would load at start (the same name and search path).
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl entry points, looked up by name at run time. Each pointer takes its type from the
// curl header, so a lookup can't drift from the declared signature, and decltype alone makes no
// link-time reference to the library. The pointers may be called only when `loaded` is true.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  bool loaded = false;
};

// Loaded and set up once, on first use; never unloaded. Not loaded: web requests fail.
const Curl& Lib() {
  // The static's initialiser runs once, so a failed load is remembered too: later requests see
  // `loaded` false and don't try the library again.
  static const Curl lib = [] {
    Curl c;
    void* handle = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return c;
    auto find = [handle](auto& fn, const char* name) { return platform::FindFunction(handle, fn, name); };
    // The chain stops at the first missing name, so global_init is called only after every pointer
    // has been filled, and `loaded` needs both.
    c.loaded = find(c.global_init, "curl_global_init") && find(c.multi_init, "curl_multi_init") &&
               find(c.multi_cleanup, "curl_multi_cleanup") && find(c.multi_add_handle, "curl_multi_add_handle") &&
               find(c.multi_remove_handle, "curl_multi_remove_handle") &&
               find(c.multi_perform, "curl_multi_perform") && find(c.multi_info_read, "curl_multi_info_read") &&
               find(c.easy_init, "curl_easy_init") && find(c.easy_cleanup, "curl_easy_cleanup") &&
               find(c.easy_setopt, "curl_easy_setopt") && find(c.easy_getinfo, "curl_easy_getinfo") &&
               find(c.easy_strerror, "curl_easy_strerror") && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return c;
  }();
  return lib;
}

}  // namespace

struct Web::Impl {
  CURLM* multi = nullptr;
  // A transfer in progress. curl holds a bare pointer to the request, so this share must last
  // until the easy handle has been removed and cleaned up.
  struct Active {
    CURL* easy;
    std::shared_ptr<WebRequest> request;
  };
  std::vector<Active> active;
};

std::size_t Web::Receive(char* data, std::size_t size, std::size_t count, void* user) {
  WebRequest& r = *static_cast<WebRequest*>(user);
  const std::size_t n = size * count;
  // Returning less than was offered makes curl stop the transfer.
  if (r.text.size() + n > r.cap) {
    // Finish reads this flag to report the size, because curl itself only sees a failed write. An
    // answer of exactly `cap` bytes passes; one byte more is refused.
    r.overCap = true;
    return 0;
  }
  r.text.append(data, n);
  return n;
}

bool Web::IsWebAddress(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t hostAt = 0;
  if (head.rfind("http://", 0) == 0) hostAt = 7;
  else if (head.rfind("https://", 0) == 0) hostAt = 8;
  else return false;
  if (url.size() <= hostAt || url[hostAt] == '/') return false;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
  // refused as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

Web::Web() : impl_(std::make_unique<Impl>()) {}

Web::~Web() {
  // No multi handle means no request ever reached curl, so the library isn't loaded just to shut
  // down.
  if (!impl_->multi) return;
  const Curl& curl = Lib();
  // Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
  for (Impl::Active& a : impl_->active) {
    curl.multi_remove_handle(impl_->multi, a.easy);
    curl.easy_cleanup(a.easy);
  }
  curl.multi_cleanup(impl_->multi);
}

std::shared_ptr<WebRequest> Web::GetText(const std::string& url) { return Start(url, WebRequest::Kind::Text); }
std::shared_ptr<WebRequest> Web::GetPicture(const std::string& url) { return Start(url, WebRequest::Kind::Picture); }

// Never returns null: a request that can't start comes back already done, with its error set.
// Limits are read here, so a later SetLimits doesn't change a running request.
std::shared_ptr<WebRequest> Web::Start(const std::string& url, WebRequest::Kind kind) {
  auto r = std::make_shared<WebRequest>();
  r->kind = kind;
  r->url = url;
  r->cap = kind == WebRequest::Kind::Text ? limits_.maxTextBytes : limits_.maxPictureBytes;
  auto fail = [&](const std::string& why) {
    r->done = true;
    r->error = why;
    return r;
  };
  if (!IsWebAddress(url)) return fail("only http and https addresses are fetched");
  const Curl& curl = Lib();
  if (!curl.loaded) return fail("web requests are unavailable");
  if (!impl_->multi) impl_->multi = curl.multi_init();
  if (!impl_->multi) return fail("web requests are unavailable");
  CURL* easy = curl.easy_init();
  if (!easy) return fail("web requests are unavailable");
  // curl copies string options, so `url` needn't outlive this call.
  curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  // Keeps curl from using signals for its timeouts, which would affect the whole process.
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // An announced size above the cap is refused before the body comes; the write callback
  // stops the rest (answers without a length, or that lie about it).
  curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->cap));
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Web::Receive);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  curl.easy_setopt(easy, CURLOPT_USERAGENT, "FiftyUp/3.1");
  curl.easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  // Until this succeeds the handle isn't in `active`, so neither Poll nor the destructor would
  // free it.
  if (curl.multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    curl.easy_cleanup(easy);
    return fail("web requests are unavailable");
  }
  // Nothing is sent yet; the next Poll drives the transfer.
  impl_->active.push_back({easy, r});
  return r;
}

// A request its owner dropped still counts until the next Poll removes it.
std::size_t Web::Running() const { return impl_->active.size(); }

void Web::Poll() {
  if (impl_->active.empty()) return;
  const Curl& curl = Lib();
  // Requests nobody waits for any more are dropped, not finished.
  auto& active = impl_->active;
  for (auto it = active.begin(); it != active.end();) {
    // A count of one means only the Active entry still holds the request.
    if (it->request.use_count() == 1) {
      curl.multi_remove_handle(impl_->multi, it->easy);
      curl.easy_cleanup(it->easy);
      it = active.erase(it);
    } else {
      ++it;
    }
  }
  int running = 0;
  curl.multi_perform(impl_->multi, &running);
  int queued = 0;
  // Finish removes the handle, which invalidates `msg`, so its fields are passed by value and not
  // read afterwards.
  while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &queued))
    if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

// Settles one completed transfer: records the error or the result, then releases the handle and
// its entry. The plain parameter types keep curl's own out of the header.
void Web::Finish(void* easyHandle, int code) {
  CURL* easy = static_cast<CURL*>(easyHandle);
  auto& active = impl_->active;
  auto it = std::find_if(active.begin(), active.end(), [&](const Impl::Active& a) { return a.easy == easy; });
  if (it == active.end()) return;
  const Curl& curl = Lib();
  std::shared_ptr<WebRequest> r = it->request;
  curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r->status);
  const auto result = static_cast<CURLcode>(code);
  // The size cap is tested first, since a transfer stopped by Receive also carries a curl write
  // error that would hide the real cause. The HTTP status counts only when the transfer itself
  // succeeded.
  if (r->overCap || result == CURLE_FILESIZE_EXCEEDED)
    r->error = "answer larger than " + std::to_string(r->cap) + " bytes";
  else if (result != CURLE_OK)
    r->error = curl.easy_strerror(result);
  else if (r->status < 200 || r->status >= 300)
    r->error = "HTTP " + std::to_string(r->status);
  // Bytes received before a failure, or the body of an error page such as a 404, are not left for
  // Text() to return.
  if (!r->error.empty()) {
    r->text.clear();
  } else if (r->kind == WebRequest::Kind::Picture) {
    const std::vector<std::uint8_t> bytes(r->text.begin(), r->text.end());
    r->text.clear();
    r->picture = Texture::DecodePng(bytes);
    if (!r->picture) r->error = "not a PNG picture of an acceptable size";
  }
  // Set once text, picture and error are final, so an owner that sees Done() can read them.
  r->done = true;
  curl.multi_remove_handle(impl_->multi, easy);
  curl.easy_cleanup(easy);
  active.erase(it);
}

}  // namespace platform

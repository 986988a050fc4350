// SPDX-License-Identifier: GPL-3.0-or-later
#include "promotion/AppAutomation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <system_error>

#include "framework/global.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/Web.h"
#include "promotion/PromotionContract.h"
#include "promotion/AAButton.h"
#include "shell/CrossPromotion.h"
#include "shell/Main.h"
#include "shell/PlayerData.h"

#ifndef FIFTYUP_PROMOTION_URL
// Fetches the promotion data, checks it and brings the stored pictures up to date without blocking
// a frame. LoadAAData sends a request with a fresh key, Update polls it, and ProcessAAData
// verifies the answer against that key, stores it and queues its pictures. The queue is one
// string; LoadNextImage takes items from it until a download starts, and FinishImageRequest saves
// the picture and calls LoadNextImage again. The two in-process flags allow one data request and
// one download at a time. What has to last between runs is kept in the player's store, reached
// through GetKey and SetKey.
#define FIFTYUP_PROMOTION_URL ""
#endif

namespace {
// The longest piece of a refused answer that goes into the log.
constexpr std::size_t kLoggedAnswerChars = 2000;

// Suffixes of the store keys that go with an image key. FinishImageRequest writes the same set one
// by one, so a field added here has to be added there too.
const char* const kImageFields[] = {"-WIDTH", "-HEIGHT", "-URL", "-LINKNAME", "-LINKURL", "-DATETIME"};

// The image queue separates items with "|" and the fields of an item with "~", so a text holding
// either would break up its item.
bool QueueSafe(const std::string& s) { return s.find('~') == std::string::npos && s.find('|') == std::string::npos; }
}  // namespace

AppAutomation* AppAutomation::Install() {
  // The shell reaches the promotion through these two hooks, which are filled before the loader
  // object is made.
  CrossPromotion::ShowOtherApps() = [] { return AppAutomation::ShowOtherApps(); };
  CrossPromotion::MakeButton() = [](TavObject* pParent, float pWidth) -> TavObject* {
    AAButton* button = NewObject<AAButton>("MainMenu: CrossPromote");
    button->Set(pParent, pWidth);
    return button;
  };
  return NewObject<AppAutomation>(kObjectName);
}

// Hands out a reference to the one shared string, so a caller can replace the built-in address at
// run time; later requests and picture addresses use the new value.
std::string& AppAutomation::ServiceAddress() {
  static std::string address = FIFTYUP_PROMOTION_URL;
  return address;
}

AppAutomation* AppAutomation::Find() {
  if (!platform::Engine::Exists()) return nullptr;
  platform::SceneObject* so = platform::Engine::Get().Find(kObjectName);
  return so ? so->GetComponent<AppAutomation>() : nullptr;
}

std::string AppAutomation::GetKey(const std::string& pKey) {
  Main* main = Main::Instance();
  return main ? main->GetKey(pKey) : "";
}

void AppAutomation::SetKey(const std::string& pKey, const std::string& pValue, bool pCommit) {
  Main* main = Main::Instance();
  if (!main) return;
  // Only the PlayerData route takes the commit flag. Before that object exists the value goes
  // through Main instead and pCommit has no effect.
  if (PlayerData* data = main->oPlayerData) data->SetKey(pKey, pValue, pCommit);
  else main->SetKey(pKey, pValue);
}

void AppAutomation::SaveStore() {
  Main* main = Main::Instance();
  if (PlayerData* data = main ? main->oPlayerData.Get() : nullptr) data->Store().Save();
}

bool AppAutomation::ShowOtherApps() { return GetKey(kShowKey) != "NO"; }

void AppAutomation::Start() {
  // A second call must not start another load or rename the object.
  if (bStarted) return;
  bStarted = true;
  name = kObjectName;
  if (ShowOtherApps()) LoadAAData();
}

void AppAutomation::Update() {
  TavObject::Update();
  // The data request is looked at first, so a picture download that its answer starts can already
  // be polled in this same update.
  if (oDataRequest && oDataRequest->Done()) FinishDataRequest();
  if (oImageRequest && oImageRequest->Done()) FinishImageRequest();
}

std::string AppAutomation::DateTimeNow() {
  const platform::LocalDateTime t = platform::Engine::Get().GetDevice().Now();
  char text[32];
  // The zero padding keeps the date part at ten characters, the least that IsToday accepts.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                t.second);
  return text;
}

bool AppAutomation::IsToday(const std::string& pDateTime) {
  int month = 0, day = 0, year = 0;
  // A text under ten characters, such as the "" left by ResetDateTime, counts as not today, as
  // does one without three numbers.
  if (pDateTime.size() < 10 || std::sscanf(pDateTime.c_str(), "%2d/%2d/%4d", &month, &day, &year) != 3) return false;
  const platform::LocalDateTime t = platform::Engine::Get().GetDevice().Now();
  return year == t.year && month == t.month && day == t.day;
}

bool AppAutomation::LoadAAData() {
  // The date is stored only with an accepted answer, so after a failed or refused request a later
  // call on the same day asks again.
  if (IsToday(GetKey(kDateKey))) return false;
  if (bLoadingDataInProcess) return true;
  std::string base = ServiceAddress();
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) {
    // A children's game never contacts a host nobody configured.
    static bool said = false;
    if (!said) platform::Log("AppAutomation: no promotion address configured (--promotion-url); nothing is fetched");
    said = true;
    return false;
  }
  // The key stays in the member because ProcessAAData needs it to check the echo in the answer.
  sRandomKey = GenerateRandomKey(global::AppID(), global::IsGooglePlay() ? 3 : 2);
  bLoadingDataInProcess = true;
  ++iDataRequests;
  oDataRequest = platform::Engine::Get().GetWeb().GetText(base + kDataPath + "?k1=" + sRandomKey);
  return true;
}

void AppAutomation::ResetDateTime() { SetKey(kDateKey, ""); }

// Builds a string of digits: two for each of five letters, then a random run of 20 to 50, two for
// the store code, and last the check made from the first ten. "AB" is padded with blanks and
// starts the key with "0102000000"; DecodeKey turns that into "75324|552", so the key ends in
// "75324552". The random run keeps the length and content of keys varying, while the first ten
// digits stay fixed for an app code.
std::string AppAutomation::GenerateRandomKey(const std::string& pAppCode, int pStoreCode) {
  static const std::string kLetters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string code = pAppCode;
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Pads a short code and cuts a long one, so the letters fill exactly ten digits.
  code.resize(5, ' ');
  std::string key;
  for (char c : code) {
    const std::size_t at = kLetters.find(c);
    // A character outside the list, such as a digit, is written as "00", the same as a blank.
    const int position = at == std::string::npos ? 0 : static_cast<int>(at);
    key += static_cast<char>('0' + position / 10);
    key += static_cast<char>('0' + position % 10);
  }
  const int count = static_cast<int>(global::RandomNumber(20, 50, true));
  for (int i = 0; i < count; ++i) key += static_cast<char>('0' + static_cast<int>(global::RandomNumber(0, 9, true)));
  const std::string store = "0000" + std::to_string(pStoreCode);
  // Keeps the last two digits, so 3 becomes "03".
  key += store.substr(store.size() - 2);
  std::string check = DecodeKey(key.substr(0, 10));
  std::erase(check, '|');
  return key + check;
}

std::string AppAutomation::DecodeKey(const std::string& pKey) { return promotion::DecodeKey(pKey); }

bool AppAutomation::VerifyKey(const std::string& pKey, const std::string& pData) {
  return promotion::VerifyKey(pKey, pData);
}

void AppAutomation::FinishDataRequest() {
  // Moving the pointer out empties the member, so the next Update does not finish the same request
  // again. The flag is cleared on failure as well, or no later request could start.
  std::shared_ptr<platform::WebRequest> request = std::move(oDataRequest);
  bLoadingDataInProcess = false;
  if ((request->Error() + " ").size() > 1)
    platform::Log("AppAutomation LoadAADataCoroutine  Error=" + request->Error());
  else
    ProcessAAData(request->Text());
}

bool AppAutomation::ProcessAAData(const std::string& pData) {
  const std::size_t open = pData.find("<AADATA>");
  const std::size_t close = pData.find("</AADATA>");
  // All checks come before the first write, so a refused answer leaves the earlier data and its
  // date in place.
  if (!VerifyKey(sRandomKey, pData) || open == std::string::npos || close == std::string::npos || close < open) {
    platform::Log("AppAutomation ProcessAAData  DATA NOT VALID!  pData=" + pData.substr(0, kLoggedAnswerChars));
    return false;
  }
  SetKey(kDataKey, pData, false);
  // This commit also takes the uncommitted data key to disk. The date is set before any picture
  // arrives, so a failed download waits until an answer is processed again.
  SetKey(kDateKey, DateTimeNow(), true);

  auto url = [&](const std::string& pName, const std::string& pKey) {
    const std::string address = ImageURL(pName);
    if (address.empty()) platform::Log("AppAutomation ProcessAAData  PICTURE NAME REFUSED (" + pKey + "): " + pName);
    return address;
  };
  // A refused link becomes "", and the picture is still fetched, just without a link.
  auto link = [&](const std::string& pLink, const std::string& pKey) {
    if (pLink.empty() || (platform::Web::IsWebAddress(pLink) && QueueSafe(pLink))) return pLink;
    platform::Log("AppAutomation ProcessAAData  LINK REFUSED (" + pKey + "): " + pLink);
    return std::string();
  };

  const std::string button = global::GetXMLTag(pData, "AABUTTON");
  // An empty section removes the stored button picture, while a refused name leaves the stored one
  // as it was.
  if (button.empty()) {
    ClearImage("AAButton");
  } else if (const std::string address = url(button, "AAButton"); !address.empty()) {
    AddImageToQueue("AAButton", address, "", "");
  }
  for (int n = 1; n <= kMaxApps; ++n) {
    const std::string key = "AAApp" + std::to_string(n);
    const std::string app = global::GetXMLTag(pData, "AAAPP" + std::to_string(n));
    const std::string picture = global::GetFromList(app, 3, "|");
    // An app without a picture is skipped and its stored picture stays, unlike the button and the
    // news, where an empty picture name clears it.
    if (app.empty() || picture.empty()) continue;
    const std::string linkName = global::GetFromList(app, 2, "|");
    // List positions count from 1: the link name is field 2, the picture field 3 and the link
    // field 4. An unsafe link name is dropped rather than losing the whole entry.
    if (const std::string address = url(picture, key); !address.empty())
      AddImageToQueue(key, address, QueueSafe(linkName) ? linkName : "", link(global::GetFromList(app, 4, "|"), key));
  }
  for (int n = 1; n <= kMaxNews; ++n) {
    const std::string key = "AANews" + std::to_string(n);
    const std::string news = global::GetXMLTag(pData, "AANEWS" + std::to_string(n));
    if (news.empty()) continue;
    const std::string picture = global::GetFromList(news, 2, "|");
    // A missing news section changes nothing; one that is present but names no picture clears the
    // slot.
    if (picture.empty()) {
      ClearImage(key);
    } else if (const std::string address = url(picture, key); !address.empty()) {
      AddImageToQueue(key, address, "", link(global::GetFromList(news, 3, "|"), key));
    }
  }
  return true;
}

void AppAutomation::ClearImage(const std::string& pKey) {
  SetKey(pKey, "", false);
  for (const char* field : kImageFields) {
    const std::string f = field;
    // The sizes are reset to "0" and not to "", so they still read as numbers.
    SetKey(pKey + f, f == "-WIDTH" || f == "-HEIGHT" ? "0" : "", false);
  }
  SaveStore();
}

void AppAutomation::AddImageToQueue(const std::string& pKey, const std::string& pURL, const std::string& pLinkName,
                                    const std::string& pLinkURL) {
  sLoadImageQueue = global::AddToList(sLoadImageQueue, pKey + "~" + pURL + "~" + pLinkName + "~" + pLinkURL, "|", true);
  LoadNextImage();
}

void AppAutomation::LoadNextImage() {
  // LoadAAImage returns without starting anything for an unchanged picture. The flag then stays
  // false and the loop goes on to the next item; a started download ends the loop.
  while (!bLoadingImageInProcess && !sLoadImageQueue.empty()) {
    const std::string item = global::GetFromList(sLoadImageQueue, 1, "|");
    const std::size_t bar = sLoadImageQueue.find('|');
    // The item leaves the queue before it is loaded, so each pass shortens the queue and the loop
    // must end.
    sLoadImageQueue = bar == std::string::npos ? "" : sLoadImageQueue.substr(bar + 1);
    LoadAAImage(global::GetFromList(item, 2, "~"), global::GetFromList(item, 1, "~"),
                global::GetFromList(item, 3, "~"), global::GetFromList(item, 4, "~"));
  }
}

// Starts the download and keeps the item's fields in members until FinishImageRequest stores them.
// There is one set of these members, so a second download must not start while one runs.
void AppAutomation::LoadAAImage(const std::string& pURL, const std::string& pKey, const std::string& pLinkName,
                                const std::string& pLinkURL) {
  // Unchanged address, link and file: nothing to fetch (the caller moves on to the next item).
  if (GetKey(pKey + "-URL") == pURL && GetKey(pKey + "-LINKURL") == pLinkURL && !StoredImageFile(pKey).empty())
    return;
  bLoadingImageInProcess = true;
  ++iImageDownloads;
  sImageKey = pKey;
  sImageURL = pURL;
  sImageLinkName = pLinkName;
  sImageLinkURL = pLinkURL;
  oImageRequest = platform::Engine::Get().GetWeb().GetPicture(pURL);
}

void AppAutomation::FinishImageRequest() {
  std::shared_ptr<platform::WebRequest> request = std::move(oImageRequest);
  std::string error = request->Error();
  if (error.empty()) {
    // Written beside and then renamed over the old file, so a crash never leaves half a picture.
    const std::string path = ImageFilePath(sImageKey);
    const std::string temporary = path + ".part";
    std::error_code ec;
    // An error here is not tested; if the folder is missing, SavePng fails next and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!request->Picture()->SavePng(temporary)) {
      error = "could not write " + temporary;
    } else {
      std::filesystem::rename(temporary, path, ec);
      if (ec) error = "could not write " + path + ": " + ec.message();
    }
    if (error.empty()) {
      // The keys are written only once the file is in place. Otherwise a matching "-URL" could
      // describe a picture that was never saved.
      SetKey(sImageKey, path, false);
      SetKey(sImageKey + "-WIDTH", std::to_string(request->Picture()->Width()), false);
      SetKey(sImageKey + "-HEIGHT", std::to_string(request->Picture()->Height()), false);
      SetKey(sImageKey + "-URL", sImageURL, false);
      SetKey(sImageKey + "-LINKNAME", sImageLinkName, false);
      SetKey(sImageKey + "-LINKURL", sImageLinkURL, false);
      SetKey(sImageKey + "-DATETIME", DateTimeNow(), false);
      SaveStore();
    } else {
      std::filesystem::remove(temporary, ec);
    }
  }
  if (!error.empty()) platform::Log("AppAutomation LoadAAImageCoroutine  Error=" + error);
  // Reached after success and failure alike, so one bad picture does not stop the rest of the
  // queue.
  bLoadingImageInProcess = false;
  LoadNextImage();
}

std::string AppAutomation::ImageURL(const std::string& pPictureName) {
  if (!promotion::IsSafePictureName(pPictureName)) return "";
  std::string base = ServiceAddress();
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The name check has ensured exactly one dot, so rfind always finds it. The postfix goes before
  // it: with a postfix "X", "pic.png" would become "picX.png".
  const std::size_t dot = pPictureName.rfind('.');
  const std::string file = pPictureName.substr(0, dot) + global::ResPostfix(true, true) + pPictureName.substr(dot);
  // The name the server is asked for must pass the same check (the postfix makes it longer).
  if (!promotion::IsSafePictureName(file)) return "";
  return base + kImagePath + file;
}

std::string AppAutomation::ImageFilePath(const std::string& pKey) {
  std::string folder = platform::Engine::Exists() ? platform::Engine::Get().Config().dataDirectory : "";
  if (folder.empty()) folder = platform::DefaultDataDirectory();
  return folder + "/" + pKey + ".png";
}

std::string AppAutomation::StoredImageFile(const std::string& pKey) {
  const std::string stored = GetKey(pKey);
  // Only the file this game writes for the key: a store edited to point elsewhere reads as
  // no picture, and the picture is fetched again.
  if (stored.empty() || stored != ImageFilePath(pKey)) return "";
  std::error_code ec;
  // The form with an error code does not throw; a file that cannot be examined reads as missing.
  return std::filesystem::is_regular_file(stored, ec) ? stored : "";
}

std::shared_ptr<platform::Texture> AppAutomation::LoadStoredPicture(const std::string& pKey) {
  const std::string path = StoredImageFile(pKey);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that does not decode gives null, the same result as no stored picture.
  auto picture = platform::Texture::DecodePng(bytes);
  if (picture) picture->SetName(pKey);
  return picture;
}

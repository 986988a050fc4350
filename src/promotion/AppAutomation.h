// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The promotion loader: once a day it asks the promotion service for its data (the maker's
// apps, news and the main-menu button picture), checks the answer's key echo, keeps the answer
// in the store and downloads the pictures it names, one at a time, into the player's data
// folder. Screens read what it stored, so the promotion works offline with the last data.
//
// It is the object named "AA", a root of its own beside the driver. It only ever contacts the
// address it was configured with (--promotion-url, or the build's FIFTYUP_PROMOTION_URL); with
// none it sends nothing at all.
#include <memory>
#include <string>

#include "framework/TavObject.h"

namespace platform {
class Texture;
class WebRequest;
}

class AppAutomation : public TavObject {
 public:
  static constexpr const char* kObjectName = "AA";
  static constexpr const char* kDataKey = "AAData";
  static constexpr const char* kDateKey = "AAData-DATETIME2";
  static constexpr const char* kShowKey = "OtherAppsShow";
  static constexpr const char* kDataPath = "/aa/aa.asp";
  static constexpr const char* kImagePath = "/aa/images/";
  static constexpr int kMaxApps = 6;
  static constexpr int kMaxNews = 3;

  bool bLoadingDataInProcess = false;
  bool bLoadingImageInProcess = false;
  std::string sLoadImageQueue;
  std::string sRandomKey;

  // Makes the loader (the scene object "AA", after the driver so that the store is up when it
  // starts) and hands the shell its entries to the promotion (shell/CrossPromotion.h).
  static AppAutomation* Install();
  // The promotion service's base address ("http://host:port"); "" means there is none.
  static std::string& ServiceAddress();
  // The loader of this run, or null.
  static AppAutomation* Find();
  // False only when the player switched the promotion off ("OtherAppsShow" = "NO").
  static bool ShowOtherApps();

  void Start() override;
  void Update() override;
  const char* ClassName() const override { return "AppAutomation"; }

  // False when today's data was already fetched; otherwise starts a data request (unless one
  // runs) and returns true.
  bool LoadAAData();
  // Forgets the date of the last answer, so that the next LoadAAData fetches again.
  static void ResetDateTime();

  std::string GenerateRandomKey(const std::string& pAppCode, int pStoreCode);
  static std::string DecodeKey(const std::string& pKey);
  static bool VerifyKey(const std::string& pKey, const std::string& pData);
  // Checks, stores and acts on an answer; false (with a log line) when it is refused.
  bool ProcessAAData(const std::string& pData);

  static void ClearImage(const std::string& pKey);
  void AddImageToQueue(const std::string& pKey, const std::string& pURL, const std::string& pLinkName,
                       const std::string& pLinkURL);
  void LoadNextImage();
  void LoadAAImage(const std::string& pURL, const std::string& pKey, const std::string& pLinkName,
                   const std::string& pLinkURL);

  // Where a feed picture is downloaded from: the image folder + the name with the resolution
  // postfix before its extension. "" for a name that is not a safe picture name.
  static std::string ImageURL(const std::string& pPictureName);
  // The file an image key's picture is kept in, inside the player's data folder.
  static std::string ImageFilePath(const std::string& pKey);
  // The stored picture file of an image key, when it is the file this game wrote and it is
  // still there; "" otherwise.
  static std::string StoredImageFile(const std::string& pKey);
  // The stored picture of an image key, decoded with the same checks as a download; null when
  // there is none.
  static std::shared_ptr<platform::Texture> LoadStoredPicture(const std::string& pKey);
  // The local date and time as stored ("MM/dd/yyyy HH:mm:ss"), and whether such a text names
  // today's date.
  static std::string DateTimeNow();
  static bool IsToday(const std::string& pDateTime);
  // Store access for the promotion (the loader is not in the driver's tree).
  static std::string GetKey(const std::string& pKey);
  // Without pCommit the write waits for the next committed one or SaveStore (several keys of
  // one picture go to disk in one commit, not one each).
  static void SetKey(const std::string& pKey, const std::string& pValue, bool pCommit = true);
  static void SaveStore();

  // How many data requests and picture downloads this loader started (tests).
  int DataRequestsStarted() const { return iDataRequests; }
  int ImageDownloadsStarted() const { return iImageDownloads; }

 private:
  void FinishDataRequest();
  void FinishImageRequest();
  std::shared_ptr<platform::WebRequest> oDataRequest, oImageRequest;
  std::string sImageKey, sImageURL, sImageLinkName, sImageLinkURL;
  int iDataRequests = 0, iImageDownloads = 0;
  bool bStarted = false;
};

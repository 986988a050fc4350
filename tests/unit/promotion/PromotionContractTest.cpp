// SPDX-License-Identifier: GPL-3.0-or-later
// The contract between the game and the feed server: the key transform worked by hand on one
// key, its shape on every length, the echo the server writes passing the game's check, and
// the picture names that may and may not reach a download address.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "promotion/PromotionContract.h"

namespace {

// Pins down the text both sides of the feed exchange must agree on, using fixed inputs and no
// server. A key is turned into a list of items joined by '|', the echo is built from the same key,
// and the check accepts an answer only when it carries that key's echo. Request keys and picture
// names are tested apart from this, each with accepted and refused examples.
TEST(PromotionContract, TheKeyTransformWorkedByHand) {
  // "2618220000" + "12" at positions 0..11:
  //   digits d:   2 6 1 8 2 2 0 0 0 0 1 2
  //   7d+3i+5:   19 50 18 70 31 34 23 26 29 32 42 62
  //   mod 10:     9 0 8 0 1 4 3 6 9 2 2 2  (3i only matters mod 10)
  //   runs of 4:  9080, 1436, 9222
  //   factors:    (d3 + 1)(d7 + 2) = (8 + 1)(0 + 2) = 18
  //   scaled:     163440, 25848, 165996; pairs: 163440 + 25848, 165996
  EXPECT_EQ(promotion::DecodeKey("261822000012"), "189288|165996");
}

TEST(PromotionContract, ShortKeysGiveNothingAndLongerKeysGiveOneItemPerEightDigits) {
  EXPECT_EQ(promotion::DecodeKey(""), "");
  EXPECT_EQ(promotion::DecodeKey("123456789"), "");
  // Ten digits is the shortest key here that gives items. The expected counts round up: 10 and 16
  // digits give 2, 17 gives 3, 40 gives 5 and 95 gives 12.
  for (std::size_t length : {10u, 16u, 17u, 40u, 95u}) {
    const std::string key(length, '7');
    const std::string list = promotion::DecodeKey(key);
    // Items are separated by '|', not ended by it, so the count is one more than the separators.
    // An empty list would also count as 1, which is why empty results are checked by text above.
    const std::size_t items = std::count(list.begin(), list.end(), '|') + 1;
    EXPECT_EQ(items, (length + 7) / 8) << length;
    EXPECT_EQ(promotion::DecodeKey(key), list) << "the transform is deterministic";
  }
}

TEST(PromotionContract, TheServersEchoPassesAndAnyOtherFails) {
  const std::string key = "26182200004518273645091827364501928374650303";
  const std::string echo = promotion::KeyEcho(key);
  EXPECT_TRUE(promotion::VerifyKey(key, "<AADATA>" + echo + "</AADATA>"));
  EXPECT_FALSE(promotion::VerifyKey(key, "<AADATA></AADATA>")) << "no echo";
  // This key starts with the same ten digits as the right one, so agreeing on the beginning is not
  // enough.
  EXPECT_FALSE(promotion::VerifyKey(key, "<AADATA>" + promotion::KeyEcho("2618220000999999999999999903") + "</AADATA>"))
      << "the echo of another key";
  std::string wrong = echo;
  // Picks a digit that differs from whatever stands there, so the changed echo can never equal the
  // right one.
  wrong[5] = wrong[5] == '1' ? '2' : '1';
  EXPECT_FALSE(promotion::VerifyKey(key, wrong)) << "one digit changed";
  EXPECT_TRUE(promotion::VerifyKey("short", "")) << "a key too short to transform has nothing to check";
}

TEST(PromotionContract, RequestKeysAreTenToTwoHundredDigits) {
  EXPECT_TRUE(promotion::IsRequestKey("2618220000"));
  EXPECT_TRUE(promotion::IsRequestKey(std::string(200, '5')));
  for (const std::string& bad : {std::string("261822000"), std::string(201, '5'), std::string("26182200001a"),
                                std::string("2618220000 1"), std::string("")})
    EXPECT_FALSE(promotion::IsRequestKey(bad)) << bad;
}

TEST(PromotionContract, OnlyPlainPictureNamesPass) {
  for (const char* good : {"MoreFun.png", "App_Fifty-Up2.png", "a.b", "NewsHiRes.PNG"})
    EXPECT_TRUE(promotion::IsSafePictureName(good)) << good;
  // The entry with a zero byte passes its length, 7, because a plain literal would end at that
  // byte and test only "a". The last entry is 65 characters long.
  const std::string bad[] = {"",
                             "png",
                             ".png",
                             "name.",
                             "a/b.png",
                             "../aa.txt",
                             "..png",
                             "a..png",
                             "%2e%2e.png",
                             "%2e%2e%2fstore.png",
                             "a\\b.png",
                             std::string("a\0b.png", 7),
                             "a b.png",
                             "a.tar.gz",
                             "a.p/g",
                             "~user.png",
                             "a|b.png",
                             std::string(61, 'a') + ".png"};
  for (const std::string& name : bad) EXPECT_FALSE(promotion::IsSafePictureName(name)) << name;
}

}  // namespace

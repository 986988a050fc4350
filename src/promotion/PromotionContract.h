// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game and the promotion feed server agree on: the request key's check transform,
// the key echo the server answers with, and which picture names and link addresses are
// acceptable. Plain standard C++ with no engine in it, so that the server is built from the
// same source as the game.
#include <string>

namespace promotion {

// The key transform. A key of at least 10 characters becomes a "|" list of numbers:
//   1. every character c at position i (from 0) becomes the digit (7·d + 3·i + 5) mod 10,
//      d being c's digit value (anything but a decimal digit counts as 0);
//   2. the digits are cut into runs of four (the last run may be shorter), each read as a
//      decimal number g;
//   3. each run is scaled: g · (d3 + 1) · (d7 + 2), d3 and d7 being the digit values of the
//      key's 4th and 8th characters;
//   4. neighbouring results are added in pairs (1st + 2nd, 3rd + 4th, ...; an odd last one
//      stays alone), and the sums, in order, are the list's items.
// A key shorter than 10 characters gives "".
std::string DecodeKey(const std::string& pKey);

// The text between the first "<" + tag + ">" and the first "</" + tag + ">"; "" when either is
// missing or the closing tag comes first.
std::string Section(const std::string& pData, const std::string& pTag);

// The answer carries item n of DecodeKey(key) in its section "DK" + n; an empty list passes.
bool VerifyKey(const std::string& pKey, const std::string& pData);
// The sections "<DK1>..</DK1><DK2>.." the server writes for a key.
std::string KeyEcho(const std::string& pKey);
// A request key the server accepts: 10 to 200 decimal digits.
bool IsRequestKey(const std::string& pKey);

// A picture name as the feed may give it: a base of letters, digits, "_" and "-", one ".",
// an extension of letters and digits; 3 to 64 characters. Nothing that could name a folder, go
// up one ("..", "%2e%2e"), or hide a blank or control character passes.
bool IsSafePictureName(const std::string& pName);

}  // namespace promotion

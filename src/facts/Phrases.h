// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every sentence and name the game reads aloud, and the name of the recording of each.
//
// The voice is rendered offline, one recording per whole phrase, so every sentence keeps the
// natural rise and fall of a spoken line. The game finds a phrase's recording by a hash of its
// exact text ("speech/" + 16 hex digits, a clip of the sounds folder); the asset pipeline asks
// the game for the full list (`fifty-up --list-phrases`) and renders each line of it.
#include <string>
#include <vector>

class StateData;

namespace phrases {

// The clip name of a phrase's recording: "speech/" + the FNV-1a 64-bit hash of its text.
std::string ClipName(const std::string& pText);

// What a flash card reads when its speaker button is tapped, in reading order.
std::vector<std::string> CardFacts(const StateData& pData, int pStateID);
// The four facts the talking state of My States opens with (name, capital, abbreviation,
// nickname); a neighbour and the borders with Canada and Mexico follow (NeighbourFact, ...).
std::vector<std::string> TalkingFacts(const StateData& pData, int pStateID);
std::string NeighbourFact(const std::string& pName, const std::string& pNeighbour);

// The fixed lines of the talking states: the greetings and progress of My States and the
// questions of the popups. (Lines with a player's name in them cannot be recorded ahead.)
std::vector<std::string> SpokenLines(const StateData& pData);

// Every phrase the game can say, once each, in a fixed order: names, the questions of every
// kind with both their wordings, the answer sentences, the talking states' lines, the facts of
// My States and of the flash cards.
std::vector<std::string> All(const StateData& pData);

}  // namespace phrases

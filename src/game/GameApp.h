// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game as a program: the command line, building the engine with the "Main" and "Camera"
// scene objects, running frames (in a window or headless), screenshots and the tree dump.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
  std::string path;
  long long frame = -1;  // -1: after the last frame
};

struct GameOptions {
  bool headless = false;
  int width = 0, height = 0;
  long long frames = -1;  // -1: run until the window closes
  std::vector<ScreenshotRequest> screenshots;
  bool dumpTree = false;
  std::optional<std::uint64_t> seed;
  std::string dataDirectory;
  std::string assetDirectory;
  std::string startScreen;  // the screen after the splash, instead of "Main Menu"
  std::string touchScript;
  bool fullscreen = false;
  std::string frameTimes;  // CSV of every frame's cost; empty: none
  // --questions N: print N question records for the current player's choices, then exit.
  long long questions = -1;
  bool mute = false;  // start with the sound off (M toggles it)
  // --report PLAYER with --report-file and/or --report-csv: write the grown-ups' report instead
  // of running the game.
  std::string reportPlayer, reportFile, reportCsv;
  std::string promotionUrl;  // the promotion feed's base address; "" keeps the build's own
  std::optional<bool> readAloud;  // forces reading aloud on or off for every player
  bool listPhrases = false;       // print every phrase the voice can say and exit
};

enum class ParseResult { Run, Help, Version, Error };

// Reads the arguments into `options`; on Error, `error` says what was wrong.
ParseResult ParseCommandLine(const std::vector<std::string>& args, GameOptions& options, std::string& error);
std::string UsageText();

// Defines the sprite materials the driver loads at start: the normal one and the two
// cross-fade materials, all white.
void DefineSpriteMaterials();
// Creates the scene the game expects: "Camera" with the orthographic camera and MainCamera,
// and "Main" with the driver (which builds everything else when it first runs).
void BuildScene();

// Builds the engine and the game and runs it. Returns the process exit code.
int RunGame(const GameOptions& options);

// Writes `count` question records as the generator makes them, one per line, through the
// running driver (which has set the current player's question choices, or all of them).
void PrintQuestions(long long count, std::ostream& out);
// Writes every phrase the game can read aloud, one a line: its clip name, a tab, its text.
void ListPhrases(std::ostream& out);

// Writes the game's object tree under "Main" (name, class, position, alpha, visibility), one
// object per line, children indented.
void DumpTree(std::ostream& out);

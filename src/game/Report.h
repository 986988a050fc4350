// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grown-ups' report from the command line: one player's progress as a self-contained HTML
// page (the progress map embedded as a PNG, the figures and the lists, one printed A4 page)
// and the player's fact memory as CSV, one row per fact. It reads the store without writing
// to it and needs no window.
#include <iosfwd>
#include <string>

#include "study/PlayerProgress.h"

class StateData;

struct ReportOptions {
  std::string player;  // a profile number 1..6 or a player's name
  std::string htmlFile, csvFile;
  std::string dataDirectory, assetDirectory;
};

// Writes the requested files. Returns the exit code: 0, or 2 (with one line on `pErrors`) for
// a missing store, an unknown player or a file that cannot be written.
int RunReport(const ReportOptions& pOptions, std::ostream& pErrors);

// The page and the table themselves (tests, and RunReport).
std::string ProgressHtml(const PlayerProgress& pProgress, const StateData& pStates, const std::string& pMapPng);
std::string FactMemoryCsv(const PlayerProgress& pProgress, const StateData& pStates);
std::string HtmlEscaped(const std::string& pText);
std::string Base64(const std::string& pBytes);

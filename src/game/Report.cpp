// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Report.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>

#include "facts/StateData.h"
#include "framework/TavObject.h"
#include "framework/global.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "shell/PlayerData.h"
#include "study/ProgressMap.h"

namespace {

using FactSummary::Knowledge;

// Writes one player's progress to an HTML page, a CSV file or both, without running a frame of the
// game. RunReport opens the store read-only, loads the player and state data inside a headless
// engine, finds the profile and gathers its progress once. ProgressHtml and FactMemoryCsv turn
// that progress into text and WriteFile puts it on disk. The text builders touch no files, and a
// failure ends with a message on the given stream and exit code 2.
std::string Lower(std::string s) {
  // The cast matters: char may be signed, and std::tolower is undefined for negative values other
  // than EOF, as bytes beyond ASCII would be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside it. A 5" disc becomes "A 5"" disc" with quotes around the whole.
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The three values stand in the order of the page's heading: easy, medium, hard.
std::string Scores(const std::array<int, 3>& s, bool seconds) {
  return ScoreText(s[0], seconds) + " / " + ScoreText(s[1], seconds) + " / " + ScoreText(s[2], seconds);
}

// The profile PLAYER names: a number 1..6 of a player that exists, or a player's name (any case).
int FindPlayer(PlayerData& data, const std::string& player) {
  // Text that reads as a number is taken as a profile number and does not go on to the name
  // search, so "7" gives -1 even if a player is called that.
  int number = 0;
  if (global::TryParseInt(player, number))
    return number >= 1 && number <= PlayerData::kMaxProfile && data.ProfileCreated(number) ? number : -1;
  // When two players share a name, the lowest profile number wins.
  for (int p = 1; p <= PlayerData::kMaxProfile; ++p)
    if (data.ProfileCreated(p) && Lower(data.NameFromProfileNumber(p)) == Lower(player)) return p;
  return -1;
}

// Replaces an existing file. Binary mode keeps the line ends as they were built on every platform.
bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  // Closed here and not left to the destructor, because buffered text may fail to reach the disk
  // only at this point, and the test below would miss it.
  if (out) out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

// Both kinds of quote are replaced too, so the result fits inside an attribute as well as between
// tags. It is for plain text: escaping twice would turn &amp; into &amp;amp;.
std::string HtmlEscaped(const std::string& pText) {
  std::string out;
  for (char c : pText) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Three bytes make a 24-bit number, which is cut into four digits of 6 bits. Missing bytes at the
// end count as 0 and their digits become =. The two bytes "Ma" (77, 97) give the digits 19, 22 and
// 4 and one =, so "TWE=".
std::string Base64(const std::string& pBytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact length, rounded up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve((pBytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < pBytes.size(); i += 3) {
    // Without the cast to unsigned char a byte of 128 or more could become negative and spoil the
    // upper bits of n.
    const unsigned a = static_cast<unsigned char>(pBytes[i]);
    const unsigned b = i + 1 < pBytes.size() ? static_cast<unsigned char>(pBytes[i + 1]) : 0;
    const unsigned c = i + 2 < pBytes.size() ? static_cast<unsigned char>(pBytes[i + 2]) : 0;
    const unsigned n = a << 16 | b << 8 | c;
    // The shift binds more tightly than &, so this is (n >> 18) & 63.
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < pBytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < pBytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// Builds the whole page in memory. The styles and the map are inside it, so it needs no other
// file. pMapPng holds the raw bytes of the PNG, not a path.
std::string ProgressHtml(const PlayerProgress& p, const StateData& states, const std::string& pMapPng) {
  std::ostringstream h;
  // Escaped once here, for the title and the heading alike.
  const std::string name = HtmlEscaped(p.name);
  // Every completed set of all states adds 50 to those earned now: 12 states and one completed set
  // give 62.
  const int earned = static_cast<int>(p.statesEarned.size()) + 50 * p.allStatesCompleted;
  h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    << "<title>Fifty Up progress: " << name << "</title>\n<style>\n"
    << "@page { size: A4; margin: 10mm; }\n"
    << "body { font-family: Arial, Helvetica, sans-serif; font-size: 9pt; color: #222; margin: 0 auto; max-width: 190mm; }\n"
    << "h1 { font-size: 15pt; margin: 0 0 2mm; } h2 { font-size: 10.5pt; margin: 3mm 0 1mm; }\n"
    << "img.map { width: 105mm; display: block; margin: 0 auto; }\n"
    << ".legend span { display: inline-block; margin-right: 5mm; }\n"
    << ".sw { display: inline-block; width: 3.5mm; height: 3.5mm; border: 0.3mm solid #262a42; vertical-align: middle; margin-right: 1mm; }\n"
    << ".cols { display: flex; gap: 6mm; } .cols > div { flex: 1; }\n"
    << "table { border-collapse: collapse; } td, th { padding: 0.3mm 1.5mm; text-align: left; }\n"
    << ".bar { display: inline-block; height: 2.6mm; background: #56B4E9; border: 0.2mm solid #0072B2; }\n"
    << "table.states { width: 100%; font-size: 7.5pt; } table.states td { border: 0.2mm solid #ccc; }\n"
    << "td.known { background: #cfe6f4; } td.learning { background: #fbe3b0; } td.notasked { color: #666; }\n"
    << "ul.review { margin: 0; padding-left: 4mm; columns: 3; font-size: 7.5pt; }\n"
    << "</style>\n</head>\n<body>\n";
  h << "<h1>Fifty Up progress: <span id=\"player-name\">" << name << "</span></h1>\n";
  h << "<img class=\"map\" id=\"map\" alt=\"The states coloured by how well their facts are known\" src=\"data:image/png;base64,"
    << Base64(pMapPng) << "\">\n";
  h << "<p class=\"legend\">";
  const struct {
    Knowledge level;
    const char* label;
    const char* id;
    const char* mark;
  } legend[] = {{Knowledge::Known, "Known (blue, dotted)", "known", "&#9679;"},
                {Knowledge::Learning, "Learning (orange, striped)", "learning", "&#9636;"},
                {Knowledge::NotAsked, "Not asked yet (grey)", "notasked", ""}};
  for (const auto& l : legend)
    h << "<span><span class=\"sw\" style=\"background:" << ProgressMap::Hex(ProgressMap::Fill(l.level)) << "\"></span>"
      << l.label << ": <b id=\"count-" << l.id << "\">" << p.StatesWith(l.level) << "</b></span>";
  h << "</p>\n<div class=\"cols\">\n<div>\n<h2>Figures</h2>\n<table class=\"figures\">\n";
  h << "<tr><th>States earned</th><td id=\"states-earned\">" << earned << "</td></tr>\n";
  h << "<tr><th>Games played</th><td id=\"games-played\">" << p.gamesPlayed << "</td></tr>\n";
  h << "<tr><th>No-mistake streak</th><td id=\"no-mistake-streak\">" << p.noMistakeStreak << "</td></tr>\n";
  h << "<tr><th>Time played</th><td id=\"time-played\" data-seconds=\"" << p.secondsPlayed << "\">"
    << PlayTimeText(p.secondsPlayed) << "</td></tr>\n";
  h << "<tr><th>Questions answered</th><td id=\"questions-answered\">" << p.memory.QuestionCount() << "</td></tr>\n";
  h << "</table>\n<h2>Best scores (easy / medium / hard)</h2>\n<table class=\"scores\">\n";
  h << "<tr><th>Map It</th><td id=\"best-mapit\">" << ScoreText(p.bestMapIt, false) << "</td></tr>\n";
  h << "<tr><th>Pile Up</th><td id=\"best-pileup\">" << Scores(p.bestPileUp, true) << "</td></tr>\n";
  h << "<tr><th>Puzzler</th><td id=\"best-puzzler\">" << Scores(p.bestPuzzler, true) << "</td></tr>\n";
  h << "<tr><th>Capital Drop</th><td id=\"best-capitaldrop\">" << Scores(p.bestCapitalDrop, false) << "</td></tr>\n";
  h << "</table>\n</div>\n<div>\n<h2>Right answers per category</h2>\n<table class=\"chart\">\n";
  // Starts at 1 so that a player without a right answer does not cause a division by zero. The
  // best category fills 40 mm and the others follow in proportion: 20, 10 and 5 right answers give
  // 40, 20 and 10 mm.
  int most = 1;
  for (int r : p.totals.right) most = std::max(most, r);
  for (int c = 0; c < FactSummary::kCategoryCount; ++c) {
    const std::size_t i = static_cast<std::size_t>(c);
    const std::string id = Lower(FactSummary::kCategoryNames[i]);
    h << "<tr><th>" << FactSummary::kCategoryNames[i] << "</th><td><span class=\"bar\" style=\"width:"
      << (40.0 * p.totals.right[i] / most) << "mm\"></span></td><td><span id=\"right-" << c << "\">"
      << p.totals.right[i] << "</span> of <span id=\"asked-" << c << "\">" << p.totals.asked[i] << "</span></td></tr>\n";
  }
  h << "</table>\n</div>\n</div>\n";
  h << "<h2>Still practising (<span id=\"review-count\">" << p.reviewLines.size() << "</span>)</h2>\n";
  if (p.reviewLines.empty()) h << "<p>Nothing to practise.</p>\n";
  else {
    h << "<ul class=\"review\">\n";
    for (const std::string& line : p.reviewLines) h << "<li>" << HtmlEscaped(line) << "</li>\n";
    h << "</ul>\n";
  }
  h << "<h2>States</h2>\n<table class=\"states\">\n";
  for (int row = 0; row < 10; ++row) {
    h << "<tr>";
    for (int col = 0; col < 5; ++col) {
      // The numbers run down the columns, not along the rows: the first row holds 1, 11, 21, 31
      // and 41, and the last ends with 50.
      const int id = col * 10 + row + 1;
      // Indexed by the state's number itself, so the array needs an entry for 50.
      const Knowledge k = p.knowledge[static_cast<std::size_t>(id)];
      const bool got = std::find(p.statesEarned.begin(), p.statesEarned.end(), id) != p.statesEarned.end();
      // A level other than the first two is shown as not asked.
      const char* cls = k == Knowledge::Known ? "known" : k == Knowledge::Learning ? "learning" : "notasked";
      h << "<td class=\"" << cls << "\" data-state-id=\"" << id << "\" data-level=\"" << FactSummary::KnowledgeName(k)
        << "\" data-earned=\"" << (got ? "yes" : "no") << "\">" << HtmlEscaped(states.NameFromID(id))
        << (k == Knowledge::Known ? " &#9679;" : k == Knowledge::Learning ? " ?" : "") << (got ? " &#9733;" : "")
        << "</td>";
    }
    h << "</tr>\n";
  }
  h << "</table>\n<p>&#9679; known &nbsp; ? learning &nbsp; &#9733; earned</p>\n</body>\n</html>\n";
  return h.str();
}

// One row per fact, in the order the memory holds them. The values must keep the order of the
// header line, so a new column has to be added in both places.
std::string FactMemoryCsv(const PlayerProgress& p, const StateData& states) {
  std::string out =
      "type,category,state_id,state,fact,asked,right,wrong,last_question,last_date,in_review,review_step,"
      "due_question,due_date,wrong_picks\n";
  for (const FactMemory::Fact& f : p.memory.Facts()) {
    // The wrong picks share one field, joined by semicolons, as in "Ohio x2; Iowa x1".
    std::string picks;
    for (const auto& [id, times] : f.wrongPicks)
      picks += (picks.empty() ? "" : "; ") + states.NameFromID(id) + " x" + std::to_string(times);
    // A type without a category comes back negative and leaves the field empty, since it must not
    // be used as an index.
    const int c = FactSummary::CategoryOfType(f.type);
    out += std::to_string(f.type) + "," + CsvField(c >= 0 ? FactSummary::kCategoryNames[static_cast<std::size_t>(c)] : "") +
           "," + std::to_string(f.state) + "," + CsvField(states.NameFromID(f.state)) + "," +
           CsvField(FactSummary::FactName(states, f.type, f.state)) + "," + std::to_string(f.asked) + "," +
           std::to_string(f.right) + "," + std::to_string(f.wrong) + "," + std::to_string(f.lastQuestion) + "," +
           std::to_string(f.lastDate) + "," + (f.InReview() ? "yes" : "no") + "," + std::to_string(f.step) + "," +
           std::to_string(f.dueQuestion) + "," + std::to_string(f.dueDate) + "," + CsvField(picks) + "\n";
  }
  return out;
}

int RunReport(const ReportOptions& pOptions, std::ostream& pErrors) {
  const std::string directory =
      pOptions.dataDirectory.empty() ? platform::DefaultDataDirectory() : pOptions.dataDirectory;
  std::unique_ptr<platform::KeyValueStore> store = platform::KeyValueStore::OpenReadOnly(directory);
  // No store to read is an error, and nothing is created in its place.
  if (!store) {
    pErrors << "fifty-up: no player data in " << (directory.empty() ? "(no data folder)" : directory) << "\n";
    return 2;
  }
  platform::EngineConfig config;
  config.headless = true;
  config.fixedClock = true;
  config.assetDirectory = pOptions.assetDirectory;
  config.dataDirectory = directory;
  // Log lines are kept off stderr, so the messages to pErrors stand alone there.
  platform::SetLogToStderr(false);
  platform::Engine engine(config);
  engine.Start();
  PlayerData* data = NewObject<PlayerData>("Report: PlayerData");
  // The store is handed over before Set, so that the player data works on the read-only one.
  // `store` is empty afterwards.
  data->UseStore(std::move(store));
  data->Set();
  StateData* states = NewObject<StateData>("Report: State Data");
  states->Set(nullptr, 3, 1, 0);

  const int profile = FindPlayer(*data, pOptions.player);
  if (profile < 0) {
    // The message lists the players that do exist, such as "1 Ann, 3 Ben", in the numbers and
    // names that --report accepts.
    std::string known;
    for (int p = 1; p <= PlayerData::kMaxProfile; ++p)
      if (data->ProfileCreated(p)) known += (known.empty() ? "" : ", ") + std::to_string(p) + " " + data->NameFromProfileNumber(p);
    pErrors << "fifty-up: no player \"" << pOptions.player << "\" (players: " << (known.empty() ? "none" : known)
            << ")\n";
    return 2;
  }
  // Gathered once, so the page and the CSV file show the same figures.
  const PlayerProgress progress = GatherProgress(*data, *states, profile);
  std::string error;
  if (!pOptions.htmlFile.empty()) {
    const std::vector<std::uint8_t> png = ProgressMap::EncodePng(ProgressMap::Compose(*states, progress.knowledge, 960));
    const std::string html = ProgressHtml(progress, *states, std::string(png.begin(), png.end()));
    if (!WriteFile(pOptions.htmlFile, html, error)) {
      pErrors << "fifty-up: " << error << "\n";
      return 2;
    }
  }
  // Written after the page, so a failure here leaves a finished HTML file behind. Without a CSV
  // path the text is not even built.
  if (!pOptions.csvFile.empty() && !WriteFile(pOptions.csvFile, FactMemoryCsv(progress, *states), error)) {
    pErrors << "fifty-up: " << error << "\n";
    return 2;
  }
  return 0;
}

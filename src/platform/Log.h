// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The debug log: plain text lines to stderr, also kept in memory so tests can read them.
#include <string>
#include <vector>

namespace platform {

void Log(const std::string& line);
const std::vector<std::string>& LogLines();
void ClearLogLines();
// When false, lines are kept in memory only (tests that provoke warnings on purpose).
void SetLogToStderr(bool enabled);
bool LogContains(const std::string& fragment);

}  // namespace platform

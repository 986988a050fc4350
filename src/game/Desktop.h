// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game as a program on a desktop: it remembers its window between runs (in the player's
// store), pauses while its window is minimised or has lost the focus, and tells the person at
// the screen, not only the terminal, when it cannot start.
#include <optional>
#include <string>

#include "platform/Engine.h"

namespace platform {
class KeyValueStore;
}

namespace desktop {

// The store keys: "W,H" and "X,Y" in screen pixels, and "YES"/"NO".
inline constexpr const char* kWindowSizeKey = "WindowSize";
inline constexpr const char* kWindowPositionKey = "WindowPosition";
inline constexpr const char* kWindowFullScreenKey = "WindowFullScreen";

// The window remembered in a store; nothing when no usable size is kept there.
std::optional<platform::WindowGeometry> ReadWindowGeometry(const platform::KeyValueStore& store);
// The same from the store in the data folder (empty: the default one), read before the game
// itself opens it.
std::optional<platform::WindowGeometry> LoadWindowGeometry(const std::string& dataDirectory);
// Keeps the engine's window geometry in the store of the running game (nothing headless).
void SaveWindowGeometry(platform::Engine& engine);

// The game pauses (Main.PauseGame) while the engine's window is inactive and goes on
// (Main.UnPauseGame) when it is active again.
void PauseWithWindow(platform::Engine& engine);

// Writes `message` to stderr and, when `windowed`, shows it in a message box as well.
void ShowStartupError(const std::string& message, bool windowed);

// A crash while the game starts (a fatal signal before EndStartupGuard) must still reach the
// person at the screen, but a crashed process can do almost nothing safely. So the signal
// handler replaces the process with a fresh run of `executable` with the arguments
// kStartupCrashOption LOG [--headless], which only tells of the crash (ShowStartupCrash).
inline constexpr const char* kStartupCrashOption = "--startup-crash";
void GuardStartup(const std::string& executable, const std::string& logPath, bool windowed);
void EndStartupGuard();
// This program's own file ("" when it cannot be found).
std::string OwnExecutable();
// The fresh run's work: the message (with the log's place) on stderr and in a box. Returns the
// exit code, 1.
int ShowStartupCrash(const std::string& logPath, bool windowed);

}  // namespace desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TouchScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "framework/global.h"
#include "platform/Engine.h"

// Turns lines of timed input into a list of events sorted by frame, and plays that list into the
// engine's input as frames pass. Load reads a bounded file and hands its text to Parse; Install
// takes the finished list and registers a hook that walks through it with one cursor. Both readers
// report failure by returning false with a message in error. The hook looks no further than the
// next event, so it depends on the order Parse leaves.
bool TouchScript::Parse(const std::string& text, std::vector<ScriptedTouch>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  out.clear();
  while (std::getline(in, line)) {
    ++number;
    // getline leaves the '\r' of a Windows line end. A key name is the rest of its line and would
    // keep it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    std::string frameText, kindText, xText, yText, extra;
    fields >> frameText >> kindText >> xText >> yText >> extra;
    // The number counts blank and comment lines too, so it matches the file. After a failure out
    // still holds the lines before the bad one.
    auto fail = [&](const std::string& why) {
      error = "touch script line " + std::to_string(number) + ": " + why + " (\"" + line + "\")";
      return false;
    };
    ScriptedTouch t;
    int frame = 0;
    if (!global::TryParseInt(frameText, frame) || frame < 0) return fail("the frame must be a whole number from 0");
    t.frame = frame;
    if (kindText == "key") {
      // The name is the rest of the line: SDL's names may hold a blank ("Page Up").
      std::string name = line.substr(line.find("key", line.find(frameText) + frameText.size()) + 3);
      // If only blanks follow "key", this erases everything; in the next line npos + 1 wraps to 0,
      // which is valid on an empty string.
      name.erase(0, name.find_first_not_of(" \t"));
      name.erase(name.find_last_not_of(" \t") + 1);
      if (name.empty()) return fail("\"key\" needs a key name such as Tab, Return or Left");
      t.kind = ScriptedTouch::Kind::Key;
      t.key = name;
      out.push_back(t);
      continue;
    }
    if (kindText == "back") {
      if (!xText.empty()) return fail("\"back\" takes no position");
      t.kind = ScriptedTouch::Kind::Back;
      out.push_back(t);
      continue;
    }
    if (kindText == "down" || kindText == "1") t.kind = ScriptedTouch::Kind::Down;
    else if (kindText == "move" || kindText == "2") t.kind = ScriptedTouch::Kind::Move;
    else if (kindText == "up" || kindText == "3") t.kind = ScriptedTouch::Kind::Up;
    else return fail("the type must be down, move, up, back or key");
    if (!global::TryParseFloat(xText, t.x) || !global::TryParseFloat(yText, t.y) || !extra.empty())
      return fail("a touch needs X and Y in game pixels");
    out.push_back(t);
  }
  // Stable, so events of one frame keep their written order and a "down" stays ahead of an "up"
  // below it.
  std::stable_sort(out.begin(), out.end(), [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
  return true;
}

// error must come in empty: a message in it is how the code below recognises a failed read.
bool TouchScript::Load(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error) {
  // Regular files only: a folder reads as nothing, a device such as /dev/zero never ends and a
  // FIFO may never open. O_NONBLOCK keeps the open itself from waiting on a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the touch script " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "the touch script " + path + " is not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxBytes) {
    error = "the touch script " + path + " has " + std::to_string(st.st_size) + " bytes, more than " +
            std::to_string(kMaxBytes);
  } else {
    // Read one byte past the cap, in case the file grew since fstat.
    text.resize(kMaxBytes + 1);
    std::size_t done = 0;
    for (;;) {
      // A read may return less than asked for, so bytes are appended at done until the file ends,
      // an error occurs or the buffer is full. An interrupted read is repeated.
      const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = "cannot read the touch script " + path + " (" + std::strerror(errno) + ")";
      if (n <= 0 || (done += static_cast<std::size_t>(n)) == text.size()) break;
    }
    // Cuts off the unused rest of the buffer, whose zero bytes would otherwise be parsed as text.
    text.resize(done);
    if (error.empty() && done > kMaxBytes)
      error = "the touch script " + path + " has more than " + std::to_string(kMaxBytes) + " bytes";
  }
  ::close(fd);
  if (!error.empty()) return false;
  if (Parse(text, out, error)) return true;
  error = path + ": " + error;
  return false;
}

void TouchScript::Install(std::vector<ScriptedTouch> touches) {
  // The hook outlives this call, so list and cursor are held by shared pointers; copies of the
  // hook would still advance the same cursor.
  auto script = std::make_shared<std::vector<ScriptedTouch>>(std::move(touches));
  auto next = std::make_shared<std::size_t>(0);
  platform::Engine::Get().AddInputHook([script, next] {
    platform::Engine& engine = platform::Engine::Get();
    // Script frame 0 is the frame in which frameCount is 1.
    const long long frame = engine.GetTime().frameCount - 1;
    platform::Input& input = engine.GetInput();
    // Events of the same frame play in one call, and those of a frame that was passed over are
    // caught up in order.
    while (*next < script->size() && (*script)[*next].frame <= frame) {
      const ScriptedTouch& t = (*script)[(*next)++];
      // Game pixels to screen pixels: the game area sits between the letterbox bars.
      const float x = t.x + global::LetterBoxWidth(), y = t.y + global::LetterBoxHeight();
      switch (t.kind) {
        case ScriptedTouch::Kind::Down: input.MouseButton(true, x, y); break;
        case ScriptedTouch::Kind::Move: input.MouseMoved(x, y); break;
        case ScriptedTouch::Kind::Up: input.MouseButton(false, x, y); break;
        // The same call that "key Escape" ends in.
        case ScriptedTouch::Kind::Back: input.KeyDown("Escape", true); break;
        case ScriptedTouch::Kind::Key: input.KeyDown(t.key, t.key == "Escape"); break;
      }
    }
  });
}

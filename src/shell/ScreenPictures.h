// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed pictures each screen loads, under the names this screen size loads them by, so
// that they are decoded on worker threads from the moment the screen is asked for: the screen
// then waits at most for the slowest of them instead of decoding each in turn on its frames.
#include <string>
#include <vector>

std::vector<std::string> ScreenPictures(const std::string& pScreen);
// Starts decoding them (and lets go of pictures decoded ahead for another screen and never
// asked for).
void PrefetchScreenPictures(const std::string& pScreen);

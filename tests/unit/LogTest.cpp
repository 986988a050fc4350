// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/Log.h"

TEST(Log, KeepsLinesForTests) {
  platform::SetLogToStderr(false);
  platform::ClearLogLines();
  platform::Log("hello world");
  EXPECT_TRUE(platform::LogContains("hello"));
  EXPECT_FALSE(platform::LogContains("absent"));
  platform::SetLogToStderr(true);
}

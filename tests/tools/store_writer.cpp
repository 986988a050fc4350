// SPDX-License-Identifier: GPL-3.0-or-later
// Writes keys into a store until it is killed, for the crash-safety test of KeyValueStore.
//
//   store_writer DIR FIRST
//
// Opens the store in DIR and prints "ready". Then, for i = FIRST, FIRST + 1, ..., it announces
// and makes one committed write, printing
//   pending KEY VALUE   (every fifth i: a write without commit, made first)
//   commit KEY VALUE    (the write with commit)
//   done                (after that Set has returned: both are now durable)
// Keys repeat (61 of them), so later runs overwrite earlier values, and values range from empty
// to more than a database page. Each line goes out in one write() of less than PIPE_BUF bytes,
// so a kill never leaves part of a line in the pipe.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/KeyValueStore.h"

namespace {

constexpr long long kKeyCount = 61;
constexpr long long kPendingEvery = 5;
constexpr long long kMaxValueLength = 2500;

void WriteLine(const std::string& line) {
  const std::string out = line + "\n";
  if (::write(STDOUT_FILENO, out.data(), out.size()) != static_cast<ssize_t>(out.size())) {
    std::perror("store_writer: write");
    std::exit(3);
  }
}

std::string ValueFor(long long i) {
  std::string value = "value " + std::to_string(i) + " ";
  const long long length = (i * 7919) % kMaxValueLength;
  for (long long n = 0; n < length; ++n) value += static_cast<char>('a' + (i + n) % 26);
  return i % 13 == 0 ? std::string() : value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_writer DIR FIRST\n");
    return 2;
  }
  auto store = platform::KeyValueStore::Open(argv[1]);
  if (!store->IsPersistent()) {
    std::fprintf(stderr, "store_writer: the store in %s is not on disk\n", argv[1]);
    return 1;
  }
  WriteLine("ready");
  for (long long i = std::atoll(argv[2]);; ++i) {
    const std::string value = ValueFor(i);
    const std::string key = "key-" + std::to_string(i % kKeyCount);
    if (i % kPendingEvery == 0) {
      const std::string pendingKey = "pending-" + std::to_string(i % kKeyCount);
      WriteLine("pending " + pendingKey + " " + value);
      store->SetKey(pendingKey, value, false);
    }
    WriteLine("commit " + key + " " + value);
    if (!store->SetKey(key, value, true)) {
      std::fprintf(stderr, "store_writer: commit %lld failed\n", i);
      return 1;
    }
    WriteLine("done");
  }
}

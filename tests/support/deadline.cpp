#include "support/deadline.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

Deadline::Deadline(std::chrono::seconds time, std::string what)
    : watchdog_([this, time, what = std::move(what)] {
        std::unique_lock lock(mutex_);
        if (!done_.wait_for(lock, time, [this] { return finished_; })) {
          std::fprintf(stderr, "hang: %s did not end within %lld s\n", what.c_str(),
                       static_cast<long long>(time.count()));
          std::fflush(stderr);
          std::_Exit(1);
        }
      }) {}

Deadline::~Deadline() {
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  done_.notify_one();
  watchdog_.join();
}

int openHandleCount() {
  std::error_code error;
  std::filesystem::directory_iterator handles("/proc/self/fd", error);
  if (error) {
    return -1;
  }
  int count = 0;
  for (; handles != std::filesystem::directory_iterator(); handles.increment(error)) {
    ++count;
  }
  return count;
}

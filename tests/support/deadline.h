// Guards against hangs: when a Deadline is still alive after its time, the test program prints
// what hung and ends at once, so that a hang fails the run instead of stopping it for good.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Deadline {
 public:
  Deadline(std::chrono::seconds time, std::string what);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watchdog_;
};

// The number of file handles the test program holds open; -1 where it cannot be counted.
int openHandleCount();

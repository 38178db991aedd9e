// A progress bar on standard error, for work that takes a while.
#pragma once

#include <chrono>

class ProgressBar {
 public:
  // Shows nothing unless standard error is a terminal; then only once the work has taken a
  // second, so quick runs stay quiet.
  ProgressBar(const char* label, long total);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void update(long done);
  // Clears the bar's line.
  void finish();

 private:
  const char* label_;
  long total_;
  bool terminal_;
  bool shown_ = false;
  int lastPercent_ = -1;
  std::chrono::steady_clock::time_point start_;
};

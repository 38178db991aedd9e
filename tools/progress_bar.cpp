#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 40;
constexpr auto kQuietTime = std::chrono::seconds(1);

}  // namespace

ProgressBar::ProgressBar(const char* label, long total)
    : label_(label),
      total_(total),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
  finish();
}

void ProgressBar::update(long done) {
  if (!terminal_ || total_ <= 0) {
    return;
  }
  if (!shown_ && std::chrono::steady_clock::now() - start_ < kQuietTime) {
    return;
  }
  const int percent = static_cast<int>(100 * done / total_);
  if (percent == lastPercent_) {
    return;
  }
  lastPercent_ = percent;
  shown_ = true;
  const int filled = kBarWidth * percent / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
  std::fprintf(stderr, "\r%s [%s] %3d%%", label_, bar.c_str(), percent);
  std::fflush(stderr);
}

void ProgressBar::finish() {
  if (shown_) {
    std::fprintf(stderr, "\r\033[K");  // back to the line's start, and erase it
    std::fflush(stderr);
    shown_ = false;
  }
}

#include "frame/render_grids.h"

namespace {

const RenderGrid noGrid;

}  // namespace

RenderGrids::RenderGrids() : current_(&noGrid) {}

std::uint64_t RenderGrids::beginRender() {
  const std::lock_guard lock(mutex_);
  ++running_;
  return ++lastTicket_;
}

void RenderGrids::publish(std::uint64_t ticket, RenderGrid&& grid) {
  std::forward_list<RenderGrid> made;
  if (!grid.values.empty()) {
    made.emplace_front(std::move(grid));
  }
  // Declared after made: unlocked before a grid that came too late is released.
  const std::lock_guard lock(mutex_);
  if (ticket < currentTicket_) {
    return;
  }
  const RenderGrid* published = made.empty() ? &noGrid : &made.front();
  kept_.splice_after(kept_.before_begin(), made);
  currentTicket_ = ticket;
  current_.store(published, std::memory_order_release);
}

void RenderGrids::endRender() {
  std::forward_list<RenderGrid> released;  // freed after the unlock
  const std::lock_guard lock(mutex_);
  if (running_ > 0) {
    --running_;
  }
  if (running_ > 0 || kept_.empty()) {
    return;
  }
  if (current_.load(std::memory_order_relaxed) == &kept_.front()) {
    released.splice_after(released.before_begin(), kept_, kept_.begin(), kept_.end());
  } else {
    released.swap(kept_);
  }
}

// The render grids of one node: the grid that its samples read, and the older grids that a
// render still running may be reading.
//
// Renders of one node may overlap (the editor view, the picture viewer and a material preview
// render the same material), and the host tells them apart nowhere: InitRender, Output and
// FreeRender see only the node. So the node counts its running renders, and a grid that a newer
// one replaced stays until no render of the node runs. Output reads the current grid through one
// atomic pointer: no lock and no count per sample.
#pragma once

#include <atomic>
#include <cstdint>
#include <forward_list>
#include <mutex>

#include "shading/render_grid.h"

class RenderGrids {
 public:
  RenderGrids();

  // Counts a render in, at the start of its InitRender; its ticket orders it among the node's
  // renders. Allocates nothing.
  std::uint64_t beginRender();
  // Makes grid the one that samples read, unless a render that began later has already
  // published: a sample never goes back to an older render's grid. A grid without values (black)
  // costs no memory; for another, std::bad_alloc is thrown, with nothing changed, when there is
  // no memory to keep it.
  void publish(std::uint64_t ticket, RenderGrid&& grid);
  // Counts a render out, at its FreeRender; when none runs any more, releases every grid but the
  // current one.
  void endRender();

  // The grid that samples read now; valid until the end of the last render that is running.
  const RenderGrid& current() const { return *current_.load(std::memory_order_acquire); }

 private:
  std::atomic<const RenderGrid*> current_;
  std::mutex mutex_;  // guards what follows; held for a few pointer moves, never while calling out
  std::forward_list<RenderGrid> kept_;  // newest first; the current grid, when it is one, first
  int running_ = 0;
  std::uint64_t lastTicket_ = 0;
  std::uint64_t currentTicket_ = 0;
};

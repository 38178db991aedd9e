// Room for the large buffers of a read: the file's text, its numbers and its grid. Backed by huge
// pages where the system offers them, as first touching fresh pages can cost more than the read.
#pragma once

#include <cstddef>

// Asks the system to back the whole 2 MiB blocks inside [data, data + bytes) with huge pages.
// Advice only: where there are none, or elsewhere than on Linux, nothing changes.
void adviseHugePages(void* data, std::size_t bytes);

// container.reserve(count), with the room advised as adviseHugePages does before anything is
// written to it.
template <typename Container>
void reserveLarge(Container& container, std::size_t count) {
  container.reserve(count);
  adviseHugePages(container.data(), container.capacity() * sizeof(*container.data()));
}

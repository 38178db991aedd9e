// Room for the large buffers of a read: the file's text, its numbers and its grid.
//
// Each 4 KiB page of fresh memory costs a page fault when it is first written, and on a virtual
// machine a fault costs more than parsing the page's text: a file of tens of megabytes spent
// more time faulting than reading. So a buffer of several megabytes is backed by huge pages
// where the system offers them on request (Linux's transparent huge pages): one fault per 2 MiB.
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

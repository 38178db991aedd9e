// The peak of the heap that one piece of work uses, where a sanitizer's allocator can tell.
#pragma once

#include <cstddef>

// Counts the bytes that this thread allocates and frees while the watch lives, and their peak.
// Without a sanitizer allocator (a plain build) nothing is counted: available() is false.
class HeapWatch {
 public:
  HeapWatch();
  ~HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;

  static bool available();
  // The most bytes that were live at once, counted from the watch's start.
  std::size_t peak() const;
};

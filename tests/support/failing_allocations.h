// The test program's own operator new: memory that runs out on demand, and a meter of what a
// thread holds.
//
// While a FailingAllocations object lives on a thread, every allocation of more than its limit
// made by that thread throws std::bad_alloc, as when a large buffer no longer fits; the other
// threads allocate as usual. The replacement reaches the plug-in library that the program loads.
// The ThreadSanitizer runtime brings an operator new of its own that cannot be replaced, and a
// Windows plug-in links a runtime of its own: there nothing fails and nothing is metered
// (available() is false).
#pragma once

#include <cstddef>
#include <cstdint>

class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t limit);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  static bool available();
  // How many allocations failed on purpose so far, on all threads.
  static std::uint64_t failures();

 private:
  std::size_t previous_;
};

// Bytes that this thread allocated minus those it released, since the program started.
std::int64_t bytesHeldByThisThread();

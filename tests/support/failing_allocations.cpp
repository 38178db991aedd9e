#include "support/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVANE_NO_FAILING_ALLOCATIONS
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(_WIN32)
#define ORVANE_NO_FAILING_ALLOCATIONS
#endif

#ifndef ORVANE_NO_FAILING_ALLOCATIONS
#include <malloc.h>
#endif

namespace {

thread_local std::size_t allocationLimit = 0;  // 0: no limit
thread_local std::int64_t heldBytes = 0;
std::atomic<std::uint64_t> failedAllocations{0};

}  // namespace

FailingAllocations::FailingAllocations(std::size_t limit) : previous_(allocationLimit) {
  allocationLimit = limit;
}

FailingAllocations::~FailingAllocations() {
  allocationLimit = previous_;
}

std::uint64_t FailingAllocations::failures() {
  return failedAllocations.load();
}

std::int64_t bytesHeldByThisThread() {
  return heldBytes;
}

#ifdef ORVANE_NO_FAILING_ALLOCATIONS

bool FailingAllocations::available() {
  return false;
}

#else

bool FailingAllocations::available() {
  return true;
}

namespace {

void* allocate(std::size_t size) {
  if (allocationLimit != 0 && size > allocationLimit) {
    failedAllocations.fetch_add(1, std::memory_order_relaxed);
    throw std::bad_alloc();
  }
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  heldBytes += static_cast<std::int64_t>(malloc_usable_size(memory));
  return memory;
}

void release(void* memory) noexcept {
  heldBytes -= static_cast<std::int64_t>(malloc_usable_size(memory));
  std::free(memory);
}

}  // namespace

// Every form without an alignment, so that no memory of another allocator's new reaches this
// delete (AddressSanitizer brings its own).
void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept {
  release(memory);
}
void operator delete[](void* memory) noexcept {
  release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  release(memory);
}

#endif

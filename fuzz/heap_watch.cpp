#include "heap_watch.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_HEAP_HOOKS 1
#endif
#endif

#ifdef ORVANE_HEAP_HOOKS

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstdint>

namespace {

// One watch per thread at a time; the hooks run on the allocating thread.
thread_local bool watching = false;
thread_local std::int64_t live = 0;
thread_local std::int64_t highest = 0;

void onMalloc(const volatile void*, std::size_t size) {
  if (watching) {
    live += static_cast<std::int64_t>(size);
    highest = std::max(highest, live);
  }
}

void onFree(const volatile void* pointer) {
  if (watching && pointer != nullptr) {
    live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<void*>(pointer)));
  }
}

const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;

}  // namespace

HeapWatch::HeapWatch() {
  live = 0;
  highest = 0;
  watching = true;
}

HeapWatch::~HeapWatch() {
  watching = false;
}

bool HeapWatch::available() {
  return hooksInstalled;
}

std::size_t HeapWatch::peak() const {
  return static_cast<std::size_t>(highest);
}

#else

HeapWatch::HeapWatch() = default;
HeapWatch::~HeapWatch() = default;

bool HeapWatch::available() {
  return false;
}

std::size_t HeapWatch::peak() const {
  return 0;
}

#endif

#include "sdk/base_container.h"

void BaseContainer::SetString(Int32 id, const String& text) {
  String copy = text;  // allocated before the lock: others wait for the swap alone
  const std::lock_guard lock(mutex_);
  std::swap(values_[id], copy);
}

String BaseContainer::GetString(Int32 id) const {
  const std::lock_guard lock(mutex_);
  const auto found = values_.find(id);
  return found == values_.end() ? String() : found->second;
}

bool BaseContainer::Contains(Int32 id) const {
  const std::lock_guard lock(mutex_);
  return values_.contains(id);
}

#include "host/base_container.h"

String BaseContainer::GetString(Int32 id) const {
  const String* found = Find(id);
  return found ? *found : String();
}

const String* BaseContainer::Find(Int32 id) const {
  const auto found = values_.find(id);
  return found == values_.end() ? nullptr : &found->second;
}

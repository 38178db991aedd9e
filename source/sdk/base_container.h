// The host's parameter container: texts and file names by description id.
//
// The host's panel reads it while renders and messages of the node write it from other threads,
// so every operation is whole on its own: a reader sees a text as it was before or after a write,
// never part of one.
#pragma once

#include <map>
#include <mutex>

#include "sdk/filename.h"

class BaseContainer {
 public:
  void SetString(Int32 id, const String& text);
  void SetFilename(Int32 id, const Filename& name) { SetString(id, name.GetString()); }
  // An unset id reads as the empty text.
  String GetString(Int32 id) const;
  Filename GetFilename(Int32 id) const { return Filename(GetString(id)); }
  // True when id was ever set, also to the empty text.
  bool Contains(Int32 id) const;

 private:
  mutable std::mutex mutex_;
  std::map<Int32, String> values_;
};

// The host's parameter container: texts and file names by description id.
#pragma once

#include <map>

#include "host/filename.h"

class BaseContainer {
 public:
  void SetString(Int32 id, const String& text) { values_[id] = text; }
  void SetFilename(Int32 id, const Filename& name) { values_[id] = name.GetString(); }
  // An unset id reads as the empty text.
  String GetString(Int32 id) const;
  Filename GetFilename(Int32 id) const { return Filename(GetString(id)); }
  // The stored text of id, null when unset; valid until id is written again.
  const String* Find(Int32 id) const;

 private:
  std::map<Int32, String> values_;
};

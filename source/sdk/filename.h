// The host's file name: a path held as text.
#pragma once

#include "sdk/host_string.h"

enum { FILESELECTTYPE_ANYTHING = 0, FILESELECT_DIRECTORY = 2 };

class Filename {
 public:
  Filename() = default;
  Filename(const String& path) : path_(path) {}
  Filename(const char* path) : path_(path) {}

  const String& GetString() const { return path_; }
  bool IsEmpty() const { return path_.IsEmpty(); }

  // Nonzero when the name ends in "." and suffix, in any letter case: files named .IES or .LDT
  // are as common as lower-case ones.
  bool CheckSuffix(const String& suffix) const;
  // The last component of the path, after the last "/" or "\".
  String GetFileString() const;

  // Asks the host's dialog for a name; type and flags as FILESELECTTYPE_* and FILESELECT_*.
  // False, leaving the name as it was, when the user cancelled.
  bool FileSelect(Int32 type, Int32 flags, const String& title = String(),
                  const String& forceSuffix = String());

  // The two names joined by the platform's separator; either part may be empty.
  friend Filename operator+(const Filename& directory, const Filename& name);
  friend bool operator==(const Filename&, const Filename&) = default;

 private:
  String path_;
};

// The plug-in's resources: its string table and its descriptions, read from the res/ folder
// beside the library.
#pragma once

#include "host/host_string.h"

class GeResource {
 public:
  // Loads the resources; false when the folder is missing or a file in it is broken.
  Bool Init();
};

// The text of string id of the loaded string table; empty when there is none.
String GeLoadString(Int32 id);

// The plug-in's resources: its string table and its descriptions, read from the res/ folder
// beside the library.
//
// res/strings.txt holds one string per line, "ID TEXT": a decimal id, one blank, the text (the
// rest of the line, possibly empty). res/description/NAME.txt declares the parameters of the
// description NAME, one per line, "ID KIND SYMBOL LABEL": a decimal id, the kind ("filename",
// "text" or "button"), the id's symbolic name, and the label that the panel shows (the rest of
// the line, possibly empty). In both files blank lines and lines beginning with "#" are
// comments, and a line may end in CR LF or LF. An id may appear once per file.
#pragma once

#include <vector>

#include "sdk/host_string.h"

class GeResource {
 public:
  // Loads the resources from the res/ folder beside the library, which the host's table names;
  // false, keeping nothing of them, when the host named no absolute folder, when the folder or
  // its string table is missing or when a file in it is broken.
  Bool Init();
};

// The text of string id of the loaded string table; empty when there is none.
String GeLoadString(Int32 id);

// One parameter of a description.
struct DescriptionParameter {
  Int32 id = 0;
  Int32 kind = 0;  // ORVANE_PARAM_* of host_abi.h
  String symbol;
  String label;
};

// The parameters of the loaded description name, in the file's order; null when there is none.
const std::vector<DescriptionParameter>* findDescription(const String& name);

// Forgets the loaded resources; at the plug-in's end.
void releaseResources();

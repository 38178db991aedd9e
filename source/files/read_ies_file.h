// Loading a luminaire file into a record.
#pragma once

#include "files/ies_data.h"
#include "host/base_container.h"

// Description id of the node's file-name parameter, which receives a name found next to the
// active document.
enum { ORVANE_FILENAME = 1000 };

// Resolves fileName (also next to the active document and in its "tex" folder), resets data,
// reads the file by its suffix and finishes the grid. 1 when the file was read; 0 on failure,
// after its text went to debugHelper with container and, for errors found while parsing,
// consoleSwitch (the node's multicheckMode).
Int32 readIesFile(IesData& data, Filename fileName, BaseContainer* container, Int32 consoleSwitch);

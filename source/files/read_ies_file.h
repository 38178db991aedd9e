// Loading a luminaire file into a record.
#pragma once

#include "files/ies_data.h"
#include "orvane/ids.h"
#include "sdk/base_container.h"

// Keeps fileName when anything exists under it. Otherwise looks for its last component in the
// active document's directory, then in that directory's "tex" folder, and stores the name found
// in container (when given) under ORVANE_FILENAME. False, after reporting "IES: no filename
// given" to container, when neither holds it.
bool resolveFileName(Filename& fileName, BaseContainer* container);

// Reads exactly fileName into data: resets data, reads the file by its suffix and finishes the
// grid. 1 when the file was read; 0 on failure, after its text went to debugHelper with
// container and, for errors found while reading, consoleSwitch (the node's multicheckMode).
// Memory that runs out is such an error ("IES: not enough memory to read the file", or the
// EULUMDAT text), after which data is empty.
Int32 readLuminaireFile(IesData& data, const Filename& fileName, BaseContainer* container,
                        Int32 consoleSwitch);

// resolveFileName, then readLuminaireFile; a name found nowhere leaves data as it was.
Int32 readIesFile(IesData& data, Filename fileName, BaseContainer* container, Int32 consoleSwitch);

// The calls that only the host can answer. They go through the table that the host handed to
// the plug-in at start; before that (or with a host that left a call out) they answer as a host
// without that service would: nothing printed, no document, a cancelled dialog.
#pragma once

#include "sdk/base_container.h"
#include "orvane/host_abi.h"

// Installs the host's table; a table of an unknown version or too small is refused (false).
bool setHostTable(const OrvaneHostTable* table);
const OrvaneHostTable* hostTable();

// One console line.
void GePrint(const String& line);
void EventAdd(Int32 flags = 0);

// The folder that holds the plug-in library.
Filename GeGetPluginPath();

class BaseDocument {
 public:
  // The directory of the document, empty when it has none.
  Filename GetDocumentPath() const;
};
// The active document; never null.
BaseDocument* GetActiveDocument();

class GeListNode;
class AssetData {
 public:
  // Lists fileName as an asset of owner in the host's asset list (a message's data).
  static void Add(void* assetList, const Filename& fileName, GeListNode* owner);
};

// The directory dialog's answer, null when cancelled; used by Filename::FileSelect.
const char* hostSelectDirectory(const char* title);

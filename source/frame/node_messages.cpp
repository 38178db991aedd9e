// The node's answers to the host's messages: the file choice, the batch check, the asset report
// and the update messages.
#include "frame/orvane.h"

#include "host/files.h"
#include "host/host_services.h"

namespace {

bool isParameter(void* data, Int32 id) {
  const auto* set = static_cast<const DescriptionPostSetValue*>(data);
  return set != nullptr && set->descId != nullptr && toDescID(*set->descId) == DescID{id};
}

bool isButton(void* data, Int32 id) {
  const auto* command = static_cast<const DescriptionCommand*>(data);
  return command != nullptr && toDescID(command->id) == DescID{id};
}

}  // namespace

Bool OrvaneData::Message(GeListNode* node, Int32 type, void* data) {
  BaseContainer* container = node->GetDataInstance();
  switch (type) {
    case MSG_DESCRIPTION_POSTSETPARAMETER:
      if (isParameter(data, ORVANE_FILENAME)) {
        chooseFile(container);
      }
      break;
    case MSG_DESCRIPTION_COMMAND:
      if (isButton(data, ORVANE_MULTICHECK)) {
        checkDirectory(container);
      }
      break;
    case MSG_UPDATE:
    case MSG_CHANGE:
      EventAdd(0);
      break;
    case MSG_GETALLASSETS:
      AssetData::Add(data, fileName(container), node);
      break;
    default:
      break;
  }
  return true;
}

// Read under the lock: InitRender may be writing a resolved name back on a render thread.
Filename OrvaneData::fileName(BaseContainer* container) {
  const std::lock_guard lock(writing);
  return container->GetFilename(ORVANE_FILENAME);
}

// The existence test comes first: a name that does not exist as entered is not looked for next
// to the document, and the record then keeps what it held.
void OrvaneData::chooseFile(BaseContainer* container) {
  const std::lock_guard lock(writing);
  const Filename name = container->GetFilename(ORVANE_FILENAME);
  const bool loaded = GeFExist(name) && readIesFile(iesData, name, container) != 0;
  displayIesInfos(loaded ? &iesData : nullptr, container);
}

void OrvaneData::checkDirectory(BaseContainer* container) {
  // The dialog runs before the lock is taken: a host may deliver messages while it is open.
  Filename directory;
  if (!directory.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_DIRECTORY, String("select"))) {
    return;  // cancelled: nothing to check, nothing printed
  }
  BrowseFiles* browse = BrowseFiles::Alloc();
  if (browse == nullptr) {
    return;
  }
  const std::lock_guard lock(writing);
  browse->Init(directory, 0);
  multicheckMode = 1;
  GePrint(String("--- starting multicheck ---"));
  Int32 checked = 0;
  while (browse->GetNext()) {
    // The full path, so that the reader finds the file and its console lines name it.
    const Filename file = directory + browse->GetFilename();
    if (file.CheckSuffix(String("ldt")) || file.CheckSuffix(String("ies"))) {
      readIesFile(iesData, file, container);
      ++checked;
    }
  }
  BrowseFiles::Free(browse);
  GePrint(String("--- done checking ") + String::IntToString(checked) + String(" files ---"));
}

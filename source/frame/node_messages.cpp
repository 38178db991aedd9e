// The node's answers to the host's messages: the file choice, the batch check, the asset report
// and the update messages.
#include "frame/orvane.h"

#include "sdk/files.h"
#include "sdk/host_services.h"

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
        checkDirectory();
      }
      break;
    case MSG_UPDATE:
    case MSG_CHANGE:
      EventAdd(0);
      break;
    case MSG_GETALLASSETS:
      AssetData::Add(data, container->GetFilename(ORVANE_FILENAME), node);
      break;
    default:
      break;
  }
  return true;
}

// Only the name as entered is read: a name that does not exist is not looked for next to the
// document. The panel shows what this read found; the renders read the file themselves.
void OrvaneData::chooseFile(BaseContainer* container) {
  const Filename name = container->GetFilename(ORVANE_FILENAME);
  IesData record;
  const bool loaded =
      GeFExist(name) && readLuminaireFile(record, name, container, multicheckMode) != 0;
  displayIesInfos(loaded ? &record : nullptr, container);
}

void OrvaneData::checkDirectory() {
#ifdef _WIN32
  const String title;  // the hosts of the Windows builds show the dialog without one
#else
  const String title("select");
#endif
  Filename directory;
  if (!directory.FileSelect(FILESELECTTYPE_ANYTHING, FILESELECT_DIRECTORY, title)) {
    return;  // cancelled: nothing to check, nothing printed
  }
  const AutoAlloc<BrowseFiles> browse;
  if (!browse) {
    return;
  }
  multicheckMode = 1;
  GePrint(String("--- starting multicheck ---"));
  if (!browse->Init(directory, 0)) {
    GePrint(directory.GetString() + String(" - cannot list this folder"));
  }
  Int32 checked = 0;
  while (browse->GetNext()) {
    const Filename file = directory + browse->GetFilename();
    if (file.CheckSuffix(String("ldt")) || file.CheckSuffix(String("ies"))) {
      checkFile(file);
      ++checked;
    }
  }
  GePrint(String("--- done checking ") + String::IntToString(checked) + String(" files ---"));
}

// Reads a listed entry by its full path, and only when it is a regular file (or a link to one):
// never a file of the same name found elsewhere. The batch writes none of the node's parameters;
// every entry that fails has its line on the console.
void OrvaneData::checkFile(const Filename& file) {
  if (!GeFExist(file)) {
    debugHelper("not a regular file", nullptr, multicheckMode, file);
    return;
  }
  IesData record;
  readLuminaireFile(record, file, nullptr, multicheckMode);
}

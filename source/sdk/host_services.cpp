#include "sdk/host_services.h"

#include <cstddef>

#include "sdk/shader_data.h"

namespace {

const OrvaneHostTable* installedTable = nullptr;

// The call at member, or null when the host's table does not reach that far.
template <typename Member>
Member hostCall(Member OrvaneHostTable::*member, std::size_t end) {
  if (installedTable == nullptr || installedTable->size < end) {
    return nullptr;
  }
  return installedTable->*member;
}

#define ORVANE_HOST_CALL(name) \
  hostCall(&OrvaneHostTable::name, offsetof(OrvaneHostTable, name) + sizeof(OrvaneHostTable::name))

}  // namespace

bool setHostTable(const OrvaneHostTable* table) {
  if (table != nullptr &&
      (table->version != ORVANE_ABI_VERSION || table->size < offsetof(OrvaneHostTable, print))) {
    return false;
  }
  installedTable = table;
  return true;
}

const OrvaneHostTable* hostTable() {
  return installedTable;
}

void GePrint(const String& line) {
  if (auto print = ORVANE_HOST_CALL(print)) {
    print(installedTable->host, line.CStr());
  }
}

void EventAdd(Int32 flags) {
  if (auto eventAdd = ORVANE_HOST_CALL(eventAdd)) {
    eventAdd(installedTable->host, flags);
  }
}

Filename GeGetPluginPath() {
  if (installedTable == nullptr || installedTable->pluginDirectory == nullptr) {
    return Filename();
  }
  return Filename(installedTable->pluginDirectory);
}

Filename BaseDocument::GetDocumentPath() const {
  if (auto documentPath = ORVANE_HOST_CALL(documentPath)) {
    return Filename(documentPath(installedTable->host));
  }
  return Filename();
}

BaseDocument* GetActiveDocument() {
  static BaseDocument activeDocument;
  return &activeDocument;
}

void AssetData::Add(void* assetList, const Filename& fileName, GeListNode* owner) {
  if (assetList == nullptr) {
    return;
  }
  if (auto addAsset = ORVANE_HOST_CALL(addAsset)) {
    addAsset(installedTable->host, assetList, fileName.GetString().CStr(),
             static_cast<OrvaneNode*>(owner));
  }
}

const char* hostSelectDirectory(const char* title) {
  if (auto selectDirectory = ORVANE_HOST_CALL(selectDirectory)) {
    return selectDirectory(installedTable->host, title);
  }
  return nullptr;
}

/*
 * Fills a table of callbacks that find their TestHost through the host pointer, and installs it
 * for the object's lifetime. Nested hosts must go in reverse order, since each puts back the table
 * it found.
 */
#include "support/test_host.h"

#include "sdk/host_services.h"

namespace {

TestHost& self(void* host) {
  return *static_cast<TestHost*>(host);
}

}  // namespace

TestHost::TestHost() : previous_(hostTable()) {
  table_.version = ORVANE_ABI_VERSION;
  table_.size = sizeof(table_);
  table_.host = this;
  table_.pluginDirectory = "";
  table_.print = [](void* host, const char* line) { self(host).console.emplace_back(line); };
  // The pointer leads into the member string, so it holds only until the test changes
  // documentPath.
  table_.documentPath = [](void* host) { return self(host).documentPath.c_str(); };
  table_.selectDirectory = [](void* host, const char*) -> const char* {
    const std::string& chosen = self(host).chosenDirectory;
    return chosen.empty() ? nullptr : chosen.c_str();
  };
  table_.eventAdd = [](void* host, int32_t) { ++self(host).eventsAdded; };
  setHostTable(&table_);
}

TestHost::~TestHost() {
  setHostTable(previous_);
}

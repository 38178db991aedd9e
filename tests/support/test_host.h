// A host table for tests that call the plug-in's logic directly: it records console lines and
// answers the document directory and the directory dialog as a test sets them.
#pragma once

#include <string>
#include <vector>

#include "orvane/host_abi.h"

class TestHost {
 public:
  // Installs this host's table for the plug-in's logic; the previous table comes back when the
  // host goes.
  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  std::vector<std::string> console;
  std::string documentPath;
  // The directory dialog's answer; cancelled while empty.
  std::string chosenDirectory;
  int eventsAdded = 0;

 private:
  OrvaneHostTable table_{};
  const OrvaneHostTable* previous_ = nullptr;
};

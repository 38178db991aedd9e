// Files that a test writes for the code under test to read.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/filename.h"

// A folder of its own for the running test, empty at the start.
class FixtureFolder {
 public:
  FixtureFolder();

  // Writes bytes unchanged into the file name (which may hold sub-folders); its full name.
  Filename write(std::string_view name, std::string_view bytes) const;
  // The full name of name inside the folder.
  Filename path(std::string_view name) const;

  std::filesystem::path root;
};

// The lines joined, each ended by CR LF.
std::string crlfLines(std::initializer_list<std::string_view> lines);

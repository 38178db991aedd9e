// Luminaire files loaded as a node loads them, with everything a load leaves for a test to check.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/ies_data.h"
#include "sdk/filename.h"

struct Loaded {
  Int32 result = 0;
  IesData data;
  std::string status;                // the status field
  std::vector<std::string> console;  // the lines printed while loading
};

// Loads file through the loading entry as a node in batch mode does, the console switch on.
Loaded loadFile(const std::filesystem::path& file);
// Loads text, written byte for byte as the file name in a folder of its own; the suffix of name
// chooses the reader.
Loaded loadText(std::string_view name, std::string_view text);

// The name of file as the code under test takes it.
Filename fileNameOf(const std::filesystem::path& file);

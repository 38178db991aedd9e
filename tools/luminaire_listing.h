// The luminaire files that the paths given to check and gallery stand for: each folder is
// replaced by the .ies and .ldt files in it.
#pragma once

#include <string>
#include <vector>

struct ListedFile {
  std::string path;
  // Empty for a regular file, the only kind that is read (a FIFO or a device could block);
  // otherwise why the file is not read, or why the folder could not be listed.
  std::string problem;
  bool unlistedFolder = false;
};

// The paths in the order given, each folder's files by name; with recursive also those in its
// subfolders (not in folders that a link leads to, which may lead back).
std::vector<ListedFile> listLuminaireFiles(const std::vector<std::string>& given, bool recursive);

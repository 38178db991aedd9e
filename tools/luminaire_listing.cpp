#include "luminaire_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ascii_case.h"

namespace {

namespace fs = std::filesystem;

bool isLuminaireName(const fs::path& name) {
  const std::string suffix = asciiLowercase(name.extension().string());
  return suffix == ".ies" || suffix == ".ldt";
}

std::string whyNotRegular(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    return "not a regular file";
  }
  switch (errno) {
    case ENOENT:
      return "no such file (a link to nothing)";
    case ELOOP:
      return "a loop of links";
    default:
      return std::strerror(errno);
  }
}

void addFile(const std::string& path, bool regular, std::vector<ListedFile>& listed) {
  listed.push_back({.path = path, .problem = regular ? "" : whyNotRegular(path)});
}

void listFolder(const fs::path& folder, bool recursive, std::vector<ListedFile>& listed) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator listing(folder, error), end; !error && listing != end;
       listing.increment(error)) {
    entries.push_back(*listing);
  }
  if (error) {
    listed.push_back({.path = folder.string(),
                      .problem = "cannot list the folder: " + error.message(),
                      .unlistedFolder = true});
    return;
  }
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& entry : entries) {
    if (entry.is_directory(error) && !entry.is_symlink(error)) {
      if (recursive) {
        listFolder(entry.path(), recursive, listed);
      }
    } else if (isLuminaireName(entry.path())) {
      addFile(entry.path().string(), entry.is_regular_file(error), listed);
    }
  }
}

}  // namespace

std::vector<ListedFile> listLuminaireFiles(const std::vector<std::string>& given, bool recursive) {
  std::vector<ListedFile> listed;
  for (const std::string& path : given) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
      listed.push_back(
          {.path = path, .problem = errno == ENOENT ? "no such file" : std::strerror(errno)});
    } else if (S_ISDIR(status.st_mode)) {
      listFolder(path, recursive, listed);
    } else {
      addFile(path, S_ISREG(status.st_mode), listed);
    }
  }
  return listed;
}

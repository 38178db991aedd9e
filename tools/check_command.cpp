// orvane check: the shader's batch check of a directory.
#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "commands.h"

namespace {

constexpr std::string_view kStartLine = "--- starting multicheck ---";

// "--- done checking N files ---", nothing else: a failure line begins with the file's path,
// which may begin with anything.
bool isEndLine(std::string_view line) {
  constexpr std::string_view start = "--- done checking ";
  constexpr std::string_view end = " files ---";
  if (line.size() <= start.size() + end.size() || !line.starts_with(start) ||
      !line.ends_with(end)) {
    return false;
  }
  const std::string_view count = line.substr(start.size(), line.size() - start.size() - end.size());
  return count.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

int runCheck(PluginSession& session, const CommandLine& commandLine) {
  const std::string& folder = commandLine.operand;
  // The batch check would report a folder that it cannot list as an empty one.
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    printError(folder + ": cannot list the folder: " + std::strerror(errno));
    return 1;
  }
  closedir(listing);

  session.host().chosenDirectory = folder;
  const bool answered = session.node().pressButton(kMulticheckId);
  const std::vector<std::string> lines = session.host().console();
  if (!answered || lines.empty() || lines.front() != kStartLine || !isEndLine(lines.back())) {
    printError(folder + ": the batch check stopped before its end");
    return 1;
  }
  // Every line between the start and the end line names a file that failed.
  return lines.size() > 2 ? 1 : 0;
}

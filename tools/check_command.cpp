// orvane check: the shader's batch check of a directory.
#include <filesystem>
#include <system_error>

#include "commands.h"

int runCheck(PluginSession& session, const CommandLine& commandLine) {
  std::error_code error;
  if (!std::filesystem::is_directory(commandLine.operand, error)) {
    printError(commandLine.operand + ": not a directory");
    return 1;
  }
  session.host().chosenDirectory = commandLine.operand;
  session.node().pressButton(kMulticheckId);
  // The check prints its start and end lines; every other line is a file that failed.
  for (const std::string& line : session.host().console()) {
    if (line != "--- starting multicheck ---" && !line.starts_with("--- done checking ")) {
      return 1;
    }
  }
  return 0;
}

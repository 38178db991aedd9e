// orvane: a standalone host for the Orvane shader plug-in.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "plugin_session.h"

namespace {

int run(const CommandLine& commandLine, const std::string& commandPath) {
  // The batch check's console lines are its output; every other command's console is a side
  // channel.
  std::FILE* console = commandLine.command == Command::kCheck ? stdout : stderr;
  PluginSession session(commandLine, commandPath, console);
  if (!session.ok()) {
    printError(session.error());
    return 1;
  }
  switch (commandLine.command) {
    case Command::kInfo:
      return runInfo(session, commandLine);
    case Command::kSample:
      return runSample(session, commandLine);
    case Command::kRender:
      return runRender(session, commandLine);
    case Command::kPlot:
      return runPlot(session, commandLine);
    case Command::kCheck:
      return runCheck(session, commandLine);
    case Command::kNone:
      break;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed =
      parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const CommandLine& commandLine = parsed.commandLine;
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orvane: %s\n%s", parsed.error.c_str(),
                 usageText(commandLine.command).c_str());
    return 2;
  }
  if (commandLine.help) {
    std::fputs(helpText(commandLine.command).c_str(), stdout);
    return 0;
  }
  if (commandLine.version) {
    std::printf("orvane %s\n", ORVANE_VERSION);
    return 0;
  }
  try {
    return run(commandLine, argc > 0 ? argv[0] : "orvane");
  } catch (const std::exception& error) {
    printError(error.what());
    return 1;
  }
}

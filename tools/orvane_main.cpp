// orvane: a standalone host for the Orvane shader plug-in.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "plugin_session.h"
#include "printable_text.h"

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

// A standard stream that was closed when the command started gets /dev/null, opened so that
// using it fails: otherwise the next file that the command opens would take its number, and
// what the command prints would land in that file.
void guardClosedStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (opened != fd) {
        std::_Exit(1);  // nothing can be said: the stream for it is gone
      }
    }
  }
}

// Output that did not reach standard output makes the command fail, whatever it did besides.
int finishStandardOutput(int exitCode) {
  errno = 0;
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int writeError = errno;  // 0 when the write failed earlier and its reason is gone
  const bool closed = close(STDOUT_FILENO) == 0;
  if (written && closed) {
    return exitCode;
  }
  const int error = written ? errno : writeError;
  printError(std::string("standard output: write error") +
             (error != 0 ? std::string(": ") + std::strerror(error) : ""));
  return exitCode == 0 ? 1 : exitCode;
}

int runCommandLine(int argc, char** argv) {
  const ParsedCommandLine parsed =
      parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const CommandLine& commandLine = parsed.commandLine;
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orvane: %s\n%s", printable(parsed.error).c_str(),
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
  } catch (const std::bad_alloc&) {
    printError("not enough memory");
  } catch (const std::exception& error) {
    printError(error.what());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  guardClosedStandardStreams();
  return finishStandardOutput(runCommandLine(argc, argv));
}

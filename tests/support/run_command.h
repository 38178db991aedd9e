// Running a built program as a user would, with its output and exit code kept for a test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct CommandResult {
  int exitCode = -1;  // -1 when it could not run or did not exit by itself
  std::string out;    // empty when standard output went elsewhere
  std::string err;
};

struct CommandOptions {
  static constexpr int kKeepOutput = -1;
  static constexpr int kClosedOutput = -2;

  std::string input = "";                       // standard input
  std::filesystem::path workingDirectory = {};  // the test's own when empty
  // Standard output: kept in CommandResult::out, closed, or this open descriptor of the caller.
  int output = kKeepOutput;
  std::vector<int> ignoredSignals = {};  // signals that the program starts with ignored
};

// The user-mode emulator that runs this build's programs (qemu-user in the 32-bit Linux build),
// empty where they run natively. A limit on a program's address space falls on the emulator,
// which then cannot allocate its code buffer: the tests that set one skip, saying so.
#ifdef ORVANE_TEST_EMULATOR
inline constexpr std::string_view kEmulator = ORVANE_TEST_EMULATOR;
#else
inline constexpr std::string_view kEmulator = "";
#endif

// Runs arguments[0], looked for in PATH when it has no slash, with the rest as its arguments.
CommandResult runCommand(const std::vector<std::string>& arguments,
                         const CommandOptions& options = {});

// Running a built program as a user would, with its output and exit code kept for a test.
#pragma once

#include <filesystem>
#include <string>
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

// Runs arguments[0], looked for in PATH when it has no slash, with the rest as its arguments.
CommandResult runCommand(const std::vector<std::string>& arguments,
                         const CommandOptions& options = {});

// A new empty folder, removed with everything in it when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes text as the file name in this folder, byte for byte; returns its path.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// Running a built program as a user would, with its output and exit code kept for a test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CommandResult {
  int exitCode = -1;  // -1 when it could not run or did not exit by itself
  std::string out;
  std::string err;
};

// Runs arguments[0] with the rest as its arguments, input on its standard input, in the folder
// workingDirectory (the test's own when empty).
CommandResult runCommand(const std::vector<std::string>& arguments, const std::string& input = "",
                         const std::filesystem::path& workingDirectory = {});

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

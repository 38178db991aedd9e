// A scratch folder for a test's files.
#pragma once

#include <filesystem>
#include <string_view>

// A new empty folder, removed with everything in it when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full name of name (which may hold sub-folders) in this folder, with the platform's
  // separators throughout, as the code under test joins names.
  std::filesystem::path file(std::string_view name) const;
  // Writes bytes unchanged as the file name, making its sub-folders; its full name.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

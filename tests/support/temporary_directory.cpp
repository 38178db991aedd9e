/*
 * Makes a randomly named folder under the system's temporary directory, builds paths and files
 * inside it, and deletes the tree on destruction. Returned paths outlive the object, but the files
 * they name do not.
 */
#include "support/temporary_directory.h"

#include <fstream>
#include <random>
#include <string>

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // create_directory returns false when the folder already exists, so a name in use leads to
  // another draw.
  do {
    path_ = base / (std::string("orvane-test-") + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

TemporaryDirectory::~TemporaryDirectory() {
  // Takes the removal error, which would otherwise be thrown out of the destructor and end the
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryDirectory::file(std::string_view name) const {
  return path_ / std::filesystem::path(name).make_preferred();
}

std::filesystem::path TemporaryDirectory::write(std::string_view name,
                                                std::string_view bytes) const {
  const std::filesystem::path full = file(name);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary).write(bytes.data(), std::ssize(bytes));
  return full;
}

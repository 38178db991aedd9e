#include "support/fixture_files.h"

#include <gtest/gtest.h>

#include <fstream>

FixtureFolder::FixtureFolder() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  root = std::filesystem::path(testing::TempDir()) / "orvane_fixtures" /
         (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
}

Filename FixtureFolder::write(std::string_view name, std::string_view bytes) const {
  const Filename file = path(name);
  const std::filesystem::path written(file.GetString().Std());
  std::filesystem::create_directories(written.parent_path());
  std::ofstream(written, std::ios::binary).write(bytes.data(), std::ssize(bytes));
  return file;
}

Filename FixtureFolder::path(std::string_view name) const {
  // With the platform's separators throughout, as the code under test joins names.
  return Filename(String((root / std::filesystem::path(name).make_preferred()).string()));
}

std::string crlfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(line).append("\r\n");
  }
  return text;
}

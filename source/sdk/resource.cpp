#include "sdk/resource.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "orvane/host_abi.h"
#include "sdk/host_services.h"

namespace {

struct Resources {
  std::map<Int32, String> strings;
  std::map<std::string, std::vector<DescriptionParameter>> descriptions;
};

Resources& loaded() {
  static Resources resources;
  return resources;
}

// Cuts the next word, up to one blank or the end, off the front of rest.
std::string_view takeWord(std::string_view& rest) {
  const std::size_t blank = rest.find(' ');
  const std::string_view word = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return word;
}

// A decimal id followed by one blank or the end of the line.
bool takeId(std::string_view& rest, Int32& id) {
  const std::string_view word = takeWord(rest);
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
  return !word.empty() && error == std::errc() && end == word.data() + word.size();
}

bool isSymbol(std::string_view word) {
  if (word.empty()) {
    return false;
  }
  for (const char c : word) {
    if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      return false;
    }
  }
  return true;
}

Int32 kindOf(std::string_view word) {
  if (word == "text") {
    return ORVANE_PARAM_TEXT;
  }
  if (word == "filename") {
    return ORVANE_PARAM_FILENAME;
  }
  if (word == "button") {
    return ORVANE_PARAM_BUTTON;
  }
  return 0;
}

// Calls readLine for every line of the file that is not blank or a comment; false when the file
// cannot be opened or readLine refused a line.
bool readLines(const std::filesystem::path& path,
               const std::function<bool(std::string_view)>& readLine) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (!readLine(line)) {
      return false;
    }
  }
  return !file.bad();
}

bool readStringTable(const std::filesystem::path& path, std::map<Int32, String>& strings) {
  return readLines(path, [&](std::string_view rest) {
    Int32 id = 0;
    return takeId(rest, id) && strings.emplace(id, String(rest)).second;
  });
}

bool readDescription(const std::filesystem::path& path,
                     std::vector<DescriptionParameter>& parameters) {
  std::set<Int32> ids;
  const bool read = readLines(path, [&](std::string_view rest) {
    DescriptionParameter parameter;
    if (!takeId(rest, parameter.id) || !ids.insert(parameter.id).second) {
      return false;
    }
    parameter.kind = kindOf(takeWord(rest));
    const std::string_view symbol = takeWord(rest);
    if (parameter.kind == 0 || !isSymbol(symbol)) {
      return false;
    }
    parameter.symbol = String(symbol);
    parameter.label = String(rest);
    parameters.push_back(std::move(parameter));
    return true;
  });
  return read && !parameters.empty();
}

// Every description/NAME.txt of the resource folder; a folder without descriptions has none.
bool readDescriptions(const std::filesystem::path& folder,
                      std::map<std::string, std::vector<DescriptionParameter>>& descriptions) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return true;
  }
  for (std::filesystem::directory_iterator it(folder, error), end; it != end; it.increment(error)) {
    if (error) {
      return false;
    }
    const std::filesystem::path& path = it->path();
    if (path.extension() != ".txt") {
      continue;
    }
    if (!readDescription(path, descriptions[path.stem().string()])) {
      return false;
    }
  }
  return !error;
}

}  // namespace

Bool GeResource::Init() {
  // Only the host knows where the library lies; without that, or with a relative folder, the
  // resources would be read from whatever the working folder holds.
  const std::filesystem::path library(GeGetPluginPath().GetString().Std());
  if (!library.is_absolute()) {
    loaded() = Resources();
    return false;
  }
  const std::filesystem::path folder = library / "res";
  Resources resources;
  const bool read = readStringTable(folder / "strings.txt", resources.strings) &&
                    readDescriptions(folder / "description", resources.descriptions);
  loaded() = read ? std::move(resources) : Resources();
  return read;
}

String GeLoadString(Int32 id) {
  const auto found = loaded().strings.find(id);
  return found == loaded().strings.end() ? String() : found->second;
}

const std::vector<DescriptionParameter>* findDescription(const String& name) {
  const auto found = loaded().descriptions.find(name.Std());
  return found == loaded().descriptions.end() ? nullptr : &found->second;
}

void releaseResources() {
  loaded() = Resources();
}

#include "host/resource.h"

#include <charconv>
#include <fstream>
#include <map>
#include <string>

#include "host/host_services.h"

namespace {

std::map<Int32, String>& loadedStrings() {
  static std::map<Int32, String> strings;
  return strings;
}

// "ID TEXT": a decimal id, one blank, the rest of the line.
bool parseStringLine(const std::string& line, Int32& id, std::string& text) {
  const char* end = line.data() + line.size();
  const auto [rest, error] = std::from_chars(line.data(), end, id);
  if (error != std::errc() || rest == end || *rest != ' ') {
    return false;
  }
  text.assign(rest + 1, end);
  return true;
}

// Reads a string table: one "ID TEXT" per line; blank lines and lines starting with "#" pass.
bool readStringTable(const Filename& name, std::map<Int32, String>& strings) {
  std::ifstream file(name.GetString().Std(), std::ios::binary);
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
    Int32 id = 0;
    std::string text;
    if (!parseStringLine(line, id, text)) {
      return false;
    }
    strings[id] = String(std::move(text));
  }
  return true;
}

}  // namespace

Bool GeResource::Init() {
  std::map<Int32, String> strings;
  const Filename res = GeGetPluginPath() + Filename("res");
  if (!readStringTable(res + Filename("strings.txt"), strings)) {
    return false;
  }
  loadedStrings() = std::move(strings);
  return true;
}

String GeLoadString(Int32 id) {
  const auto found = loadedStrings().find(id);
  return found == loadedStrings().end() ? String() : found->second;
}

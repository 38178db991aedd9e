#include "sdk/filename.h"

#include <algorithm>

#include "sdk/host_services.h"

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

// Suffixes are ASCII: folded without the host's locale, whose tolower leaves 'I' as it is in a
// Turkish one.
char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool Filename::CheckSuffix(const String& suffix) const {
  const std::string_view path = path_.View();
  const std::string_view wanted = suffix.View();
  if (path.size() < wanted.size() + 1 || path[path.size() - wanted.size() - 1] != '.') {
    return false;
  }
  return std::equal(wanted.begin(), wanted.end(), path.end() - wanted.size(),
                    [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

String Filename::GetFileString() const {
  const std::string_view path = path_.View();
  const auto last = std::find_if(path.rbegin(), path.rend(), isSeparator);
  return String(path.substr(static_cast<std::size_t>(path.rend() - last)));
}

bool Filename::FileSelect(Int32 /*type*/, Int32 flags, const String& title,
                          const String& /*forceSuffix*/) {
  if (flags != FILESELECT_DIRECTORY) {
    return false;  // only the directory dialog is offered by hosts
  }
  const char* chosen = hostSelectDirectory(title.CStr());
  if (chosen == nullptr) {
    return false;
  }
  path_ = String(chosen);
  return true;
}

Filename operator+(const Filename& directory, const Filename& name) {
  const std::string& left = directory.path_.Std();
  if (left.empty()) {
    return name;
  }
  if (name.IsEmpty()) {
    return directory;
  }
  std::string joined = left;
  if (!isSeparator(joined.back())) {
    joined += kSeparator;
  }
  joined += name.path_.Std();
  return Filename(String(std::move(joined)));
}

// A shared library loaded at run time: dlopen on POSIX systems, LoadLibrary on Windows.
#pragma once

#include <string>

class SharedLibrary {
 public:
  // Loads the library at path; loaded() tells whether that worked and error() why not.
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  // The address of an exported symbol, null when there is none.
  void* symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  std::string error_;
};

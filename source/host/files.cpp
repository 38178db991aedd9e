#include "host/files.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace fs = std::filesystem;

bool GeFExist(const Filename& name, bool isDirectory) {
  if (name.IsEmpty()) {
    return false;
  }
  std::error_code error;
  const fs::file_status status = fs::status(fs::path(name.GetString().Std()), error);
  if (error) {
    return false;
  }
  return isDirectory ? fs::is_directory(status) : fs::is_regular_file(status);
}

BaseFile* BaseFile::Alloc() {
  return new (std::nothrow) BaseFile;
}

void BaseFile::Free(BaseFile*& file) {
  delete file;
  file = nullptr;
}

bool BaseFile::Open(const Filename& name, Int32 mode, Int32, Int32, Int32, Int32) {
  file_.reset();
  length_ = -1;
  if (mode != FILEOPEN_READ || !GeFExist(name)) {
    return false;
  }
  file_.reset(std::fopen(name.GetString().CStr(), "rb"));
  if (!file_ || std::fseek(file_.get(), 0, SEEK_END) != 0) {
    file_.reset();
    return false;
  }
  const long length = std::ftell(file_.get());
  if (length < 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) {
    file_.reset();
    return false;
  }
  length_ = length;
  return true;
}

Int64 BaseFile::ReadBytes(void* buffer, Int64 count) {
  if (!file_ || count <= 0) {
    return 0;
  }
  return static_cast<Int64>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_.get()));
}

BrowseFiles* BrowseFiles::Alloc() {
  return new (std::nothrow) BrowseFiles;
}

void BrowseFiles::Free(BrowseFiles*& browse) {
  delete browse;
  browse = nullptr;
}

void BrowseFiles::Init(const Filename& directory, Int32) {
  names_.clear();
  next_ = 0;
  if (directory.IsEmpty()) {
    return;
  }
  std::error_code error;
  for (fs::directory_iterator it(fs::path(directory.GetString().Std()), error), end;
       !error && it != end; it.increment(error)) {
    names_.emplace_back(it->path().filename().string());
  }
  std::sort(names_.begin(), names_.end(),
            [](const String& a, const String& b) { return a.Std() < b.Std(); });
}

bool BrowseFiles::GetNext() {
  if (next_ >= names_.size()) {
    return false;
  }
  ++next_;
  return true;
}

Filename BrowseFiles::GetFilename() const {
  return next_ == 0 ? Filename() : Filename(names_[next_ - 1]);
}

#include "sdk/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr int kReadFlags = O_RDONLY | O_BINARY;
#else
// A FIFO opened without O_NONBLOCK waits for a writer, perhaps for ever.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif
// What one read call may ask for on every platform.
constexpr Int64 kLargestRead = 1 << 30;

// A file's status with its length in 64 bits: Windows' struct stat holds it in 32, also in
// 64-bit builds, and a file over 4 GiB would show a wrapped length.
#ifdef _WIN32
using FileStatus = struct _stat64;
int statusOf(int handle, FileStatus& status) {
  return _fstat64(handle, &status);
}
#else
using FileStatus = struct stat;
int statusOf(int handle, FileStatus& status) {
  return ::fstat(handle, &status);
}
#endif

}  // namespace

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

bool GeFExistAny(const Filename& name) {
  std::error_code error;
  return !name.IsEmpty() && fs::exists(fs::path(name.GetString().Std()), error);
}

BaseFile* BaseFile::Alloc() {
  return new (std::nothrow) BaseFile;
}

void BaseFile::Free(BaseFile*& file) {
  delete file;
  file = nullptr;
}

BaseFile::~BaseFile() {
  close();
}

void BaseFile::close() {
  if (handle_ >= 0) {
    ::close(handle_);
  }
  handle_ = -1;
  length_ = -1;
}

bool BaseFile::Open(const Filename& name, Int32 mode, Int32, Int32, Int32, Int32) {
  close();
  if (mode != FILEOPEN_READ || name.IsEmpty()) {
    return false;
  }
  handle_ = ::open(name.GetString().CStr(), kReadFlags);
  FileStatus status;
  if (handle_ < 0 || statusOf(handle_, status) != 0 || !S_ISREG(status.st_mode)) {
    close();
    return false;
  }
  length_ = status.st_size;
  return true;
}

Int64 BaseFile::ReadBytes(void* buffer, Int64 count) {
  Int64 done = 0;
  while (handle_ >= 0 && done < count) {
    const auto chunk = static_cast<unsigned>(std::min<Int64>(count - done, kLargestRead));
    const auto got = ::read(handle_, static_cast<char*>(buffer) + done, chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    done += got;
  }
  return done;
}

BrowseFiles* BrowseFiles::Alloc() {
  return new (std::nothrow) BrowseFiles;
}

void BrowseFiles::Free(BrowseFiles*& browse) {
  delete browse;
  browse = nullptr;
}

bool BrowseFiles::Init(const Filename& directory, Int32) {
  names_.clear();
  next_ = 0;
  if (directory.IsEmpty()) {
    return false;
  }
  std::error_code error;
  for (fs::directory_iterator it(fs::path(directory.GetString().Std()), error), end;
       !error && it != end; it.increment(error)) {
    names_.emplace_back(it->path().filename().string());
  }
  if (error) {
    names_.clear();
    return false;
  }
  std::sort(names_.begin(), names_.end(),
            [](const String& a, const String& b) { return a.Std() < b.Std(); });
  return true;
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

#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

struct CloseStream {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, CloseStream>;

std::string lastError() {
  return std::strerror(errno);
}

// A stream on the open descriptor fd, which it then owns; null (fd closed) when that failed.
Stream streamOf(int fd) {
  Stream stream(fdopen(fd, "wb"));
  if (!stream) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return stream;
}

// Runs writeContent on stream, then flushes, syncs when asked and closes it: the first failure
// as text, the empty text when all went well.
std::string writeAndClose(Stream stream, const std::function<std::string(std::FILE*)>& writeContent,
                          bool sync) {
  std::string error = writeContent(stream.get());
  if (error.empty() && std::fflush(stream.get()) != 0) {
    error = lastError();
  }
  if (error.empty() && sync && fsync(fileno(stream.get())) != 0) {
    error = lastError();
  }
  if (error.empty() && std::fclose(stream.release()) != 0) {
    error = lastError();
  }
  return error;
}

// A new file in folder under a name that nothing had, made with the permissions that a new file
// gets (the umask applies). Returns its descriptor and sets name, or -1 with errno set.
int createNewFile(const std::string& folder, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    name = folder + "/.orvane-" + suffix + ".tmp";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// The command's new file, removed again unless it was put in place.
class NewFile {
 public:
  explicit NewFile(std::string name) : name_(std::move(name)) {}
  ~NewFile() {
    if (!name_.empty()) {
      unlink(name_.c_str());
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  void placed() { name_.clear(); }

 private:
  std::string name_;
};

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat status {};
  const auto remember = [&] {
    exists_ = true;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    mode_ = status.st_mode;
    owner_ = status.st_uid;
    group_ = status.st_gid;
  };
  if (path_ == "-") {
    kind_ = Kind::kStandardOutput;
    if (fstat(STDOUT_FILENO, &status) == 0) {
      remember();
    }
    return;
  }
  if (stat(path_.c_str(), &status) == 0) {
    remember();
    if (S_ISDIR(status.st_mode)) {
      fail("is a directory");
      return;
    }
    if (!S_ISREG(status.st_mode)) {
      kind_ = Kind::kInPlace;
      target_ = path_;
      if (access(path_.c_str(), W_OK) != 0) {
        fail(lastError());
      }
      return;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path_.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
      fail(lastError());
      return;
    }
    target_ = resolved.get();
    if (access(target_.c_str(), W_OK) != 0) {
      fail(lastError());
      return;
    }
  } else if (const int error = errno; error != ENOENT) {
    fail(std::strerror(error));
    return;
  } else if (lstat(path_.c_str(), &status) == 0) {
    fail("is a link to a file that does not exist");
    return;
  } else {
    target_ = path_;
  }
  // A name without a folder is in the current one. (Built so, GCC 12 at -O3 sees no overlap
  // in assigning a literal to a string, which it flags as restrict.)
  const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  folder_ = (folder.empty() ? std::filesystem::path(".") : folder).string();
  if (access(folder_.c_str(), W_OK | X_OK) != 0) {
    fail("cannot make a new file in the folder " + folder_ + ": " + lastError());
  }
}

void OutputFile::fail(const std::string& why) {
  error_ = path_ + ": " + why;
}

bool OutputFile::isFile(const std::string& name) const {
  struct stat status {};
  return exists_ && stat(name.c_str(), &status) == 0 && status.st_dev == device_ &&
         status.st_ino == inode_;
}

std::string OutputFile::write(const std::function<std::string(std::FILE*)>& writeContent) const {
  switch (kind_) {
    case Kind::kStandardOutput: {
      std::string error = writeContent(stdout);
      if (error.empty() && std::fflush(stdout) != 0) {
        error = lastError();
      }
      if (error.empty()) {
        return "";
      }
      std::clearerr(stdout);  // said here, so not once more when the command ends
      return "standard output: write error: " + error;
    }
    case Kind::kInPlace:
      return writeInPlace(writeContent);
    case Kind::kReplaced:
      return writeReplacing(writeContent);
  }
  return "";
}

std::string OutputFile::writeInPlace(
    const std::function<std::string(std::FILE*)>& writeContent) const {
  const int fd = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return path_ + ": " + lastError();
  }
  // Still the file looked at before the work, not a regular file put there meanwhile.
  struct stat status {};
  if (fstat(fd, &status) != 0 || status.st_dev != device_ || status.st_ino != inode_) {
    close(fd);
    return path_ + ": replaced by another file while the command ran";
  }
  Stream stream = streamOf(fd);
  if (!stream) {
    return path_ + ": " + lastError();
  }
  const std::string error = writeAndClose(std::move(stream), writeContent, false);
  return error.empty() ? "" : path_ + ": " + error;
}

std::string OutputFile::writeReplacing(
    const std::function<std::string(std::FILE*)>& writeContent) const {
  std::string name;
  const int fd = createNewFile(folder_, name);
  if (fd < 0) {
    return path_ + ": cannot make a new file in the folder " + folder_ + ": " + lastError();
  }
  NewFile newFile(name);
  // The replacement keeps the old file's permissions, and its owner where that is allowed (only
  // root may give a file away).
  if (exists_ &&
      ((fchown(fd, owner_, group_) != 0 && errno != EPERM) || fchmod(fd, mode_ & 0777) != 0)) {
    const std::string error = lastError();
    close(fd);
    return path_ + ": " + error;
  }
  Stream stream = streamOf(fd);
  if (!stream) {
    return path_ + ": " + lastError();
  }
  std::string error = writeAndClose(std::move(stream), writeContent, true);
  if (error.empty() && rename(name.c_str(), target_.c_str()) != 0) {
    error = lastError();
  }
  if (!error.empty()) {
    return path_ + ": " + error;
  }
  newFile.placed();
  return "";
}

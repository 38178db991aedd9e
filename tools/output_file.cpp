#include "output_file.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "signal_cleanup.h"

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

// The command's new file, removed again unless it was put in place, also when a signal ends the
// command.
class NewFile {
 public:
  // Creates it in folder; fd() is -1, with errno set, when that failed.
  explicit NewFile(const std::string& folder) {
    const SignalsHeld held;
    fd_ = createNewFile(folder, name_);
    if (fd_ < 0) {
      name_.clear();
      return;
    }
    registerPendingFile(name_);
  }
  ~NewFile() {
    if (!name_.empty()) {
      const SignalsHeld held;
      unlink(name_.c_str());
      forgetPendingFile();
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

  // Renames it over target; false, with errno set, when that failed.
  bool renameOver(const std::string& target) {
    const SignalsHeld held;
    if (rename(name_.c_str(), target.c_str()) != 0) {
      return false;
    }
    forgetPendingFile();
    name_.clear();
    return true;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// The process whose descriptors a folder holds, for "/proc/PID/fd" and "/proc/PID/task/TID/fd";
// -1 for any other folder.
int processOfDescriptorFolder(const std::string& folder) {
  int process = -1;
  int thread = -1;
  int length = 0;
  if (std::sscanf(folder.c_str(), "/proc/%d/fd%n", &process, &length) == 1 &&
      static_cast<size_t>(length) == folder.size()) {
    return process;
  }
  if (std::sscanf(folder.c_str(), "/proc/%d/task/%d/fd%n", &process, &thread, &length) == 2 &&
      static_cast<size_t>(length) == folder.size()) {
    return process;
  }
  return -1;
}

// What a name leads to when it, or a link on the way, lies in a folder of a process's
// descriptors (/dev/stdout leads to /proc/self/fd/1): the process and the descriptor's number.
// Opening such a name opens the file behind the descriptor anew, and renaming over it replaces
// that file.
struct DescriptorName {
  int process = -1;  // -1: the name leads to no descriptor
  int descriptor = -1;
};

DescriptorName descriptorNamed(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path name = path;
  for (int link = 0; link < 40; ++link) {  // the system's own bound on links in a row
    std::error_code error;
    const fs::path folder =
        fs::canonical(name.has_parent_path() ? name.parent_path() : fs::path("."), error);
    if (error) {
      return {};
    }
    if (const int process = processOfDescriptorFolder(folder.string()); process >= 0) {
      const std::string number = name.filename().string();
      DescriptorName named{process, -1};
      const char* end = number.data() + number.size();
      const auto [stop, failure] = std::from_chars(number.data(), end, named.descriptor);
      return failure == std::errc() && stop == end ? named : DescriptorName{};
    }
    if (!fs::is_symlink(fs::symlink_status(name, error))) {
      return {};
    }
    const fs::path target = fs::read_symlink(name, error);
    if (error) {
      return {};
    }
    name = target.is_absolute() ? target : folder / target;
  }
  return {};
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat status {};
  if (path_ == "-") {
    kind_ = Kind::kStandardOutput;
    if (fstat(STDOUT_FILENO, &status) == 0) {
      remember(status);
    }
    return;
  }
  if (lookAtDescriptorName()) {
    return;
  }
  if (stat(path_.c_str(), &status) == 0) {
    remember(status);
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
    return;
  }
  refuseStickyFolder();
}

void OutputFile::remember(const struct stat& status) {
  exists_ = true;
  device_ = status.st_dev;
  inode_ = status.st_ino;
  mode_ = status.st_mode;
  owner_ = status.st_uid;
  group_ = status.st_gid;
}

// A name of one of the command's own descriptors is written through it; another process's is
// refused, as its file could only be opened anew or replaced. Whether path is such a name.
bool OutputFile::lookAtDescriptorName() {
  const DescriptorName named = descriptorNamed(path_);
  if (named.process < 0) {
    return false;
  }
  if (named.process != getpid()) {
    fail("is an open file of another process; name the file itself");
    return true;
  }
  const std::string descriptor = "descriptor " + std::to_string(named.descriptor);
  const int flags = fcntl(named.descriptor, F_GETFL);
  if (flags < 0) {
    fail("names " + descriptor + ", which is not open");
    return true;
  }
  if ((flags & O_ACCMODE) == O_RDONLY) {
    fail("names " + descriptor + ", which is open for reading only");
    return true;
  }
  kind_ = named.descriptor == STDOUT_FILENO ? Kind::kStandardOutput : Kind::kDescriptor;
  descriptor_ = named.descriptor;
  struct stat status {};
  if (fstat(named.descriptor, &status) == 0) {
    remember(status);
  }
  return true;
}

// Renaming over a file in a sticky folder is for the file's owner, the folder's and root alone:
// said before the work rather than after it.
void OutputFile::refuseStickyFolder() {
  const uid_t user = geteuid();
  struct stat folder {};
  if (exists_ && user != 0 && owner_ != user && stat(folder_.c_str(), &folder) == 0 &&
      (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user) {
    fail("belongs to another user, and only its owner may replace a file in the folder " + folder_ +
         " (a sticky folder, as /tmp is)");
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

std::string OutputFile::writeBytes(std::string_view bytes) const {
  return write([bytes](std::FILE* file) -> std::string {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      return lastError();
    }
    return "";
  });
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
    case Kind::kDescriptor:
      return writeToDescriptor(writeContent);
    case Kind::kInPlace:
      return writeInPlace(writeContent);
    case Kind::kReplaced:
      return writeReplacing(writeContent);
  }
  return "";
}

std::string OutputFile::writeToDescriptor(
    const std::function<std::string(std::FILE*)>& writeContent) const {
  // A copy of the descriptor shares its file position (and O_APPEND): what is written follows
  // what the shell or others wrote there.
  const int fd = fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
  Stream stream = fd < 0 ? nullptr : streamOf(fd);
  if (!stream) {
    return path_ + ": " + lastError();
  }
  const std::string error = writeAndClose(std::move(stream), writeContent, false);
  return error.empty() ? "" : path_ + ": " + error;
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
  NewFile newFile(folder_);
  const int fd = newFile.fd();
  if (fd < 0) {
    return path_ + ": cannot make a new file in the folder " + folder_ + ": " + lastError();
  }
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
  if (error.empty() && !newFile.renameOver(target_)) {
    // A mount point (a file bind-mounted into a container) cannot be renamed over.
    error = errno == EBUSY ? copyInPlace(newFile.name()) : lastError();
  }
  return error.empty() ? "" : path_ + ": " + error;
}

// Writes the complete new file called from over the target's bytes; the empty text on success,
// otherwise what went wrong.
std::string OutputFile::copyInPlace(const std::string& from) const {
  const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) {
    return lastError();
  }
  std::string error;
  const int target = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (target < 0) {
    error = lastError();
  } else if (fstat(target, &status) != 0 || status.st_dev != device_ || status.st_ino != inode_) {
    error = "replaced by another file while the command ran";
  } else if (ftruncate(target, 0) != 0) {
    error = lastError();
  } else {
    ssize_t sent = 0;
    while ((sent = sendfile(target, source, nullptr, std::size_t{1} << 30)) > 0) {
    }
    if (sent < 0 || fsync(target) != 0) {
      error = lastError();
    }
  }
  if (target >= 0 && close(target) != 0 && error.empty()) {
    error = lastError();
  }
  close(source);
  return error;
}

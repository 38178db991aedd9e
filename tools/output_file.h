// The file that a command writes its result to, written so that no failure destroys anything:
// a regular file is replaced only by a complete new one, and nothing that the command did not
// create is ever removed.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class OutputFile {
 public:
  // Looks at path before any work is done. "-" is standard output; a name of one of the
  // command's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a link to one) is
  // written through that descriptor, as "-" is, and what it leads to is never replaced. An
  // existing file that is not a regular one (a FIFO, a device) is written in place. A regular
  // file, or a new one, is written to a new file in its folder that is renamed over it once
  // complete; that folder must exist and be writable, an existing file must be writable too,
  // and in a sticky folder (as /tmp is) it must be the user's own. A file that cannot be renamed
  // over because it is a mount point (a bind-mounted file) is written in place from the complete
  // new file. A link is followed: the file it leads to is replaced, the link stays. error() says
  // why path cannot be written.
  explicit OutputFile(std::string path);

  const std::string& error() const { return error_; }
  // Whether the file called name is the one that would be written (also through links).
  bool isFile(const std::string& name) const;

  // Writes what writeContent puts into the stream it is given; writeContent returns the empty
  // text on success, otherwise what went wrong. Returns the empty text on success, otherwise
  // what went wrong, "PATH: why". On failure a regular file is as it was and no new file is left;
  // a FIFO or a device may have received a part.
  std::string write(const std::function<std::string(std::FILE*)>& writeContent) const;
  // Writes bytes made beforehand, the same way.
  std::string writeBytes(std::string_view bytes) const;

 private:
  enum class Kind { kStandardOutput, kDescriptor, kInPlace, kReplaced };

  std::string writeToDescriptor(const std::function<std::string(std::FILE*)>& writeContent) const;
  std::string writeInPlace(const std::function<std::string(std::FILE*)>& writeContent) const;
  std::string writeReplacing(const std::function<std::string(std::FILE*)>& writeContent) const;
  std::string copyInPlace(const std::string& from) const;
  void remember(const struct stat& status);
  bool lookAtDescriptorName();
  void refuseStickyFolder();
  void fail(const std::string& why);

  std::string path_;    // as given, for messages
  std::string target_;  // what is opened in place or renamed over: links resolved
  std::string folder_;  // where the new file is made
  Kind kind_ = Kind::kReplaced;
  int descriptor_ = -1;  // with Kind::kDescriptor
  bool exists_ = false;  // the fields below describe the existing file
  dev_t device_ = 0;
  ino_t inode_ = 0;
  mode_t mode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  std::string error_;
};

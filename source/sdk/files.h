// Files and directory listings.
#pragma once

#include <vector>

#include "sdk/filename.h"

enum { FILEOPEN_READ = 1, FILEDIALOG_NONE = 2, BYTEORDER_MOTOROLA = 1 };

// Nonzero when name is an existing file (isDirectory false) or directory (true); a link counts as
// what it points to.
bool GeFExist(const Filename& name, bool isDirectory = false);
// Nonzero when anything exists under name: a file, a directory, a FIFO, a device.
bool GeFExistAny(const Filename& name);

// An object of the host's Alloc/Free kind, freed when the holder goes.
template <typename T>
class AutoAlloc {
 public:
  AutoAlloc() : object_(T::Alloc()) {}
  ~AutoAlloc() { T::Free(object_); }
  AutoAlloc(const AutoAlloc&) = delete;
  AutoAlloc& operator=(const AutoAlloc&) = delete;

  // Null when the allocation failed.
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

class BaseFile {
 public:
  static BaseFile* Alloc();
  static void Free(BaseFile*& file);
  ~BaseFile();

  // Opens name for reading when it is a regular file (or a link to one). The name is opened
  // once, and what was opened is what is read: a name that became a FIFO never blocks the open,
  // and a name replaced after the open does not change what is read.
  bool Open(const Filename& name, Int32 mode = FILEOPEN_READ, Int32 dialog = FILEDIALOG_NONE,
            Int32 byteOrder = BYTEORDER_MOTOROLA, Int32 type = 0, Int32 creator = 0);
  // The file's length in bytes when it was opened, -1 when it is not open.
  Int64 GetLength() const { return length_; }
  // Reads up to count bytes; the number read (fewer at the end, or when the file shrank).
  Int64 ReadBytes(void* buffer, Int64 count);

 private:
  void close();

  int handle_ = -1;
  Int64 length_ = -1;
};

// A directory's entries one at a time, in name order.
class BrowseFiles {
 public:
  static BrowseFiles* Alloc();
  static void Free(BrowseFiles*& browse);

  // Lists directory; false, with no entries, when it cannot be listed.
  bool Init(const Filename& directory, Int32 flags);
  // Moves to the next entry; false after the last.
  bool GetNext();
  // The current entry's name, without its directory.
  Filename GetFilename() const;

 private:
  std::vector<String> names_;
  std::size_t next_ = 0;
};

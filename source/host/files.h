// Files and directory listings.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "host/filename.h"

enum { FILEOPEN_READ = 1, FILEDIALOG_NONE = 2, BYTEORDER_MOTOROLA = 1 };

// Nonzero when name is an existing file (isDirectory false) or directory (true).
bool GeFExist(const Filename& name, bool isDirectory = false);

class BaseFile {
 public:
  static BaseFile* Alloc();
  static void Free(BaseFile*& file);

  bool Open(const Filename& name, Int32 mode = FILEOPEN_READ, Int32 dialog = FILEDIALOG_NONE,
            Int32 byteOrder = BYTEORDER_MOTOROLA, Int32 type = 0, Int32 creator = 0);
  // The file's length in bytes, -1 when it is not open.
  Int64 GetLength() const { return length_; }
  // Reads up to count bytes; the number read.
  Int64 ReadBytes(void* buffer, Int64 count);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  Int64 length_ = -1;
};

// A directory's entries one at a time, in name order.
class BrowseFiles {
 public:
  static BrowseFiles* Alloc();
  static void Free(BrowseFiles*& browse);

  void Init(const Filename& directory, Int32 flags);
  // Moves to the next entry; false after the last.
  bool GetNext();
  // The current entry's name, without its directory.
  Filename GetFilename() const;

 private:
  std::vector<String> names_;
  std::size_t next_ = 0;
};

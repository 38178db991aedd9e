#include "files/file_content.h"

#include <limits>
#include <new>
#include <string>

#include "photometry/large_buffer.h"
#include "sdk/files.h"

void getFileContent(Filename fileName, String& text) {
  text = String();
  const AutoAlloc<BaseFile> file;  // closed on every way out, also when memory runs out
  if (!file) {
    return;
  }
  if (file->Open(fileName, FILEOPEN_READ, FILEDIALOG_NONE, BYTEORDER_MOTOROLA, 0x43344443,
                 0x43344431)) {
    const Int64 length = file->GetLength();
    if (length >= std::numeric_limits<Int32>::max()) {
      // Positions in the text are 32-bit: a longer file is memory that its text cannot have.
      throw std::bad_alloc();
    }
    if (length >= 0) {
      std::string bytes;
      reserveLarge(bytes, static_cast<std::size_t>(length));
      bytes.resize(static_cast<std::size_t>(length));
      bytes.resize(static_cast<std::size_t>(file->ReadBytes(bytes.data(), length)));
      bytes.resize(std::char_traits<char>::length(bytes.c_str()));  // up to the first zero byte
      text = String(std::move(bytes));
    }
  }
}

#include "files/read_ies_file.h"

#include <algorithm>
#include <array>
#include <new>

#include "diagnostics/debug_helper.h"
#include "files/finish_grid.h"
#include "files/format_reader.h"
#include "files/line_ends.h"
#include "files/tokenisers.h"
#include "files/type_b_conversion.h"
#include "sdk/files.h"
#include "sdk/host_services.h"

namespace {

// Finds a missing file by its last component in the active document's directory, then in that
// directory's "tex" folder. False when neither holds it, or when the document has no directory
// (a name relative to the application's working directory would be a guess).
bool findNextToDocument(Filename& fileName) {
  const Filename directory = GetActiveDocument()->GetDocumentPath();
  if (directory.IsEmpty()) {
    return false;
  }
  const Filename lastComponent(fileName.GetFileString());
  for (const Filename& candidate :
       {directory + lastComponent, directory + Filename("tex") + lastComponent}) {
    if (GeFExist(candidate)) {
      fileName = candidate;
      return true;
    }
  }
  return false;
}

using FormatReader = Int32 (*)(const String&, IesData&, RawGrid&, const ReadReport&);

Int32 readText(FormatReader reader, IesData& data, const ReadReport& report) {
  RawGrid grid;
  Int32 read = 0;
  {  // the text is released before the finishing steps, which may need room for a second grid
    String text;
    getFileContent(report.fileName, text);
    readLoneLineEndsAsCrLf(text);
    read = reader(text, data, grid, report);
  }
  if (read && grid.photometricTypeB) {
    convertTypeBToTypeC(grid);
  }
  read = read && finishGrid(data, grid, report);
  // A failed read leaves the counts it reached too.
  data.verticalCount = grid.columns;
  data.horizontalCount = grid.rows;
  return read;
}

// The formats, by the suffix of their files.
struct Format {
  const char* suffix;
  FileFormat kind;
  FormatReader reader;
};
constexpr std::array<Format, 2> kFormats{{
    {"ies", kIesFormat, readIesText},
    {"ldt", kEulumdatFormat, readEulumdatText},
}};

}  // namespace

bool resolveFileName(Filename& fileName, BaseContainer* container) {
  // A name that exists as something other than a file (a folder, a FIFO) is read, and fails as a
  // file that cannot be opened: it is the user's choice, not a name to look for elsewhere.
  if (GeFExistAny(fileName)) {
    return true;
  }
  if (!findNextToDocument(fileName)) {
    debugHelper("IES: no filename given", container, 0, Filename());
    return false;
  }
  if (container != nullptr) {
    container->SetFilename(ORVANE_FILENAME, fileName);
  }
  return true;
}

Int32 readLuminaireFile(IesData& data, const Filename& fileName, BaseContainer* container,
                        Int32 consoleSwitch) {
  data.reset();
  const auto format = std::find_if(kFormats.begin(), kFormats.end(),
                                   [&](const Format& f) { return fileName.CheckSuffix(f.suffix); });
  if (format == kFormats.end()) {
    return debugHelper("IES: wrong file extension (not .ies or .ldt)", container, 0, Filename());
  }
  data.fileFormat = format->kind;
  try {
    return readText(format->reader, data, ReadReport{container, consoleSwitch, fileName});
  } catch (const std::bad_alloc&) {
    // The read's memory is released by now, so that the text finds room.
    const bool eulumdat = data.fileFormat == kEulumdatFormat;
    data = IesData();
    return debugHelper(eulumdat ? "EULUMDAT: not enough memory to read the file"
                                : "IES: not enough memory to read the file",
                       container, consoleSwitch, fileName);
  }
}

Int32 readIesFile(IesData& data, Filename fileName, BaseContainer* container, Int32 consoleSwitch) {
  if (!resolveFileName(fileName, container)) {
    return 0;
  }
  return readLuminaireFile(data, fileName, container, consoleSwitch);
}

#include "files/read_ies_file.h"

#include "diagnostics/debug_helper.h"
#include "files/finish_grid.h"
#include "files/format_reader.h"
#include "files/tokenisers.h"
#include "host/files.h"
#include "host/host_services.h"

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

}  // namespace

Int32 readIesFile(IesData& data, Filename fileName, BaseContainer* container, Int32 consoleSwitch) {
  if (!GeFExist(fileName)) {
    if (!findNextToDocument(fileName)) {
      return debugHelper("IES: no filename given", container, 0, Filename());
    }
    if (container != nullptr) {
      container->SetFilename(ORVANE_FILENAME, fileName);
    }
  }
  data.reset();

  Int32 (*readText)(const String&, IesData&, RawGrid&, const ReadReport&) = nullptr;
  if (fileName.CheckSuffix("ies")) {
    data.fileFormat = kIesFormat;
    readText = readIesText;
  } else if (fileName.CheckSuffix("ldt")) {
    data.fileFormat = kEulumdatFormat;
    readText = readEulumdatText;
  } else {
    return debugHelper("IES: wrong file extension (not .ies or .ldt)", container, 0, Filename());
  }

  String text;
  getFileContent(fileName, text);
  const ReadReport report{container, consoleSwitch, fileName};
  RawGrid grid;
  if (!readText(text, data, grid, report)) {
    return 0;
  }
  return finishGrid(data, grid, report);
}

// orvane info: the shader panel's view of a file.
#include <cstdio>

#include "commands.h"

namespace {

// The panel shows "Invalid IES file" for every failure; a render reads the file once more and
// leaves the reader's own text in the status field.
void printReaderError(PluginSession& session, const std::string& file) {
  ShaderNode& node = session.node();
  node.setText(kStatusId, "");
  node.initRender();
  node.freeRender();
  const std::string text = session.status();
  if (!text.empty()) {
    printError(file + ": " + text);
  } else {
    // The panel takes a name as it is given; a render also looks next to the document.
    printError(file + ": not found as given; a render reads " + node.parameter(kFileNameId));
  }
}

}  // namespace

int runInfo(PluginSession& session, const CommandLine& commandLine) {
  ShaderNode& node = session.node();
  node.setFilename(kFileNameId, commandLine.operand);
  node.postSetParameter(kFileNameId);

  for (int row = 0; row < kInfoRows; ++row) {
    const std::string label = node.parameter(kFirstInfoLabelId + 2 * row);
    const std::string value = node.parameter(kFirstInfoLabelId + 2 * row + 1);
    if (!label.empty() || !value.empty()) {
      std::printf("%s%s\n", label.c_str(), value.c_str());
    }
  }
  // A file that loaded leaves the status field empty.
  const std::string status = session.status();
  if (status.empty()) {
    return 0;
  }
  std::printf("Status: %s\n", status.c_str());
  std::fflush(stdout);
  printReaderError(session, commandLine.operand);
  return 1;
}

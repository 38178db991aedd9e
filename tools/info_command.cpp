// orvane info: the shader panel's view of a file.
#include <cstdio>

#include "commands.h"
#include "printable_text.h"

namespace {

// The panel shows "Invalid IES file" for every failure; a render reads the file once more and
// leaves the reader's own text in the status field.
void printReaderError(PluginSession& session, const std::string& file) {
  ShaderNode& node = session.node();
  const PluginSession::Load load = session.loadForRender(file);
  node.freeRender();
  if (!load.loaded) {
    printError(file + ": " + load.text);
  } else if (const std::string found = node.parameter(kFileNameId); found != file) {
    // The panel takes a name as it is given; a render also looks next to the document.
    printError(file + ": not found as given; a render reads " + found);
  } else {
    printError(file + ": the panel could not load the file, though a render can");
  }
}

}  // namespace

int runInfo(PluginSession& session, const CommandLine& commandLine) {
  ShaderNode& node = session.node();
  node.setFilename(kFileNameId, commandLine.operand);
  const bool answered = node.postSetParameter(kFileNameId);

  for (int row = 0; row < kInfoRows; ++row) {
    const std::string label = node.parameter(kFirstInfoLabelId + 2 * row);
    const std::string value = node.parameter(kFirstInfoLabelId + 2 * row + 1);
    if (!label.empty() || !value.empty()) {
      std::printf("%s\n", printable(label + value).c_str());
    }
  }
  // A file that loaded leaves the status field empty.
  const std::string status = session.status();
  if (answered && status.empty()) {
    return 0;
  }
  if (!status.empty()) {
    std::printf("Status: %s\n", printable(status).c_str());
  }
  std::fflush(stdout);
  printReaderError(session, commandLine.operand);
  return 1;
}

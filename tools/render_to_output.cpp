// What render and plot share: their output, checked before any work, and the loaded file.
#include "render_to_output.h"

bool refuseInput(const OutputFile& output, const std::string& outputName,
                 const std::string& input) {
  if (!output.isFile(input)) {
    return false;
  }
  printError(outputName + ": is the input file " + input + "; not writing over it");
  return true;
}

int renderToOutput(PluginSession& session, const CommandLine& commandLine, const OutputWork& work) {
  const OutputFile output(commandLine.output);
  if (!output.error().empty()) {
    printError(output.error());
    return 1;
  }
  if (refuseInput(output, commandLine.output, commandLine.file())) {
    return 2;
  }
  return session.renderFile(commandLine.file(), [&](const ShaderNode& node) {
    // The render may have found the file elsewhere, next to the document.
    if (refuseInput(output, commandLine.output, session.fileName())) {
      return 2;
    }
    const std::string error = work(node, output);
    if (!error.empty()) {
      printError(error);
      return 1;
    }
    return 0;
  });
}

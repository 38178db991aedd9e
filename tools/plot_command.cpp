// orvane plot: the polar intensity diagram as SVG.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "commands.h"
#include "polar_plot.h"

int runPlot(PluginSession& session, const CommandLine& commandLine) {
  const std::string error = session.loadForRender(commandLine.operand);
  if (!error.empty()) {
    session.node().freeRender();
    printError(commandLine.operand + ": " + error);
    return 1;
  }
  const ShaderNode& node = session.node();
  const PolarPlanes planes = samplePolarPlanes([&](double u, double v) { return node.grey(u, v); });
  session.node().freeRender();
  if (const std::string note = session.status(); !note.empty()) {
    printError(commandLine.operand + ": " + note);
  }

  const std::string title = std::filesystem::path(commandLine.operand).filename().string();
  errno = 0;
  std::ofstream out(commandLine.output, std::ios::binary);
  out << polarPlotSvg(title, planes);
  out.close();
  if (!out) {
    printError(commandLine.output + ": " + (errno != 0 ? std::strerror(errno) : "cannot write"));
    return 1;
  }
  return 0;
}

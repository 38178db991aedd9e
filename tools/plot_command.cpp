// orvane plot: the polar intensity diagram as SVG.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "polar_plot.h"

int runPlot(PluginSession& session, const CommandLine& commandLine) {
  return renderToOutput(
      session, commandLine, [&](const ShaderNode& node, const OutputFile& output) {
        const PolarPlanes planes =
            samplePolarPlanes([&](double u, double v) { return node.grey(u, v); });
        const std::string title = std::filesystem::path(commandLine.operand).filename().string();
        const std::string svg = polarPlotSvg(title, planes);
        return output.write([&](std::FILE* file) -> std::string {
          if (std::fwrite(svg.data(), 1, svg.size(), file) != svg.size()) {
            return std::strerror(errno);
          }
          return "";
        });
      });
}

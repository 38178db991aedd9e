// orvane plot: the polar intensity diagram as SVG.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "polar_plot.h"

namespace {

// The luminaire's name as the panel shows it (the IES keyword LUMINAIRE, the EULUMDAT name), or
// nothing.
std::string luminaireName(PluginSession& session, const std::string& file) {
  for (const auto& [label, value] : session.choose(file).rows) {
    if (label == "LUMINAIRE: " || label == "Name: ") {
      const size_t first = value.find_first_not_of(' ');
      return first == std::string::npos ? "" : value.substr(first);
    }
  }
  return "";
}

}  // namespace

int runPlot(PluginSession& session, const CommandLine& commandLine) {
  return renderToOutput(
      session, commandLine, [&](const ShaderNode& node, const OutputFile& output) {
        const std::string note = session.status();
        const Shade shade = [&](double u, double v) { return node.grey(u, v); };
        const LightScan light = scanLight(shade);
        PolarDiagram diagram;
        diagram.planes = samplePolarPlanes(
            shade, commandLine.planes.empty() ? std::vector<double>{0, 90} : commandLine.planes,
            light);
        // Such a file's lower half alone, 0 to 90 degrees, is shaded from v = 1 down to 0.5 and
        // leaves the upper half dark; a file from -90 to 90 degrees spans the whole texture.
        if (measuredAsTypeA(note) && light.upperHalfLit) {
          diagram.firstVerticalAngle = -90;
        }
        // Asked once the samples are taken: the panel's read changes the status field.
        const std::string name = luminaireName(session, session.fileName());
        const std::string fileName = std::filesystem::path(commandLine.file()).filename().string();
        diagram.title = name.empty() ? fileName : name;
        diagram.subtitle = name.empty() ? "" : fileName;
        const std::string svg = polarPlotSvg(diagram);
        return output.write([&](std::FILE* file) -> std::string {
          if (std::fwrite(svg.data(), 1, svg.size(), file) != svg.size()) {
            return std::strerror(errno);
          }
          return "";
        });
      });
}

// orvane render: the shader's texture as a 16-bit greyscale PNG, or as floats.
#include <algorithm>
#include <thread>

#include "commands.h"
#include "png_writer.h"
#include "progress_bar.h"
#include "render_picture.h"

int runRender(PluginSession& session, const CommandLine& commandLine) {
  if (writesFloatPicture(commandLine.output)) {
    return runFloatRender(session, commandLine);
  }
  if (commandLine.absolute) {
    printError("--absolute writes candela, which a PNG cannot hold: write a .pfm or .exr file");
    return 2;
  }
  const int width = commandLine.width;
  const int height = commandLine.height;
  const int threads = commandLine.threads > 0
                          ? commandLine.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return renderToOutput(
      session, commandLine, [&](const ShaderNode& node, const OutputFile& output) {
        GreyPng16 png(width, height, commandLine.compression);
        {
          // Each band is compressed by the thread that rendered it, while others still render.
          ProgressBar progress("rendering", height);
          renderBands(
              [&](double u, double v) { return node.grey(u, v); }, width, height, threads,
              &progress, png.bandRows(),
              [&](int band, const std::uint16_t* pixels) { png.compressBand(band, pixels); });
        }
        return output.write([&](std::FILE* file) { return png.write(file); });
      });
}

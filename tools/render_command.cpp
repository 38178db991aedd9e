// orvane render: the shader's texture as a 16-bit greyscale PNG.
#include <algorithm>
#include <thread>

#include "commands.h"
#include "png_writer.h"
#include "progress_bar.h"
#include "render_picture.h"

int runRender(PluginSession& session, const CommandLine& commandLine) {
  const std::string error = session.loadForRender(commandLine.operand);
  if (!error.empty()) {
    session.node().freeRender();
    printError(commandLine.operand + ": " + error);
    return 1;
  }
  const int threads = commandLine.threads > 0
                          ? commandLine.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const ShaderNode& node = session.node();
  std::vector<std::uint16_t> pixels;
  {
    ProgressBar progress("rendering", commandLine.height);
    pixels = renderPicture([&](double u, double v) { return node.grey(u, v); }, commandLine.width,
                           commandLine.height, threads, &progress);
  }
  session.node().freeRender();
  if (const std::string note = session.status(); !note.empty()) {
    printError(commandLine.operand + ": " + note);
  }
  const std::string written =
      writeGreyPng16(commandLine.output, commandLine.width, commandLine.height, pixels);
  if (!written.empty()) {
    printError(written);
    return 1;
  }
  return 0;
}

// orvane render: the shader's texture as a 16-bit greyscale PNG, or as floats.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <thread>

#include "float_render_command.h"
#include "png_writer.h"
#include "progress_bar.h"
#include "render_picture.h"
#include "render_to_output.h"
#include "subcommand.h"

namespace {

// Larger pictures than this would take gigabytes of memory.
constexpr int kMaxImageSide = 16384;
std::optional<int> parseCount(std::string_view text, int largest) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 1 || value > largest) {
    return std::nullopt;
  }
  return value;
}

// "WxH", both sides from 1 to kMaxImageSide.
void addSize(CLI::App& app, CommandLine& line) {
  app.add_option_function<std::string>(
         "--size",
         [&line](const std::string& text) {
           const size_t cross = text.find('x');
           const std::optional<int> width =
               parseCount(std::string_view(text).substr(0, cross), kMaxImageSide);
           const std::optional<int> height =
               cross == std::string::npos
                   ? std::nullopt
                   : parseCount(std::string_view(text).substr(cross + 1), kMaxImageSide);
           if (!width || !height) {
             throw CLI::ValidationError("--size wants WIDTHxHEIGHT, each from 1 to " +
                                        std::to_string(kMaxImageSide) + ", not '" + text + "'");
           }
           line.width = *width;
           line.height = *height;
         },
         "its size in pixels (default 1024x512)")
      ->option_text("WxH");
}

void addCompression(CLI::App& app, CommandLine& line) {
  app.add_option_function<std::string>(
         "--compression",
         [&line](const std::string& text) {
           if (text != "fast" && text != "best") {
             throw CLI::ValidationError("--compression wants fast or best, not '" + text + "'");
           }
           line.compression = text == "fast" ? PngCompression::kFast : PngCompression::kBest;
         },
         "fast (the default) or best: a file about 40% smaller, for four times the compression "
         "work")
      ->option_text("fast|best");
}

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

}  // namespace

extern const Subcommand kRenderCommand = {
    .name = "render",
    .usage =
        "FILE -o OUT.png|OUT.pfm|OUT.exr [--size WxH] [--threads N] "
        "[--compression fast|best] [--absolute]",
    .summary = "the shader's texture as a 16-bit greyscale PNG, or as floats",
    .help =
        "Renders the texture over the whole (u, v) square into a 16-bit greyscale PNG: u from "
        "left\n"
        "to right, v = 1 at the top row, each pixel sampled at its centre. Values are clamped to\n"
        "[0, 1] for the picture. The PNG is compressed for speed, each band of rows on the render\n"
        "thread that rendered it, as soon as it is done: zlib's level 1, each row stored as its\n"
        "differences from pixel to pixel. --compression best uses zlib's level 6 instead.\n"
        "A .pfm or .exr output holds the same samples as floats, neither clamped nor rounded, in "
        "one\n"
        "channel: relative to the peak of 1 or, with --absolute, in candela (times the peak\n"
        "intensity that summary gives). EXR needs a build with -DORVANE_OPENEXR=ON.\n",
    .addOptions =
        [](CLI::App& app, CommandLine& line) {
          addFile(app, line);
          addOutput(app, line, {".png", ".pfm", ".exr"});
          addSize(app, line);
          addThreads(app, line, "render threads (default: one per core)");
          addCompression(app, line);
          app.add_flag("--absolute", line.absolute, "write candela into a .pfm or .exr file");
        },
    .run = withPlugin<runRender>,
};

#include "plugin_session.h"

#include <filesystem>
#include <system_error>

namespace {

// The plug-in library beside the running command.
std::string defaultPluginPath(const std::string& commandPath) {
  std::error_code error;
  std::filesystem::path command = std::filesystem::canonical("/proc/self/exe", error);
  if (error) {
    command = std::filesystem::absolute(commandPath, error);
  }
  return (command.parent_path() / ORVANE_PLUGIN_FILE_NAME).string();
}

std::string documentDirectory(const std::string& document) {
  if (!document.empty()) {
    return document;
  }
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

// The reader's texts that end a read begin with the format's name. The render's other texts are
// notes on a file that did load: the reader's warning on linear luminaires, and the shading's
// word that it cannot show a file of the upper hemisphere alone.
bool endsTheRead(const std::string& status) {
  return (status.starts_with("IES: ") || status.starts_with("EULUMDAT: ")) &&
         status != "IES: top hemisphere values found only";
}

}  // namespace

PluginSession::PluginSession(const CommandLine& commandLine, const std::string& commandPath,
                             std::FILE* console)
    : host_(commandLine.plugin.empty() ? defaultPluginPath(commandPath) : commandLine.plugin) {
  if (!host_.loaded()) {
    error_ = "cannot load the plug-in: " + host_.loadError();
    return;
  }
  host_.documentPath = documentDirectory(commandLine.document);
  const auto printTo = [](std::FILE* stream) {
    return [stream](const std::string& line) {
      std::fprintf(stream, "%s\n", line.c_str());
      std::fflush(stream);
    };
  };
  if (commandLine.verbose) {
    host_.onConsoleLine = printTo(stderr);  // the banner is no part of a command's output
  }
  if (!host_.start()) {
    error_ = "the plug-in did not start";
    return;
  }
  host_.onConsoleLine = printTo(console);
  host_.clearConsole();
  const OrvaneShaderClass* shaderClass = host_.findShaderClass(kOrvanePluginId);
  if (shaderClass == nullptr) {
    error_ = "the plug-in registered no Orvane shader";
    return;
  }
  node_ = host_.makeNode(*shaderClass);
  if (node_ == nullptr) {
    error_ = "the plug-in made no shader node";
  }
}

PluginSession::~PluginSession() {
  node_.reset();  // the node goes before the plug-in ends
}

std::string PluginSession::loadForRender(const std::string& file) {
  node_->setFilename(kFileNameId, file);
  node_->initRender();
  const std::string text = status();
  return endsTheRead(text) ? text : "";
}

std::string PluginSession::status() const {
  return node_->parameter(kStatusId);
}

void printError(const std::string& text) {
  std::fprintf(stderr, "orvane: %s\n", text.c_str());
}

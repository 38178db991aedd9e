#include "plugin_session.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "printable_text.h"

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

// The texts that the plug-in leaves in the status field of a file that did load: the warning on
// a linear luminaire, the word that a file of the upper hemisphere alone cannot be shown, and
// the note on a photometric type that is read as type C. Every other text ends the read.
constexpr std::string_view kNotes[] = {
    "linear luminaire found - only point light sources are supported",
    "IES: top hemisphere values found only",
    "IES: photometric type A read as type C",
    "IES: photometric type B read as type C",
};

bool isNote(const std::string& text) {
  return std::find(std::begin(kNotes), std::end(kNotes), text) != std::end(kNotes);
}

// A name without a slash would send the system's loader through its own folders.
std::string pluginPath(const std::string& given) {
  return given.find('/') == std::string::npos ? "./" + given : given;
}

}  // namespace

PluginSession::PluginSession(const CommandLine& commandLine, const std::string& commandPath,
                             std::FILE* console)
    : host_(commandLine.plugin.empty() ? defaultPluginPath(commandPath)
                                       : pluginPath(commandLine.plugin)) {
  if (!host_.loaded()) {
    error_ = "cannot load the plug-in: " + host_.loadError();
    return;
  }
  host_.documentPath = documentDirectory(commandLine.document);
  const auto printTo = [](std::FILE* stream) {
    return [stream](const std::string& line) {
      std::fprintf(stream, "%s\n", printable(line).c_str());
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

int PluginSession::renderFile(const std::string& file,
                              const std::function<int(const ShaderNode&)>& work) {
  struct EndRender {
    ShaderNode& node;
    ~EndRender() { node.freeRender(); }
  } endRender{*node_};
  const Load load = loadForRender(file);
  if (!load.loaded) {
    printError(file + ": " + load.text);
    return 1;
  }
  const int exitCode = work(*node_);
  // Read after the work: a text that the samples left would be the last one.
  if (const std::string note = status(); !note.empty()) {
    printError(file + ": " + note);
  }
  return exitCode;
}

PluginSession::Load PluginSession::loadForRender(const std::string& file) {
  node_->setFilename(kFileNameId, file);
  node_->setText(kStatusId, "");
  const bool prepared = node_->initRender() == 0;
  std::string text = status();
  if (!prepared) {
    return {false, text.empty() ? "the plug-in could not load the file" : text};
  }
  return {text.empty() || isNote(text), text};
}

std::string PluginSession::status() const {
  return node_->parameter(kStatusId);
}

void printError(const std::string& text) {
  std::fprintf(stderr, "orvane: %s\n", printable(text).c_str());
}

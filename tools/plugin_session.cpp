#include "plugin_session.h"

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

// A name without a slash would send the system's loader through its own folders.
std::string pluginPath(const std::string& given) {
  return given.find('/') == std::string::npos ? "./" + given : given;
}

}  // namespace

PluginSession::PluginSession(const CommandLine& commandLine)
    : host_(commandLine.plugin.empty() ? defaultPluginPath(commandLine.commandPath)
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
    host_.onConsoleLine = printTo(stderr);
  }
  if (!host_.start()) {
    error_ = "the plug-in did not start";
    return;
  }
  host_.onConsoleLine = printTo(stderr);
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

PluginSession::Panel PluginSession::choose(const std::string& file) {
  node_->setFilename(kFileNameId, file);
  Panel panel;
  panel.answered = node_->postSetParameter(kFileNameId);
  for (int row = 0; row < kInfoRows; ++row) {
    std::string label = node_->parameter(kFirstInfoLabelId + 2 * row);
    std::string value = node_->parameter(kFirstInfoLabelId + 2 * row + 1);
    if (!label.empty() || !value.empty()) {
      panel.rows.emplace_back(std::move(label), std::move(value));
    }
  }
  panel.status = status();
  return panel;
}

int PluginSession::renderFile(const std::string& file,
                              const std::function<int(const ShaderNode&)>& work) {
  struct EndRender {
    ShaderNode& node;
    ~EndRender() { node.freeRender(); }
  } endRender{*node_};
  const FileReport load = loadForRender(file);
  printReport(load);
  return load.loaded ? work(*node_) : 1;
}

FileReport PluginSession::loadForRender(const std::string& file) {
  node_->setFilename(kFileNameId, file);
  node_->setText(kStatusId, "");
  const bool prepared = node_->initRender() == 0;
  return fileReport(file, node_->parameter(kFileNameId), prepared, status());
}

FileReport PluginSession::check(const std::string& file) {
  FileReport report = loadForRender(file);
  node_->freeRender();
  return report;
}

std::string PluginSession::status() const {
  return node_->parameter(kStatusId);
}

void printError(const std::string& text) {
  std::fprintf(stderr, "orvane: %s\n", printable(text).c_str());
}

void printReport(const FileReport& report) {
  for (const std::string& line : reportLines(report)) {
    printError(line);
  }
}

#include "host/started_shader.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "orvane/ids.h"
#include "orvane/info_row_symbols.h"

namespace {

std::optional<int32_t> findParameter(const OrvaneShaderClass& shaderClass,
                                     std::string_view symbol) {
  for (int32_t i = 0; i < shaderClass.parameterCount; ++i) {
    const OrvaneParameter& parameter = shaderClass.parameters[i];
    if (parameter.name != nullptr && parameter.name == symbol) {
      return parameter.id;
    }
  }
  return std::nullopt;
}

// The ids of the symbols the node needs; false, naming the first missing symbol, when one is not
// there. The information rows are taken from the top as far as the description declares them.
bool findIds(const OrvaneShaderClass& shaderClass, OrvaneParameterIds& ids, std::string& missing) {
  const auto find = [&](std::string_view symbol, int32_t& id) {
    const std::optional<int32_t> found = findParameter(shaderClass, symbol);
    if (!found) {
      // A new string: assigning the view draws a false -Wrestrict from GCC 12 with -m32.
      missing = std::string(symbol);
      return false;
    }
    id = *found;
    return true;
  };
  if (!find("ORVANE_FILENAME", ids.fileName) || !find("ORVANE_STATUS", ids.status) ||
      !find("ORVANE_MULTICHECK", ids.multicheck)) {
    return false;
  }
  for (const auto& [labelSymbol, valueSymbol] : kInfoRowSymbols) {
    const std::optional<int32_t> label = findParameter(shaderClass, labelSymbol);
    const std::optional<int32_t> value = findParameter(shaderClass, valueSymbol);
    if (!label || !value) {
      break;
    }
    ids.infoRows.push_back({*label, *value});
  }
  return true;
}

}  // namespace

StartedShader::StartedShader(const std::string& libraryPath,
                             const std::function<void(PluginHost&)>& prepare)
    : host(libraryPath) {
  if (!host.loaded()) {
    error_ = "cannot load the plug-in: " + host.loadError();
    return;
  }
  if (prepare) {
    prepare(host);
  }
  if (!host.initHost()) {
    error_ = "the plug-in did not start";
    return;
  }
  if (!host.sendMessage(ORVANE_MSG_INIT_RESOURCES)) {
    error_ = "the plug-in did not start: it could not read its resources in " +
             (std::filesystem::path(host.pluginDirectory) / "res").string();
    return;
  }
  if (!host.startPlugin()) {
    error_ = "the plug-in did not start";
    return;
  }
  shaderClass = host.findShaderClass(ORVANE_PLUGIN_ID);
  if (shaderClass == nullptr) {
    error_ = "the plug-in registered no Orvane shader";
    return;
  }
  std::string missing;
  if (!findIds(*shaderClass, ids, missing)) {
    error_ = "the Orvane shader's description lacks " + missing;
    return;
  }
  node = host.makeNode(*shaderClass);
  if (node == nullptr) {
    error_ = "the plug-in made no shader node";
  }
}

StartedShader::~StartedShader() {
  node.reset();
}

ShaderRender::ShaderRender(StartedShader& shader, const std::string& file)
    : ShaderRender(*shader.node, shader.ids, file) {}

ShaderRender::ShaderRender(ShaderNode& node, const OrvaneParameterIds& ids, const std::string& file)
    : node_(node) {
  node_.setFilename(ids.fileName, file);
  node_.setText(ids.status, "");
  prepared_ = node_.initRender() == 0;
  status_ = node_.parameter(ids.status);
}

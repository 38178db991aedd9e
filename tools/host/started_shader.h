// What every host-side user of the plug-in begins with (the orvane command, the tests, the
// benchmarks): the library loaded and started, its Orvane shader found, and one node of it, with
// the ids of the node's parameters found by their symbols in the shader's class table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/plugin_host.h"

// The ids of the Orvane shader's parameters, as a host finds them in the class's description.
struct OrvaneParameterIds {
  int32_t fileName = 0;
  int32_t status = 0;
  int32_t multicheck = 0;
  struct InfoRow {
    int32_t label = 0;
    int32_t value = 0;
  };
  std::vector<InfoRow> infoRows;  // top to bottom
};

class StartedShader {
 public:
  // Loads the library, lets prepare set the host's answers (the document, the console), starts
  // the plug-in and makes one node of its Orvane shader. ok() tells whether all that worked,
  // error() why not.
  explicit StartedShader(const std::string& libraryPath,
                         const std::function<void(PluginHost&)>& prepare = {});
  ~StartedShader();  // the node goes before the plug-in ends
  StartedShader(const StartedShader&) = delete;
  StartedShader& operator=(const StartedShader&) = delete;

  bool ok() const { return node != nullptr; }
  const std::string& error() const { return error_; }

  PluginHost host;
  const OrvaneShaderClass* shaderClass = nullptr;
  OrvaneParameterIds ids;
  std::unique_ptr<ShaderNode> node;

 private:
  std::string error_;
};

// One render of the started shader's node, as a host makes it: the file name set and the status
// field cleared, then initRender; freeRender when the object goes.
class ShaderRender {
 public:
  ShaderRender(StartedShader& shader, const std::string& file);
  // The same on another node of the shader.
  ShaderRender(ShaderNode& node, const OrvaneParameterIds& ids, const std::string& file);
  ~ShaderRender() { node_.freeRender(); }
  ShaderRender(const ShaderRender&) = delete;
  ShaderRender& operator=(const ShaderRender&) = delete;

  // Whether initRender answered success, and the status text it left ("" when none).
  bool prepared() const { return prepared_; }
  const std::string& status() const { return status_; }

 private:
  ShaderNode& node_;
  bool prepared_;
  std::string status_;
};

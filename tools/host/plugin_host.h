// A host for the plug-in library: it loads the library, starts it through its one export with a
// host table of its own, and drives the shaders that the plug-in registers through their class
// tables. It speaks only the C boundary of host_abi.h, as the 3-D application does, so what it
// sees is what a host sees: console lines, registered classes, parameters and samples.
//
// One PluginHost per library at a time: the plug-in keeps one host table.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "orvane/host_abi.h"
#include "host/shared_library.h"

class ShaderNode;

// A file that a node listed as its asset.
struct HostAsset {
  std::string fileName;
  OrvaneNode* owner = nullptr;
};

class PluginHost {
 public:
  // Loads the library and calls nothing in it yet; loaded() tells whether that worked.
  explicit PluginHost(const std::string& libraryPath);
  // Ends the plug-in when it was started, then unloads it. Free every ShaderNode before.
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  bool loaded() const { return library_.loaded() && entry_ != nullptr; }
  const std::string& loadError() const { return loadError_; }

  // What the host answers the plug-in. Set them before the call that needs them.
  std::string pluginDirectory;  // where the plug-in's res/ folder lies; the library's folder
  std::string documentPath;     // the active document's directory; none while empty
  std::optional<std::string> chosenDirectory;  // the directory dialog's answer; none: cancelled
  bool acceptRegistrations = true;             // false: every shader registration is refused
  // Called with every console line as it comes, besides recording it; at every event that the
  // plug-in posts; and while the directory dialog is open, before it answers. They run on the
  // plug-in's calling thread, and may call back into the plug-in as a real host's code may.
  std::function<void(const std::string&)> onConsoleLine;
  std::function<void()> onEventAdded;
  std::function<void()> whileDialogOpen;

  // Starts the plug-in as a host does: installs the host table, sends the resource message and
  // starts it. False at the first step that failed.
  bool start();
  // The single steps of start, and the host messages; each the plug-in's answer.
  bool initHost();
  bool sendMessage(int32_t id, void* data = nullptr);
  bool startPlugin();
  // Ends the plug-in; its shader classes are gone afterwards.
  void end();

  // The shader classes that the plug-in registered, in order.
  const std::vector<const OrvaneShaderClass*>& shaderClasses() const { return classes_; }
  const OrvaneShaderClass* findShaderClass(int32_t pluginId) const;
  // A new node of the class, made by its factory and initialised; null when either failed.
  std::unique_ptr<ShaderNode> makeNode(const OrvaneShaderClass& shaderClass);

  // What the plug-in did to the host so far.
  std::vector<std::string> console() const;
  void clearConsole();
  int eventsAdded() const;
  std::vector<std::string> dialogTitles() const;  // of every directory dialog asked for

 private:
  static PluginHost& self(void* host) { return *static_cast<PluginHost*>(host); }
  void fillTable();

  SharedLibrary library_;
  OrvaneEntry entry_ = nullptr;
  std::string loadError_;
  OrvaneHostTable table_{};
  bool initialised_ = false;
  std::vector<const OrvaneShaderClass*> classes_;

  mutable std::mutex mutex_;  // guards what follows: the plug-in may call from any thread
  std::vector<std::string> console_;
  int eventsAdded_ = 0;
  std::vector<std::string> dialogTitles_;
};

// A node of a registered shader class. Free it before its PluginHost ends the plug-in.
class ShaderNode {
 public:
  ShaderNode(const OrvaneShaderClass& shaderClass, OrvaneNode* node)
      : class_(shaderClass), node_(node) {}
  ~ShaderNode() { class_.free(node_); }
  ShaderNode(const ShaderNode&) = delete;
  ShaderNode& operator=(const ShaderNode&) = delete;

  OrvaneNode* handle() const { return node_; }

  // The node's parameters; an unset one reads as "".
  void setText(int32_t id, const std::string& text);
  void setFilename(int32_t id, const std::string& name);
  std::string parameter(int32_t id) const;

  // Node messages, each the node's answer.
  bool message(int32_t type, void* data = nullptr);
  bool postSetParameter(int32_t id);  // the user has just set parameter id
  bool pressButton(int32_t id);       // the user pressed button id
  // The files that the node lists as its assets.
  std::vector<HostAsset> collectAssets();

  // A render: initRender (0 is success), output for each sample, freeRender.
  int32_t renderInfo();
  int32_t initRender();
  void freeRender();
  // One sample; safe on any number of threads at once between initRender and freeRender.
  void output(OrvaneSample& sample, double rgb[3]) const;
  // The grey value (red component) of the sample at (u, v).
  double grey(double u, double v) const;

 private:
  const OrvaneShaderClass& class_;
  OrvaneNode* node_;
};

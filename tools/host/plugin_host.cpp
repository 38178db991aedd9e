#include "host/plugin_host.h"

#include <algorithm>
#include <filesystem>

namespace {

// Runs a callback's work so that nothing it throws reaches the plug-in, which is C on the other
// side: a host short of memory loses the line or cancels the dialog, as a real host would.
template <typename Result, typename Work>
Result withoutThrowing(Result failure, Work work) noexcept {
  try {
    return work();
  } catch (...) {
    return failure;
  }
}

}  // namespace

PluginHost::PluginHost(const std::string& libraryPath) : library_(libraryPath) {
  if (!library_.loaded()) {
    loadError_ = library_.error();
    return;
  }
  entry_ = reinterpret_cast<OrvaneEntry>(library_.symbol("c4d_main"));
  if (entry_ == nullptr) {
    loadError_ = libraryPath + " has no c4d_main";
    return;
  }
  // The resources lie beside the library itself, also when libraryPath is a link to it.
  std::error_code error;
  std::filesystem::path library = std::filesystem::canonical(libraryPath, error);
  if (error) {
    library = std::filesystem::absolute(libraryPath);
  }
  pluginDirectory = library.parent_path().string();
  fillTable();
}

PluginHost::~PluginHost() {
  if (initialised_) {
    end();
  }
}

void PluginHost::fillTable() {
  table_.version = ORVANE_ABI_VERSION;
  table_.size = sizeof(table_);
  table_.host = this;
  // The callbacks run outside the host's lock: they may call back into the plug-in, which may
  // call the host again.
  table_.print = [](void* host, const char* line) {
    PluginHost& h = self(host);
    withoutThrowing(0, [&] {
      {
        const std::lock_guard lock(h.mutex_);
        h.console_.emplace_back(line);
      }
      if (h.onConsoleLine) {
        h.onConsoleLine(line);
      }
      return 0;
    });
  };
  table_.registerShader = [](void* host, const OrvaneShaderClass* shaderClass) -> int32_t {
    PluginHost& h = self(host);
    if (!h.acceptRegistrations || shaderClass == nullptr ||
        shaderClass->version != ORVANE_ABI_VERSION ||
        shaderClass->size < sizeof(OrvaneShaderClass)) {
      return 0;
    }
    h.classes_.push_back(shaderClass);
    return 1;
  };
  table_.documentPath = [](void* host) { return self(host).documentPath.c_str(); };
  table_.selectDirectory = [](void* host, const char* title) -> const char* {
    PluginHost& h = self(host);
    return withoutThrowing<const char*>(nullptr, [&]() -> const char* {
      thread_local std::string answer;  // valid until this thread's next dialog
      {
        const std::lock_guard lock(h.mutex_);
        h.dialogTitles_.emplace_back(title != nullptr ? title : "");
        if (!h.chosenDirectory) {
          return nullptr;
        }
        answer = *h.chosenDirectory;
      }
      if (h.whileDialogOpen) {
        h.whileDialogOpen();
      }
      return answer.c_str();
    });
  };
  table_.eventAdd = [](void* host, int32_t) {
    PluginHost& h = self(host);
    withoutThrowing(0, [&] {
      {
        const std::lock_guard lock(h.mutex_);
        ++h.eventsAdded_;
      }
      if (h.onEventAdded) {
        h.onEventAdded();
      }
      return 0;
    });
  };
  table_.addAsset = [](void*, void* assetList, const char* fileName, OrvaneNode* owner) {
    static_cast<std::vector<HostAsset>*>(assetList)->push_back({fileName, owner});
  };
}

bool PluginHost::start() {
  return initHost() && sendMessage(ORVANE_MSG_INIT_RESOURCES) && startPlugin();
}

bool PluginHost::initHost() {
  if (!loaded()) {
    return false;
  }
  table_.pluginDirectory = pluginDirectory.c_str();
  initialised_ = entry_(ORVANE_ACTION_INIT_HOST, &table_, nullptr, nullptr) != 0;
  return initialised_;
}

bool PluginHost::sendMessage(int32_t id, void* data) {
  return loaded() && entry_(ORVANE_ACTION_MESSAGE,
                            reinterpret_cast<void*>(static_cast<intptr_t>(id)), data, nullptr) != 0;
}

bool PluginHost::startPlugin() {
  return loaded() && entry_(ORVANE_ACTION_START, nullptr, nullptr, nullptr) != 0;
}

void PluginHost::end() {
  if (loaded()) {
    entry_(ORVANE_ACTION_END, nullptr, nullptr, nullptr);
  }
  classes_.clear();
  initialised_ = false;
}

const OrvaneShaderClass* PluginHost::findShaderClass(int32_t pluginId) const {
  const auto found = std::find_if(classes_.begin(), classes_.end(), [&](const auto* shaderClass) {
    return shaderClass->pluginId == pluginId;
  });
  return found == classes_.end() ? nullptr : *found;
}

std::unique_ptr<ShaderNode> PluginHost::makeNode(const OrvaneShaderClass& shaderClass) {
  OrvaneNode* node = shaderClass.alloc(&shaderClass);
  if (node == nullptr) {
    return nullptr;
  }
  auto made = std::make_unique<ShaderNode>(shaderClass, node);
  if (shaderClass.init(node) == 0) {
    return nullptr;
  }
  return made;
}

std::vector<std::string> PluginHost::console() const {
  const std::lock_guard lock(mutex_);
  return console_;
}

void PluginHost::clearConsole() {
  const std::lock_guard lock(mutex_);
  console_.clear();
}

int PluginHost::eventsAdded() const {
  const std::lock_guard lock(mutex_);
  return eventsAdded_;
}

std::vector<std::string> PluginHost::dialogTitles() const {
  const std::lock_guard lock(mutex_);
  return dialogTitles_;
}

void ShaderNode::setText(int32_t id, const std::string& text) {
  class_.setParameter(node_, id, ORVANE_PARAM_TEXT, text.c_str());
}

void ShaderNode::setFilename(int32_t id, const std::string& name) {
  class_.setParameter(node_, id, ORVANE_PARAM_FILENAME, name.c_str());
}

std::string ShaderNode::parameter(int32_t id) const {
  std::string text(64, '\0');
  for (;;) {
    const int32_t length =
        class_.getParameter(node_, id, text.data(), static_cast<int32_t>(text.size()));
    if (length < static_cast<int32_t>(text.size())) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(static_cast<std::size_t>(length) + 1);  // written meanwhile: ask again
  }
}

bool ShaderNode::message(int32_t type, void* data) {
  return class_.message(node_, type, data) != 0;
}

bool ShaderNode::postSetParameter(int32_t id) {
  const OrvaneDescId descId{id};
  OrvaneDescriptionPostSet data{&descId};
  return message(ORVANE_MSG_DESCRIPTION_POSTSETPARAMETER, &data);
}

bool ShaderNode::pressButton(int32_t id) {
  OrvaneDescriptionCommand data{{id}};
  return message(ORVANE_MSG_DESCRIPTION_COMMAND, &data);
}

std::vector<HostAsset> ShaderNode::collectAssets() {
  std::vector<HostAsset> assets;
  message(ORVANE_MSG_GETALLASSETS, &assets);
  return assets;
}

int32_t ShaderNode::renderInfo() {
  return class_.getRenderInfo(node_);
}

int32_t ShaderNode::initRender() {
  return class_.initRender(node_);
}

void ShaderNode::freeRender() {
  class_.freeRender(node_);
}

void ShaderNode::output(OrvaneSample& sample, double rgb[3]) const {
  class_.output(node_, &sample, rgb);
}

double ShaderNode::grey(double u, double v) const {
  OrvaneSample sample{{u, v, 0}};
  double rgb[3] = {0, 0, 0};
  output(sample, rgb);
  return rgb[0];
}

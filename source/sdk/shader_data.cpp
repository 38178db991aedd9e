#include "sdk/shader_data.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <new>
#include <string>
#include <vector>

#include "sdk/host_services.h"
#include "sdk/resource.h"

GeListNode::GeListNode(std::unique_ptr<ShaderData> data) : data_(std::move(data)) {}
GeListNode::~GeListNode() = default;

namespace {

// A registered shader: the class table that the host holds, and the texts it points to.
struct Registration {
  OrvaneShaderClass table{};
  DataAllocator alloc = nullptr;
  std::string name;
  std::string description;
  std::vector<DescriptionParameter> declared;
  std::vector<OrvaneParameter> parameters;  // points into declared
};

// Stable addresses: the host keeps pointers into these until the plug-in ends.
std::list<Registration>& registrations() {
  static std::list<Registration> all;
  return all;
}

BaseShader* shaderOf(OrvaneNode* node) {
  return static_cast<BaseShader*>(node);
}
ShaderData* dataOf(OrvaneNode* node) {
  return shaderOf(node)->GetNodeData();
}

// No C++ exception may cross into the host: a hook that throws answers with its failure value.
template <typename Result, typename Call>
Result withoutThrowing(Result failure, Call call) noexcept {
  try {
    return call();
  } catch (...) {
    return failure;
  }
}

OrvaneNode* allocNode(const OrvaneShaderClass* shaderClass) {
  return withoutThrowing<OrvaneNode*>(nullptr, [&]() -> OrvaneNode* {
    const auto registration =
        std::find_if(registrations().begin(), registrations().end(),
                     [&](const Registration& r) { return &r.table == shaderClass; });
    if (registration == registrations().end()) {
      return nullptr;
    }
    std::unique_ptr<ShaderData> data(registration->alloc());
    if (!data) {
      return nullptr;
    }
    return new (std::nothrow) BaseShader(std::move(data));
  });
}

void freeNode(OrvaneNode* node) {
  delete shaderOf(node);
}

int32_t initNode(OrvaneNode* node) {
  return withoutThrowing<int32_t>(0, [&] { return dataOf(node)->Init(shaderOf(node)) ? 1 : 0; });
}

// A node answers every message, handled or not.
int32_t messageNode(OrvaneNode* node, int32_t type, void* data) {
  return withoutThrowing<int32_t>(
      1, [&] { return dataOf(node)->Message(shaderOf(node), type, data) ? 1 : 0; });
}

int32_t getRenderInfoNode(OrvaneNode* node) {
  return withoutThrowing<int32_t>(0, [&] { return dataOf(node)->GetRenderInfo(shaderOf(node)); });
}

// A render never fails toward the host: what went wrong shows in the node's status field.
int32_t initRenderNode(OrvaneNode* node) {
  return withoutThrowing<int32_t>(
      0, [&] { return dataOf(node)->InitRender(shaderOf(node), InitRenderStruct{}); });
}

void freeRenderNode(OrvaneNode* node) {
  withoutThrowing<int>(0, [&] {
    dataOf(node)->FreeRender(shaderOf(node));
    return 0;
  });
}

void outputNode(OrvaneNode* node, OrvaneSample* sample, double rgb[3]) {
  ChannelData channel;
  channel.p = Vector{static_cast<Real>(sample->p[0]), static_cast<Real>(sample->p[1]),
                     static_cast<Real>(sample->p[2])};
  const Vector colour = withoutThrowing<Vector>(
      Vector{}, [&] { return dataOf(node)->Output(shaderOf(node), &channel); });
  sample->p[0] = channel.p.x;
  sample->p[1] = channel.p.y;
  sample->p[2] = channel.p.z;
  rgb[0] = colour.x;
  rgb[1] = colour.y;
  rgb[2] = colour.z;
}

void setParameterNode(OrvaneNode* node, int32_t id, int32_t kind, const char* text) {
  withoutThrowing<int>(0, [&] {
    BaseContainer* container = shaderOf(node)->GetDataInstance();
    if (kind == ORVANE_PARAM_FILENAME) {
      container->SetFilename(id, Filename(text));
    } else {
      container->SetString(id, String(text));
    }
    return 0;
  });
}

int32_t getParameterNode(OrvaneNode* node, int32_t id, char* buffer, int32_t size) {
  if (size > 0) {
    buffer[0] = '\0';  // what the host reads should the copy fail
  }
  return withoutThrowing<int32_t>(0, [&] {
    const String text = shaderOf(node)->GetDataInstance()->GetString(id);
    if (size > 0) {
      const std::size_t copied = std::min(text.Std().size(), static_cast<std::size_t>(size - 1));
      std::copy_n(text.CStr(), copied, buffer);
      buffer[copied] = '\0';
    }
    return text.GetLength();
  });
}

}  // namespace

Bool RegisterShaderPlugin(Int32 id, const String& name, Int32 /*info*/, DataAllocator alloc,
                          const String& description, Int32 /*diskLevel*/, void* /*data*/) {
  const OrvaneHostTable* host = hostTable();
  const std::vector<DescriptionParameter>* declared = findDescription(description);
  if (host == nullptr || alloc == nullptr || declared == nullptr ||
      host->size < offsetof(OrvaneHostTable, registerShader) + sizeof(host->registerShader) ||
      host->registerShader == nullptr) {
    return false;
  }
  Registration& registration = registrations().emplace_back();
  registration.alloc = alloc;
  registration.name = name.Std();
  registration.description = description.Std();
  registration.declared = *declared;
  for (const DescriptionParameter& parameter : registration.declared) {
    registration.parameters.push_back(
        {parameter.id, parameter.kind, parameter.symbol.CStr(), parameter.label.CStr()});
  }
  OrvaneShaderClass& table = registration.table;
  table.version = ORVANE_ABI_VERSION;
  table.size = sizeof(OrvaneShaderClass);
  table.pluginId = id;
  table.name = registration.name.c_str();
  table.description = registration.description.c_str();
  table.alloc = allocNode;
  table.free = freeNode;
  table.init = initNode;
  table.message = messageNode;
  table.getRenderInfo = getRenderInfoNode;
  table.initRender = initRenderNode;
  table.freeRender = freeRenderNode;
  table.output = outputNode;
  table.setParameter = setParameterNode;
  table.getParameter = getParameterNode;
  table.parameterCount = static_cast<int32_t>(registration.parameters.size());
  table.parameters = registration.parameters.data();
  if (host->registerShader(host->host, &table) == 0) {
    registrations().pop_back();
    return false;
  }
  return true;
}

void releaseShaderPlugins() {
  registrations().clear();
}

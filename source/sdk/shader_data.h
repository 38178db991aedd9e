// The node side of the host: shader nodes, their hooks and their registration.
#pragma once

#include <memory>

#include "sdk/base_container.h"
#include "orvane/host_abi.h"

// The host's handle of a node, complete on the plug-in's side.
struct OrvaneNode {};

class ShaderData;

// A node of the scene: its parameter container and the plug-in's data behind it.
class GeListNode : public OrvaneNode {
 public:
  explicit GeListNode(std::unique_ptr<ShaderData> data);
  ~GeListNode();

  BaseContainer* GetDataInstance() { return &container_; }
  ShaderData* GetNodeData() { return data_.get(); }

 private:
  BaseContainer container_;
  std::unique_ptr<ShaderData> data_;
};

class BaseShader : public GeListNode {
 public:
  using GeListNode::GeListNode;
};

struct InitRenderStruct {};

// One sample: p is the texture position (x = u, y = v).
struct ChannelData {
  Vector p;
};

// The render information flag of shaders that need texture coordinates.
enum { SHADERINFO_TRANSFORM = 16 };

// Node message types.
enum {
  MSG_UPDATE = ORVANE_MSG_UPDATE,
  MSG_CHANGE = ORVANE_MSG_CHANGE,
  MSG_DESCRIPTION_COMMAND = ORVANE_MSG_DESCRIPTION_COMMAND,
  MSG_DESCRIPTION_POSTSETPARAMETER = ORVANE_MSG_DESCRIPTION_POSTSETPARAMETER,
  MSG_GETALLASSETS = ORVANE_MSG_GETALLASSETS,
};

// The data of MSG_DESCRIPTION_COMMAND and of MSG_DESCRIPTION_POSTSETPARAMETER, as the host sends
// them.
using DescriptionCommand = OrvaneDescriptionCommand;
using DescriptionPostSetValue = OrvaneDescriptionPostSet;
inline DescID toDescID(const OrvaneDescId& id) {
  return DescID{id.id};
}

class ShaderData {
 public:
  virtual ~ShaderData() = default;
  virtual Bool Init(GeListNode* /*node*/) { return true; }
  virtual Bool Message(GeListNode* /*node*/, Int32 /*type*/, void* /*data*/) { return true; }
  virtual Int32 GetRenderInfo(BaseShader* /*shader*/) { return 0; }
  virtual Int32 InitRender(BaseShader* /*shader*/, const InitRenderStruct& /*info*/) { return 0; }
  virtual void FreeRender(BaseShader* /*shader*/) {}
  virtual Vector Output(BaseShader* /*shader*/, ChannelData* /*sample*/) { return Vector(); }
};

// Makes the plug-in's data of a new node; null when memory ran out.
using DataAllocator = ShaderData* (*)();

// Offers the shader to the host, which then makes nodes through alloc and calls their hooks.
// False when the host refused it or the description resource was not loaded.
Bool RegisterShaderPlugin(Int32 id, const String& name, Int32 info, DataAllocator alloc,
                          const String& description, Int32 diskLevel, void* data);

// Forgets every registration; at the plug-in's end, after the host freed its nodes.
void releaseShaderPlugins();

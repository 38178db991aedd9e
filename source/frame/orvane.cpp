// The node's life and its render hooks.
#include "frame/orvane.h"

#include <new>

#include "files/read_ies_file.h"
#include "shading/shade.h"

ShaderData* OrvaneData::Alloc() {
  return new (std::nothrow) OrvaneData;
}

OrvaneData::~OrvaneData() = default;

Bool OrvaneData::Init(GeListNode* /*node*/) {
  multicheckMode = 0;
  return true;
}

Int32 OrvaneData::GetRenderInfo(BaseShader* /*shader*/) {
  return SHADERINFO_TRANSFORM;
}

Int32 OrvaneData::InitRender(BaseShader* shader, const InitRenderStruct& /*info*/) {
  const std::lock_guard lock(writing);
  BaseContainer* container = shader->GetDataInstance();
  readIesFile(iesData, container->GetFilename(ORVANE_FILENAME), container);
  renderData = iesData;
  // Said once per render here rather than by every sample: render threads write nothing shared.
  if (showsTopHemisphereOnly(renderData)) {
    debugHelper("IES: top hemisphere values found only", container, 0, Filename());
  }
  return 0;
}

void OrvaneData::FreeRender(BaseShader* /*shader*/) {}

Vector OrvaneData::Output(BaseShader* /*shader*/, ChannelData* sample) {
  const Real grey = shadeSample(renderData, sample->p);
  return Vector{grey, grey, grey};
}

Int32 OrvaneData::readIesFile(IesData& data, Filename fileName, BaseContainer* container) {
  return ::readIesFile(data, fileName, container, multicheckMode);
}

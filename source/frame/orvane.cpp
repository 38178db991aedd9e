// The node's life and its render hooks.
#include "frame/orvane.h"

#include <new>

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

// Reads the node's file anew for every render. Whatever happens, the host hears success: a
// failure shows as its text in the status field and as a black render.
Int32 OrvaneData::InitRender(BaseShader* shader, const InitRenderStruct& /*info*/) {
  const std::uint64_t ticket = renderGrids.beginRender();  // counted in even if what follows fails
  BaseContainer* container = shader->GetDataInstance();
  try {
    Filename name = container->GetFilename(ORVANE_FILENAME);
    // A name found nowhere leaves the render shading the grid that the node's renders left.
    if (resolveFileName(name, container)) {
      IesData record;
      readLuminaireFile(record, name, container, multicheckMode);
      renderGrids.publish(ticket, RenderGrid(std::move(record)));
    }
  } catch (const std::bad_alloc&) {
    renderGrids.publish(ticket, RenderGrid());
    debugHelper("IES: not enough memory to read the file", container, multicheckMode, Filename());
  }
  return 0;
}

void OrvaneData::FreeRender(BaseShader* /*shader*/) {
  renderGrids.endRender();
}

Vector OrvaneData::Output(BaseShader* /*shader*/, ChannelData* sample) {
  const Real grey = shadeSample(renderGrids.current(), sample->p);
  return Vector{grey, grey, grey};
}

// The shader node: one for every instance of the shader in a scene.
//
// Renders: each InitRender reads the node's file into a record of its own, publishes the record's
// grid as an immutable RenderGrid and drops the record's texts; Output shades from the grid
// published last, which a newer render may replace while an older one still samples (see
// RenderGrids). Messages: a file choice reads into a record of its own for the panel, and the
// batch check reads each listed file into a record of its own; neither touches the render grids.
// Nothing here holds a lock while it calls the host, so a host callback may call back into the
// node, and renders and messages may come from any thread at once.
#pragma once

#include <atomic>

#include "diagnostics/debug_helper.h"
#include "files/ies_data.h"
#include "files/read_ies_file.h"
#include "frame/render_grids.h"
#include "orvane/ids.h"
#include "sdk/shader_data.h"

class OrvaneData : public ShaderData {
 public:
  // A new node that shades black until its first render; null when memory ran out.
  static ShaderData* Alloc();
  ~OrvaneData() override;

  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  Int32 GetRenderInfo(BaseShader* shader) override;
  Int32 InitRender(BaseShader* shader, const InitRenderStruct& info) override;
  void FreeRender(BaseShader* shader) override;
  Vector Output(BaseShader* shader, ChannelData* sample) override;

  // Shows the record's first rows in the panel and empties the status field; without a record,
  // empties the rows and shows "Invalid IES file".
  static void displayIesInfos(IesData* data, BaseContainer* container);

 private:
  void chooseFile(BaseContainer* container);
  void checkDirectory();
  void checkFile(const Filename& file);

  // Set by the first batch check and never cleared: from then on the node's reader errors also
  // reach the console. Read by renders on other threads.
  std::atomic<Int32> multicheckMode{0};
  RenderGrids renderGrids;
};

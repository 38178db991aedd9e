// The shader node: one for every instance of the shader in a scene.
//
// Renders and messages: the host renders a node one render at a time, InitRender, then Output
// for every sample on any number of render threads, then FreeRender. InitRender reads the file
// anew into iesData and copies the record into renderData, which only the next InitRender
// replaces; Output reads renderData alone and takes no lock. The messages (file choice, batch
// check) write iesData, multicheckMode and the parameter container, never renderData, so a
// message that arrives while the node renders changes nothing that the render's samples read.
// InitRender and the messages that write may come from different threads (a render thread, the
// main thread): they serialise on `writing`.
#pragma once

#include <mutex>

#include "diagnostics/debug_helper.h"
#include "files/ies_data.h"
#include "files/read_ies_file.h"
#include "host/shader_data.h"

// Description ids of the node's parameters besides ORVANE_FILENAME (1000, the loading entry's)
// and ORVANE_STATUS (1003, the error path's). Row i of the information panel, i = 0 to 14, is
// ORVANE_INFO_LABEL + 2i and ORVANE_INFO_VALUE + 2i.
enum {
  ORVANE_MULTICHECK = 1004,
  ORVANE_INFO_LABEL = 1009,
  ORVANE_INFO_VALUE = 1010,
};
constexpr Int32 kInfoRowCount = 15;

class OrvaneData : public ShaderData {
 public:
  // A new node with an empty record; null when memory ran out.
  static ShaderData* Alloc();
  ~OrvaneData() override;

  Bool Init(GeListNode* node) override;
  Bool Message(GeListNode* node, Int32 type, void* data) override;
  Int32 GetRenderInfo(BaseShader* shader) override;
  Int32 InitRender(BaseShader* shader, const InitRenderStruct& info) override;
  void FreeRender(BaseShader* shader) override;
  Vector Output(BaseShader* shader, ChannelData* sample) override;

  // Loads fileName into data; its parse errors reach the console while multicheckMode is set.
  Int32 readIesFile(IesData& data, Filename fileName, BaseContainer* container);
  // Shows the record's first rows in the panel and empties the status field; without a record,
  // empties the rows and shows "Invalid IES file".
  static void displayIesInfos(IesData* data, BaseContainer* container);

 private:
  Filename fileName(BaseContainer* container);
  void chooseFile(BaseContainer* container);
  void checkDirectory(BaseContainer* container);

  IesData iesData;
  Int32 multicheckMode = 0;
  IesData renderData;  // what the samples of the current render read
  std::mutex writing;
};

#include "shading/render_grid.h"

RenderGrid::RenderGrid(IesData&& record) {
  if (record.fileFormat == kNoFormat) {
    return;
  }
  horizontalSymmetry = record.horizontalSymmetry;
  verticalRange = record.verticalRange;
  verticalCount = record.verticalCount;
  horizontalCount = record.horizontalCount;
  values = std::move(record.values);
}

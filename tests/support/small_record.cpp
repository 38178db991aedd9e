/*
 * Fills a record field by field; values must hold horizontalCount times verticalCount numbers,
 * here 3 times 2.
 */
#include "support/small_record.h"

IesData smallRecord() {
  IesData record;
  record.fileFormat = kEulumdatFormat;
  record.horizontalSymmetry = kQuadrant0To90;
  record.verticalRange = kLowerHalf;
  record.verticalCount = 2;
  record.horizontalCount = 3;
  record.infoLabels = {"Name"};
  record.infoValues = {"Lamp"};
  record.values = {1, 2, 3, 4, 5, 6};
  return record;
}

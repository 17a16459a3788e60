// A WSState.dat device line of a product as the state file carries it, for
// fixtures that put devices into a case or a model: the product id, the
// device kind and the position (1 exterior, 2 between the panes, 3
// interior), field 6 unset.
#pragma once

#include "foundation/wsstate.h"

#include <string>

namespace testenv {

inline std::string deviceLine(int productId, int kind, int position) {
  WSState::DeviceRecord d;
  d.productId = productId;
  d.kind = kind;
  d.position = position;
  d.field6 = -1;
  return WSState::CarriedDeviceLine(d);
}

}  // namespace testenv

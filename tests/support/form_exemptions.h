// Widgets of the front end's forms that the layout check lets pass, each
// with the reason; shared by every test that pictures the form.
#pragma once

#include "layout_check.h"

#include <vector>

namespace corvane::test {

// The detailed form: its two group headings are the caption padded with a
// row of dashes on either side, centred and cut at the label's ends on
// purpose; the caption between the dashes shows whole.
inline std::vector<LayoutExemption> DetailedFormExemptions() {
  return {{QStringLiteral("Heading_D"), QStringLiteral("dash filler cut at both ends by design")},
          {QStringLiteral("Heading_N_H"), QStringLiteral("dash filler cut at both ends by design")}};
}

}  // namespace corvane::test

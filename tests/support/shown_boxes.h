// The boxes a form showed, as a procedure that tells a repeated refusal once
// gives them: the form shows its check's refusal again at each later step.
#pragma once

#include "foundation/dialogs_script.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace testenv {

// The boxes of `shown` from `from` on, each box titled `checkTitle` left out
// where it repeats the one kept before it.
inline std::vector<Dialogs::ShownBox> withRepeatedRefusalsOnce(const std::vector<Dialogs::ShownBox>& shown,
                                                               std::size_t from, const QString& checkTitle) {
  std::vector<Dialogs::ShownBox> kept;
  for (std::size_t k = from; k < shown.size(); ++k) {
    const Dialogs::ShownBox& box = shown[k];
    if (!kept.empty() && kept.back().prompt == box.prompt && kept.back().title == box.title && box.title == checkTitle)
      continue;
    kept.push_back(box);
  }
  return kept;
}

}  // namespace testenv

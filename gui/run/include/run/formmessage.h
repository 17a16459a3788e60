// A message box a form would show, as it would show it: what the plain
// procedures that do a form's work without the form give their callers.
#pragma once

#include <QString>

namespace Shade {

struct FormMessage {
  QString title;
  QString text;
  bool operator==(const FormMessage&) const = default;
};

}  // namespace Shade

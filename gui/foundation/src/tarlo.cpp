#include "foundation/tarlo.h"

#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "platform/cp1252_qt.h"
#include "platform/textfile.h"
#include "platform/vbnum.h"

#include <QLabel>
#include <QWidget>

#include <filesystem>

namespace {

// "Print #" of a text followed by the next print zone (zones every 14 columns).
std::string toNextZone(const std::string& text) {
  constexpr std::size_t kZone = 14;
  const std::size_t column = (text.size() / kZone + 1) * kZone;
  return text + std::string(column - text.size(), ' ');
}

// A label's text as the file holds it: trailing blanks removed, a decimal point.
std::string pointText(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

std::string labelText(const QWidget& form, const char* name) {
  const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? platform::toCp1252(label->text()) : std::string();
}

}  // namespace

namespace TARLO {

std::string UgTText(int location, int typeOfShading, const std::string& u, const std::string& g,
                    const std::string& t) {
  std::string text;
  text += toNextZone("Location") + vb::PrintForm(location) + "\r\n";
  text += toNextZone("Type of shading") + vb::PrintForm(typeOfShading) + "\r\n";
  text += std::string(24, '-') + "\r\n";
  text += "U-value\r\n" + pointText(u) + "\r\n";
  text += "g-value\r\n" + pointText(g) + "\r\n";
  text += "T-value\r\n" + pointText(t) + "\r\n";
  return text;
}

bool WriteUgTFile(const QWidget& form, int location, int typeOfShading, std::string* error) {
  const std::string text = UgTText(location, typeOfShading, labelText(form, "UValue"), labelText(form, "gvalue"),
                                   labelText(form, "Tsun"));
  return platform::writeFileAtomic(std::filesystem::path(TORVE1::LibraryPath) / "UgT.dat", text, error);
}

}  // namespace TARLO

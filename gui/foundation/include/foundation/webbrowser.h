// Opening a web page for the user: platform::openWebAddress, and a message
// box naming the address when it is no web address or no browser took it.
#pragma once

#include <QString>

namespace WebBrowser {

void OpenOrReport(const QString& address);

}  // namespace WebBrowser

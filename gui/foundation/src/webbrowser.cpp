/*
 * Opens a web address through the platform and shows a message box with the address if that fails.
 */
#include "foundation/webbrowser.h"

#include "foundation/dialogs.h"
#include "platform/webbrowser.h"

namespace WebBrowser {

void OpenOrReport(const QString& address) {
  if (!platform::openWebAddress(address))
    Dialogs::MsgBox(QStringLiteral("The web page could not be opened:\n%1").arg(address), Dialogs::vbExclamation);
}

}  // namespace WebBrowser

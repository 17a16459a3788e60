// Web pages opened in the desktop's browser.
//
// Only http and https addresses are opened, handed to the desktop as a URL
// (QDesktopServices::openUrl), never through a shell. An address typed
// without a scheme that begins with a host name ("www.example.org/shades")
// is taken as http. The caller does not wait for the browser and keeps no
// hold on it.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {

// The URL an address opens: the address, trimmed, when it names http or
// https and a host; "http://" + the address when it has no scheme and begins
// with a host name holding a point. Nothing for any other address (another
// scheme, a path, an empty text).
std::optional<QUrl> webAddress(const QString& address);

// Opens the address; false when it is no web address or no browser took it.
bool openWebAddress(const QString& address);

// What openWebAddress hands the URL to: QDesktopServices::openUrl unless a
// test installed another opener (so tests never start a browser).
inline std::function<bool(const QUrl&)> webOpener;

}  // namespace platform

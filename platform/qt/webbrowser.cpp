/*
 * Turns an address given as text into an http or https URL and opens it, through webOpener when
 * that is set and otherwise through the desktop's own handler. Opening goes through webAddress
 * first, so text it turns down reaches neither.
 */
#include "platform/webbrowser.h"

#include <QDesktopServices>

namespace platform {

namespace {

bool isWebScheme(const QString& scheme) {
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// "www.example.org" or "example.org/x": a first path part made of letters,
// digits, "-" and "." that holds a point not at its start.
bool beginsWithHostName(const QString& text) {
  const QString host = text.section(QLatin1Char('/'), 0, 0);
  if (host.isEmpty() || !host.at(0).isLetterOrNumber() || !host.contains(QLatin1Char('.'))) return false;
  for (const QChar c : host)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.')) return false;
  return true;
}

}  // namespace

std::optional<QUrl> webAddress(const QString& address) {
  QString text = address.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (!text.contains(QLatin1String("://"))) {
    if (!beginsWithHostName(text)) return std::nullopt;
    text.prepend(QLatin1String("http://"));
  }
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || !isWebScheme(url.scheme().toLower()) || url.host().isEmpty()) return std::nullopt;
  return url;
}

bool openWebAddress(const QString& address) {
  const auto url = webAddress(address);
  if (!url) return false;
  return webOpener ? webOpener(*url) : QDesktopServices::openUrl(*url);
}

}  // namespace platform

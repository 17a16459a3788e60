#include "platform/helpviewer.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {
namespace {

struct HelpWindow {
  QPointer<QWidget> window;
  QTextBrowser* browser = nullptr;
};

QMap<QString, HelpWindow>& windows() {
  static QMap<QString, HelpWindow> all;
  return all;
}

HelpWindow& windowFor(const QString& name) {
  HelpWindow& w = windows()[name];
  if (!w.window) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("Help_") + name);
    window->setWindowTitle(QStringLiteral("Corvane"));
    window->resize(640, 480);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(true);
    layout->addWidget(browser);
    w.window = window;
    w.browser = browser;
  }
  return w;
}

void raise(HelpWindow& w) {
  w.window->show();
  w.window->raise();
  w.window->activateWindow();
}

}  // namespace

void showHelpPage(const QString& windowName, const QString& folder, const QString& topic) {
  const std::filesystem::path wanted = std::filesystem::path(folder.toStdString()) / (topic.toStdString() + ".html");
  const auto found = resolve(wanted);
  if (!found || !std::filesystem::is_regular_file(*found)) {
    showHelpMessage(windowName, QStringLiteral("The help page for topic %1 is missing (%2).")
                                    .arg(topic, QString::fromStdString(wanted.string())));
    return;
  }
  HelpWindow& w = windowFor(windowName);
  const QString page = QString::fromStdString(found->string());
  w.browser->setSearchPaths({QFileInfo(page).absolutePath()});
  w.browser->setSource(QUrl::fromLocalFile(page));
  raise(w);
}

void showHelpMessage(const QString& windowName, const QString& message) {
  HelpWindow& w = windowFor(windowName);
  w.browser->setSource(QUrl());
  w.browser->setPlainText(message);
  raise(w);
}

QWidget* helpWindow(const QString& windowName) {
  const auto it = windows().constFind(windowName);
  return it == windows().cend() ? nullptr : it->window.data();
}

QTextBrowser* helpBrowser(const QString& windowName) {
  const auto it = windows().constFind(windowName);
  if (it == windows().cend() || !it->window) return nullptr;
  return it->browser;
}

}  // namespace platform

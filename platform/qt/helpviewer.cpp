#include "platform/helpviewer.h"

#include "platform/paths.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {
namespace {

class OwnerWatch;

struct HelpWindow {
  QPointer<QWidget> window;
  QTextBrowser* browser = nullptr;
  OwnerWatch* watch = nullptr;  // a child of the window
  QString topic;
};

QMap<QString, HelpWindow>& windows() {
  static QMap<QString, HelpWindow> all;
  return all;
}

bool isHelpWindow(const QWidget* widget) {
  for (const HelpWindow& w : windows())
    if (w.window && w.window == widget) return true;
  return false;
}

// The window a help window belongs to: the modal form in front, which would
// block any window that is not its own; else the active window. None when
// neither exists (a form driven by code while hidden).
QWidget* currentOwner() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  // Help asked for from inside a help window belongs where that one does.
  while (owner && isHelpWindow(owner)) owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
  return owner;
}

// Keeps a help window open when the form it belongs to closes: it passes on
// to the window in front then (the modal form below, else none), staying
// where it is.
class OwnerWatch final : public QObject {
 public:
  explicit OwnerWatch(QWidget* helpWindow) : QObject(helpWindow), helpWindow_(helpWindow) {}

  void watch(QWidget* owner) {
    if (owner_) owner_->removeEventFilter(this);
    owner_ = owner;
    if (owner_) owner_->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == owner_ && event->type() == QEvent::Hide && helpWindow_->parentWidget() == owner_) {
      QWidget* next = currentOwner();
      if (next == owner_ || (next && owner_->isAncestorOf(next))) next = nullptr;
      const bool visible = helpWindow_->isVisible();
      const QPoint place = helpWindow_->pos();
      owner_->removeEventFilter(this);
      owner_ = nullptr;
      helpWindow_->setParent(next, Qt::Window);
      helpWindow_->move(place);
      watch(next);
      if (visible) helpWindow_->show();
    }
    return false;
  }

 private:
  QWidget* helpWindow_;
  QPointer<QWidget> owner_;
};

QString pageTitle(const HelpWindow& w) {
  const QString title = w.browser->documentTitle().trimmed();
  return title.isEmpty() ? QStringLiteral("Help topic %1").arg(w.topic) : title;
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
    w.watch = new OwnerWatch(window);
    // A followed link retitles the window after the page it shows.
    QObject::connect(browser, &QTextBrowser::sourceChanged, window, [window, browser] {
      const QString title = browser->documentTitle().trimmed();
      if (!title.isEmpty()) window->setWindowTitle(title);
    });
  }
  return w;
}

// Shows the help window above the window it belongs to and able to take
// input while that one is modal: it becomes a child window of it (so the
// window manager keeps it in front and the modal form does not block it),
// beside it and wholly on the screen.
void present(HelpWindow& w) {
  QWidget* window = w.window;
  QWidget* owner = currentOwner();
  if (window->parentWidget() != owner) {
    window->setParent(owner, Qt::Window);
    w.watch->watch(owner);
  }
  if (!window->isVisible()) {
    const QRect area = availableArea(owner ? *owner : *window);
    if (area.isValid()) window->resize(window->size().boundedTo(area.size() * 9 / 10));
    if (owner)
      placeBeside(*window, *owner);
    else
      keepOnScreen(*window);
  } else {
    keepOnScreen(*window);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

// Shows a text in place of a page.
void showText(const QString& windowName, const QString& message, const QString& title) {
  HelpWindow& w = windowFor(windowName);
  w.browser->setSource(QUrl());
  w.browser->setPlainText(message);
  w.window->setWindowTitle(title);
  present(w);
}

}  // namespace

void showHelpPage(const QString& windowName, const QString& folder, const QString& topic) {
  const std::filesystem::path wanted = std::filesystem::path(folder.toStdString()) / (topic.toStdString() + ".html");
  const auto found = resolve(wanted);
  if (!found || !std::filesystem::is_regular_file(*found)) {
    showText(windowName,
             QStringLiteral("The help page for topic %1 is missing (%2).")
                 .arg(topic, QString::fromStdString(wanted.string())),
             QStringLiteral("Help topic %1").arg(topic));
    return;
  }
  HelpWindow& w = windowFor(windowName);
  const QString page = QString::fromStdString(found->string());
  w.topic = topic;
  w.browser->setSearchPaths({QFileInfo(page).absolutePath()});
  w.browser->setSource(QUrl::fromLocalFile(page));
  w.window->setWindowTitle(pageTitle(w));
  present(w);
}

void showHelpMessage(const QString& windowName, const QString& message) {
  showText(windowName, message, QStringLiteral("Corvane"));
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

// The help viewer: a small window per help-window name that shows one HTML
// help page at a time. Pages are files named after their topic
// ("12110.html") in a help folder; links between pages work, and a missing
// page shows a clear message in the window instead of an empty one.
//
// A help window belongs to the window in front when it is shown (the modal
// form that asked for it, else the active window): it is a child window of
// that one, so it stays above it and takes input while that form is modal.
// When that form closes the help window stays open and passes on to the
// window in front then. It opens beside its form, wholly on the screen, and
// is titled with the title of the page it shows ("Help topic 12122" for a
// page without one).
#pragma once

#include <QString>

class QTextBrowser;
class QWidget;

namespace platform {

// Shows the page of `topic` from `folder` in the help window `windowName`,
// creating the window at the first call and raising it at later ones.
void showHelpPage(const QString& windowName, const QString& folder, const QString& topic);
// Shows a message in place of a page.
void showHelpMessage(const QString& windowName, const QString& message);

// The window of that name, or nullptr when none was opened (for tests and
// for closing it).
QWidget* helpWindow(const QString& windowName);
QTextBrowser* helpBrowser(const QString& windowName);

}  // namespace platform

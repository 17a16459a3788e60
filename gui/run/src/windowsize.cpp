/*
 * Replaces the window size line in the state file of a case and keeps the other lines. The three
 * overloads form a chain: the first takes both sizes from the surface's text boxes, the second
 * adds the open case's folder, and the third does the work. Callers do not pass the room width,
 * because it is taken over from the line being replaced.
 */
#include "run/calcsupport.h"

#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/settings.h"
#include "foundation/wsstate.h"
#include "model/surface.h"
#include "platform/cp1252_qt.h"

#include <QLineEdit>

namespace Shade {

void WriteWindowSizeRecord(Surface& surface) {
  WriteWindowSizeRecord(surface.A->text().trimmed().toStdString(), surface.B->text().trimmed().toStdString());
}

void WriteWindowSizeRecord(const std::string& a, const std::string& b) {
  WriteWindowSizeRecord(std::filesystem::path(TORVE1::CasePath), a, b);
}

void WriteWindowSizeRecord(const std::filesystem::path& caseFolder, const std::string& a, const std::string& b) {
  // Without the file nothing happens; it is not created here.
  if (!TORVE1::FileExists(WSState::FilePath(caseFolder))) return;
  // Kind 3 is the one line rewritten; the later of several kind-3 lines
  // gives the room width, every other line is carried in its order.
  const WSState::Contents contents = WSState::Read(caseFolder, WSState::KindSet{3});
  if (!contents.problems.empty())
    Dialogs::MsgBox(platform::fromCp1252(WSState::LeftOutMessage(contents)), Dialogs::vbExclamation);
  WSState::WindowSize size;
  // The width becomes 0 when the file has no kind-3 line to take it from.
  size.roomWidth = contents.windowSize ? contents.windowSize->roomWidth : 0;
  size.a = a;
  size.b = b;
  std::string error;
  if (WSState::WriteLines(caseFolder, {WSState::WindowSizeLine(size)}, contents.carried, &error) != 0 &&
      !error.empty())
    Dialogs::MsgBox(QString::fromStdString(error), Dialogs::vbExclamation);
}

}  // namespace Shade

// Printing a form's own image, as the result forms print: the form is
// dressed for paper by its caller, the printer is chosen through the dialog
// seam (Dialogs::Seam::print, which always offers a PDF file), and the form's
// client area as it is shown then is drawn on the page.
#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QPainter;
class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace FormPrint {

// Sets up a printer for a page named `documentName`: with no printer on the
// system it prints to the PDF file <home>/<documentName>.pdf, so that the
// printer dialog starts on the file and a user without a printer can save
// the page.
void PreparePrinter(QPrinter& printer, const QString& documentName);

// Draws the form's client area, as now shown (hidden controls left out),
// scaled to fit the printable page and centred at its top; the page turns
// to landscape for a form wider than tall. The drawing is vector output
// where the controls allow (text stays text in a PDF). False when the
// printer cannot be started or reports an error afterwards.
bool PrintFormImage(QWidget& form, QPrinter& printer);

// A document of several pages, one form's client area on each, drawn as
// PrintFormImage draws one (portrait pages, a form scaled to fit the
// page). The printer is started at the first page; Finish ends the
// document. Each step is false when the printer cannot be started or
// reports an error.
class FormPages {
 public:
  explicit FormPages(QPrinter& printer);
  ~FormPages();
  FormPages(const FormPages&) = delete;
  FormPages& operator=(const FormPages&) = delete;
  bool Add(QWidget& form);
  bool Finish();
  int Count() const { return count_; }

 private:
  QPrinter& printer_;
  QPainter* painter_ = nullptr;
  int count_ = 0;
};

// The boxes of the result forms: grey on the screen, lighter on paper.
inline const QColor kScreenBox(224, 224, 224);
inline const QColor kRestoredBox(225, 225, 225);
inline const QColor kPaperBox(250, 250, 250);
// Sets the background of a box in every state (active, inactive, disabled).
void SetBoxBackground(QWidget& box, const QColor& colour);
// A read-only case box of a result form (site, window build-up, device):
// grey, a margin of one pixel, wrapped with a scroll bar or on one line.
QPlainTextEdit* CaseTextBox(QWidget* parent, const QString& name, bool scrollBar);

// The result forms' print command, between their dressing for paper and
// their undressing: a printer chosen in the printer dialog (caption language
// text 183; a PDF file is always offered), then `beforePrint` (charts
// redrawn), then the form's image; a printer that fails shows language
// text 355 titled 354. Cancel prints nothing.
void PrintResultForm(QWidget& form, const std::function<void()>& beforePrint);

}  // namespace FormPrint

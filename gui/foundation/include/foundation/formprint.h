// Printing a form's own image, as the result forms print: the form is
// dressed for paper by its caller, the printer is chosen through the dialog
// seam (Dialogs::Seam::print, which always offers a PDF file), and the form's
// client area as it is shown then is drawn on the page.
#pragma once

#include <QString>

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

}  // namespace FormPrint

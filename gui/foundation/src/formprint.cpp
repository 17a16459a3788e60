/*
 * Prints forms as scaled pictures, either one form on its own page through PrintFormImage or
 * several forms as pages of one job through FormPages. Both lay the form out first, refuse an
 * empty size, and draw through drawForm. FormPages opens its painter at the first Add and keeps it
 * until Finish or destruction, so the printer it refers to must outlive it. PrintResultForm puts
 * the dialog and the error message around the single page.
 */
#include "foundation/formprint.h"

#include "foundation/dialogs.h"
#include "foundation/language.h"
#include "foundation/settings.h"

#include <QDir>
#include <QLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

namespace FormPrint {

namespace {

// A form that was never shown has not laid out its children yet.
void layOut(QWidget& widget) {
  // The form's own layout goes first, as it sets the sizes the children's layouts then share out.
  if (QLayout* layout = widget.layout()) layout->activate();
  for (QWidget* child : widget.findChildren<QWidget*>())
    if (QLayout* layout = child->layout()) layout->activate();
}

}  // namespace

void PreparePrinter(QPrinter& printer, const QString& documentName) {
  printer.setDocName(documentName);
  // Without a default printer the output becomes a PDF in the home folder, named after the
  // document.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::home().filePath(documentName + QStringLiteral(".pdf")));
  }
}

namespace {

// Draws the form's client area at the top of the page, scaled to fit it.
void drawForm(QWidget& form, QPrinter& printer, QPainter& painter) {
  const QSize size = form.size();
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // The smaller ratio keeps the whole form on the page. A 600 by 1000 form on a 4800 by 6800 page
  // is scaled by 6.8 and starts 360 from the left. Callers must have ruled out an empty size,
  // which would divide by zero.
  const double scale = std::min(page.width() / size.width(), page.height() / size.height());
  painter.save();
  painter.translate((page.width() - scale * size.width()) / 2, 0);
  painter.scale(scale, scale);
  form.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.restore();
}

}  // namespace

bool PrintFormImage(QWidget& form, QPrinter& printer) {
  layOut(form);
  const QSize size = form.size();
  if (size.isEmpty()) return false;
  // Set before the painter begins, so that it holds for the first page.
  printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  drawForm(form, printer, painter);
  const bool ended = painter.end();
  return ended && printer.printerState() != QPrinter::Error;
}

FormPages::FormPages(QPrinter& printer) : printer_(printer) {}

FormPages::~FormPages() {
  if (painter_ && painter_->isActive()) painter_->end();
  delete painter_;
}

bool FormPages::Add(QWidget& form) {
  layOut(form);
  if (form.size().isEmpty()) return false;
  // Only the first form opens the painter; later ones ask for a new page. If begin fails, the
  // painter stays inactive and later calls to Add and Finish return false too.
  if (!painter_) {
    printer_.setPageOrientation(QPageLayout::Portrait);
    painter_ = new QPainter;
    if (!painter_->begin(&printer_)) return false;
  } else if (!painter_->isActive() || !printer_.newPage()) {
    return false;
  }
  drawForm(form, printer_, *painter_);
  ++count_;
  return printer_.printerState() != QPrinter::Error;
}

bool FormPages::Finish() {
  if (!painter_ || !painter_->isActive()) return false;
  const bool ended = painter_->end();
  return ended && printer_.printerState() != QPrinter::Error;
}

void SetBoxBackground(QWidget& box, const QColor& colour) {
  QPalette palette = box.palette();
  // Set for all three groups, so the box keeps its colour when its window loses focus or it is
  // disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, colour);
  box.setPalette(palette);
}

QPlainTextEdit* CaseTextBox(QWidget* parent, const QString& name, bool scrollBar) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setLineWrapMode(scrollBar ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  box->document()->setDocumentMargin(1);
  SetBoxBackground(*box, kScreenBox);
  return box;
}

void PrintResultForm(QWidget& form, const std::function<void()>& beforePrint) {
  auto text = [](int number) { return TORVE1::GetText(TORVE1::LanguageIndex, number); };
  QPrinter printer(QPrinter::PrinterResolution);
  PreparePrinter(printer, QStringLiteral("Corvane ") + form.windowTitle());
  if (!Dialogs::seam().print(printer, text(183))) return;
  // Runs only once the dialog is accepted, so a cancelled print leaves the form as it was.
  if (beforePrint) beforePrint();
  if (!PrintFormImage(form, printer)) Dialogs::MsgBox(text(355), Dialogs::vbExclamation, text(354));
}

}  // namespace FormPrint

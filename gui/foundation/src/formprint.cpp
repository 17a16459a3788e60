#include "foundation/formprint.h"

#include <QDir>
#include <QLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

namespace FormPrint {

namespace {

// A form that was never shown has not laid out its children yet.
void layOut(QWidget& widget) {
  if (QLayout* layout = widget.layout()) layout->activate();
  for (QWidget* child : widget.findChildren<QWidget*>())
    if (QLayout* layout = child->layout()) layout->activate();
}

}  // namespace

void PreparePrinter(QPrinter& printer, const QString& documentName) {
  printer.setDocName(documentName);
  if (QPrinterInfo::defaultPrinter().isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::home().filePath(documentName + QStringLiteral(".pdf")));
  }
}

bool PrintFormImage(QWidget& form, QPrinter& printer) {
  layOut(form);
  const QSize size = form.size();
  if (size.isEmpty()) return false;
  printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const double scale = std::min(page.width() / size.width(), page.height() / size.height());
  painter.translate((page.width() - scale * size.width()) / 2, 0);
  painter.scale(scale, scale);
  form.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  const bool ended = painter.end();
  return ended && printer.printerState() != QPrinter::Error;
}

}  // namespace FormPrint

// Small builders the dialogs use for their controls, so each form's
// constructor only says what it has: every control gets its design name as
// objectName.
#pragma once

#include "foundation/dialoglists.h"
#include "foundation/dialogs.h"
#include "foundation/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <initializer_list>

namespace FormWidgets {

// Places a control at its described position and size, in twips.
template <class W>
W* placeTwips(W* widget, int left, int top, int width, int height) {
  widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
  return widget;
}
template <class W>
W& placeTwips(W& widget, int left, int top, int width, int height) {
  placeTwips(&widget, left, top, width, height);
  return widget;
}

// Widens a placed control leftwards, keeping its right edge, when its text
// needs more room than its described width (the system font is wider than
// the one the forms were designed with).
template <class W>
void widenToText(W& widget) {
  const int needed = widget.sizeHint().width();
  if (needed <= widget.width()) return;
  const QRect r = widget.geometry();
  widget.setGeometry(r.right() + 1 - needed, r.top(), needed, r.height());
}

// The system sans-serif is wider than the font the forms were designed in.
// A text that would not fit its design width (pixels) gets a smaller size
// of the font instead of being cut, down to `smallest` points.
// Forms are built again and again with the same captions, so how many
// quarter points each font, text and width took is remembered; the font is
// then made smaller by the same steps (a caption that fits keeps its font
// untouched, as it would without the memory).
inline QFont fittingFont(QFont font, const QString& text, int width, double smallest = 6.5) {
  static QHash<QString, int> steps;  // [font, width, smallest, text]
  const QString key = font.toString() + QLatin1Char('\n') + QString::number(width) + QLatin1Char('\n') +
                      QString::number(smallest, 'g', 17) + QLatin1Char('\n') + text;
  const auto known = steps.find(key);
  if (known != steps.end()) {
    for (int k = 0; k < *known; ++k) font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
  }
  int taken = 0;
  while (font.pointSizeF() > smallest && QFontMetrics(font).horizontalAdvance(text) > width) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
    ++taken;
  }
  steps.insert(key, taken);
  return font;
}
// A label's caption in its parent's font, made to fit the label's width.
inline void fitCaption(QLabel* l) {
  l->setFont(fittingFont(l->parentWidget() ? l->parentWidget()->font() : l->font(), l->text(), l->width()));
}

// A drop-down list whose entries are longer than the box is wide: the list
// drops down wide enough to show each of them whole. It is sized as it
// drops down, not as it is filled: making a list's view is costly, and
// forms driven by code never drop one down.
class WideListComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    QAbstractItemView* list = view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    QComboBox::showPopup();
  }
};

// Selects a box's whole text whenever it takes the focus, after the click
// that gave it the focus has placed the cursor.
class SelectTextOnFocus final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(watched))
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return false;
  }
};
inline void selectTextOnFocus(QLineEdit& box) { box.installEventFilter(new SelectTextOnFocus(&box)); }

inline QPushButton* makeButton(QDialog& form, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, &form);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

inline QLabel* makeLabel(QWidget& parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, &parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

inline QListWidget* makeList(QDialog& form, const char* name, bool sorted = false) {
  auto* l = new QListWidget(&form);
  l->setObjectName(QString::fromLatin1(name));
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setSortingEnabled(sorted);
  l->setMinimumWidth(280);
  return l;
}

inline QLineEdit* makeBox(QDialog& form, const char* name, int maxLength) {
  auto* b = new QLineEdit(&form);
  b->setObjectName(QString::fromLatin1(name));
  b->setMaxLength(maxLength);
  return b;
}

// The background of a box in every state (active, inactive, disabled).
inline void setBoxBackground(QWidget& box, const QColor& colour) {
  QPalette palette = box.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, colour);
  box.setPalette(palette);
}

// Fixed-size modal form without control box.
inline void setUpFrame(QDialog& form, const char* name, const QString& caption) {
  form.setObjectName(QString::fromLatin1(name));
  Dialogs::SetTitle(form, caption);
  form.setModal(true);
  form.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The bold 8.25-point sans-serif font of the older dialogs.
inline void useBoldFont(QDialog& form) {
  QFont font = form.font();
  font.setBold(true);
  font.setPointSizeF(8.25);
  form.setFont(font);
}

inline void finishLayout(QDialog& form, QLayout* layout) {
  layout->setSizeConstraint(QLayout::SetFixedSize);
  form.setLayout(layout);
}

inline QHBoxLayout* buttonRow(QPushButton* a, QPushButton* b, QPushButton* c) {
  auto* row = new QHBoxLayout;
  row->addWidget(a);
  row->addWidget(b);
  row->addWidget(c);
  return row;
}

// Lays the controls out one under the other with the three buttons in a row
// below them, and fixes the form's size.
inline void stackControls(QDialog& form, std::initializer_list<QWidget*> controls, QPushButton* a, QPushButton* b,
                          QPushButton* c) {
  auto* layout = new QVBoxLayout;
  for (QWidget* control : controls) layout->addWidget(control);
  layout->addLayout(buttonRow(a, b, c));
  finishLayout(form, layout);
}

inline void selectFirst(QListWidget& list) {
  if (list.count() > 0) list.setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

// Runs `click` whenever a row becomes selected, by the user or by code, as
// the old list's Click event did.
template <class Form>
void onRowSelected(Form* form, QListWidget* list, void (Form::*click)()) {
  QObject::connect(list, &QListWidget::itemSelectionChanged, form, [form, list, click] {
    if (DialogLists::FirstSelectedRow(*list) >= 0) (form->*click)();
  });
}

// The mouse pointer shows the hourglass while the object lives.
class Hourglass {
 public:
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// The box layout (among `layout` and the layouts inside it) that holds
// `widget`; null when none does.
inline QBoxLayout* boxLayoutHolding(QLayout* layout, QWidget* widget) {
  if (!layout) return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0) return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* inner = boxLayoutHolding(layout->itemAt(i)->layout(), widget)) return inner;
  return nullptr;
}

}  // namespace FormWidgets

/*
 * Shows two arrow buttons that step a whole number held as text in another widget. The label and
 * line-edit constructors wrap that widget in a read and a write function, and step uses only
 * these; it keeps no value, so text typed between clicks counts. The other widget is held by
 * reference and must live as long as the arrows can be clicked.
 */
#include "foundation/updown.h"

#include "foundation/helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

UpDown::UpDown(QWidget* parent, QLabel& buddy)
    : UpDown(parent, [&buddy] { return buddy.text(); }, [&buddy](const QString& t) { buddy.setText(t); }) {}

UpDown::UpDown(QWidget* parent, QLineEdit& buddy)
    : UpDown(parent, [&buddy] { return buddy.text(); }, [&buddy](const QString& t) { buddy.setText(t); }) {}

UpDown::UpDown(QWidget* parent, std::function<QString()> read, std::function<void(const QString&)> write)
    : QWidget(parent), read_(std::move(read)), write_(std::move(write)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto arrow = [this, layout](Qt::ArrowType type, const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
    return b;
  };
  UpButton = arrow(Qt::UpArrow, "Up");
  DownButton = arrow(Qt::DownArrow, "Down");
  connect(UpButton, &QToolButton::clicked, this, [this] { StepUp(); });
  connect(DownButton, &QToolButton::clicked, this, [this] { StepDown(); });
}

void UpDown::step(int direction) {
  const double read = TORVE1::SafeVal(read_().trimmed().toStdString()).value_or(0.0);
  // Min may be the larger of the two; std::clamp needs its bounds in order.
  const int low = std::min(Min, Max), high = std::max(Min, Max);
  // A huge or broken number is held at the range before it is stepped.
  const double held = std::clamp(std::isfinite(read) ? std::round(read) : 0.0, static_cast<double>(low),
                                 static_cast<double>(high));
  const int from = static_cast<int>(held);
  // With a range of 0 to 10, Increment 3 and direction 1, "9.4" is held as 9, stepped to 12 and
  // cut to 10.
  const int to = std::clamp(from + direction * Increment, low, high);
  const QString text = QString::number(to);
  // At the end of the range nothing is written and changed is not called.
  if (text == read_()) return;
  write_(text);
  if (changed) changed();
}
